// Soft round shadows on the ground: flat dark ellipses that fade to nothing at the
// rim, all drawn by the renderer in one call after the opaque meshes, fogged like
// them. Whatever casts one adds it each frame; the list empties itself when a new
// frame begins, so a shadow nobody adds any more is gone, and nothing allocates.
#pragma once
#include "platform/core/math.h"

namespace zv {

struct GroundShadow {
  Vec3 centre;          // on the ground, where the disc lies
  float radiusX = 0.5f, radiusZ = 0.5f;
  float alpha = 0.4f;   // at the centre
};

class GroundShadows {
 public:
  static constexpr int kCapacity = 384;
  // False when this frame's list is full (the shadow is left out).
  static bool Add(Vec3 centre, float radiusX, float radiusZ, float alpha);
  // This frame's shadows (none when the last ones were added in an earlier frame).
  static int count();
  static const GroundShadow* items();
  static inline Color tint{0.05f, 0.06f, 0.12f, 1};

 private:
  static void StartFrameIfNew();
};

}  // namespace zv
