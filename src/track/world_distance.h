// WorldDistance: life in the distance and the sky behind the track, by the look of
// the scenery the stream is running: a layered skyline past the fog, clouds and
// birds drifting over the day sceneries, lanterns that flicker and signs that blink
// at the night market, steam from the rail yard's chimneys and a welder's sparks.
// It also keeps the sky and the fog colour on the running scenery's look when the
// stream changes scenery. Looks only: its motion comes from the clock and its own
// hash, never from the game's random generator, and the run reads none of it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/render/material.h"

struct TrackContent;
struct TrackLook;
class TerrainController;

namespace world_distance {

// Something that drifts across the sky and wraps round (a cloud, a bird).
struct Drifter {
  zv::Ref<zv::GameObject> object;
  zv::Vec3 start;
  float speed = 1;       // units per second along x
  float minX = -300, maxX = 300;
  float bob = 0, bobRate = 0, phase = 0;
  float flapRate = 0;    // a bird's wings: its height scale swings through -1..1
};

// A light whose brightness changes: a lantern's flicker, a sign's blink, a spark.
struct Light {
  enum class Kind { Flicker, Blink, Spark };
  Kind kind = Kind::Flicker;
  std::shared_ptr<zv::Material> material;
  zv::Color color;       // at full brightness
  float rate = 1;        // changes a second
  uint32_t seed = 1;
};

// A puff of steam rising from a chimney, growing and thinning out, then again.
struct Puff {
  zv::Ref<zv::GameObject> object;
  zv::Vec3 base;
  float period = 4, phase = 0, rise = 14, size = 4;
};

// One scenery look's distance: its root and what moves in it.
struct LookDistance {
  std::string name;
  zv::Ref<zv::GameObject> root;
  std::vector<Drifter> drifters;
  std::vector<Light> lights;
  std::vector<Puff> puffs;
};

// Builds one look's distance under `parent` (world_distance_build.cpp).
LookDistance BuildLook(const TrackLook& look, zv::Transform* parent);
// The market's lantern materials, shared with the segments' side dressing so the
// lanterns along the road flicker too (each lantern takes one of them by its hash).
constexpr int kLanternMaterials = 3;
const std::shared_ptr<zv::Material>& LanternMaterial(int index);
zv::Color LanternTint(int index);
// A hash in 0..1 of two whole numbers (flicker patterns).
float Hash01(uint32_t a, uint32_t b);
// A light's brightness, 0..1, at time t.
float Brightness(const Light& light, float t);

}  // namespace world_distance

class WorldDistance : public zv::ComponentT<WorldDistance> {
 public:
  const TrackContent* content = nullptr;
  zv::Ref<TerrainController> stream;
  std::vector<world_distance::LookDistance> looks;

  // Builds every look's distance (only the look named `onlyLook` when one is given)
  // under a new object at the top of `owner`'s hierarchy.
  static WorldDistance* Build(zv::GameObject* owner, const TrackContent& content, TerrainController* stream,
                              const std::string& onlyLook = {});
  // The look shown now (empty before the first frame or without a stream).
  const std::string& shownLook() const { return shown_; }
  void LateUpdate() override;
  // Shows the distance of the look of scene `sceneIndex` and puts the sky on it.
  void ShowScene(int sceneIndex);

 private:
  void Animate(world_distance::LookDistance& look, float t, float dt);
  std::string shown_;
  int shownScene_ = -2;
};
