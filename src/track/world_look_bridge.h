// What the world-look components change in the renderer and ask of physics:
// kept behind these few functions so the components stay plain game code.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/math.h"

namespace zv {
class GameObject;
}

// A material as the look components see it: a colour and a sky rotation.
struct LookMaterial {
  zv::Color color{1, 1, 1, 1};
  zv::Color emission{0, 0, 0, 1};
  float rotation = 0;
};

// The four values that drive the curved-world effect.
struct CurvedWorldValues {
  float xBend = 0, yBend = 0, xBias = 0, yBias = 0;
};

namespace world_look {

// The effect the renderer draws with.
CurvedWorldValues& CurvedWorld();
void SetFog(float start, float end);
void GetFog(float& start, float& end);
// Shows `material` on the object's mesh renderer.
void SetRendererMaterial(zv::GameObject* target, const std::shared_ptr<LookMaterial>& material);
// A ray straight down; true with the hit point when something on `layerMask` lies within maxDistance.
bool RaycastDown(zv::Vec3 origin, float maxDistance, uint32_t layerMask, zv::Vec3& hitPoint);

}  // namespace world_look
