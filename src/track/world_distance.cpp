// The distance's switching and motion (see world_distance.h).
#include "track/world_distance.h"

#include <cmath>

#include "platform/object/engine.h"
#include "platform/render/render_settings.h"
#include "platform/time/time.h"
#include "state/modules.h"
#include "track/terrain_controller.h"
#include "track/track_content.h"

namespace world_distance {

float Hash01(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) / 16777216.0f;
}

float Brightness(const Light& light, float t) {
  const float x = t * light.rate;
  const uint32_t step = static_cast<uint32_t>(std::floor(x));
  const float f = x - std::floor(x);
  switch (light.kind) {
    case Light::Kind::Flicker: {
      // A flame: mostly bright, wavering between random levels, now and then a dip.
      float a = Hash01(light.seed, step), b = Hash01(light.seed, step + 1);
      float level = a + (b - a) * (f * f * (3 - 2 * f));
      return 0.72f + 0.28f * level - (Hash01(light.seed + 7, step) > 0.93f ? 0.3f : 0.0f);
    }
    case Light::Kind::Blink: {
      // A sign: on for most beats, off for some, with a quick double flash now and then.
      float h = Hash01(light.seed, step);
      if (h < 0.2f) return 0.12f;
      if (h > 0.88f) return f < 0.25f || (f > 0.5f && f < 0.75f) ? 1.0f : 0.12f;
      return 1.0f;
    }
    case Light::Kind::Spark: {
      // A welder: bursts of bright flashes between dark pauses.
      if (Hash01(light.seed, step / 8) < 0.45f) return 0;
      return Hash01(light.seed + 3, step) > 0.4f ? 1.0f : 0.15f;
    }
  }
  return 1;
}

}  // namespace world_distance

using namespace world_distance;

WorldDistance* WorldDistance::Build(zv::GameObject* owner, const TrackContent& content, TerrainController* stream,
                                    const std::string& onlyLook) {
  // At the top of the owner's hierarchy: the distance stays where it is while the camera moves.
  zv::Transform* top = &owner->transform;
  while (top->parent()) top = top->parent();
  zv::GameObject* holder = zv::Engine::Get().CreateGameObject("Distance", top == &owner->transform ? nullptr : top);
  auto* distance = owner->AddComponent<WorldDistance>();
  distance->content = &content;
  distance->stream = stream;
  for (const TrackLook& look : content.looks) {
    if (!onlyLook.empty() && look.name != onlyLook) continue;
    distance->looks.push_back(BuildLook(look, &holder->transform));
    distance->looks.back().root->SetActive(false);
  }
  return distance;
}

void WorldDistance::ShowScene(int sceneIndex) {
  shownScene_ = sceneIndex;
  if (!content || sceneIndex < 0 || sceneIndex >= static_cast<int>(content->scenes.size())) return;
  const TrackLook* look = content->FindLook(content->scenes[static_cast<size_t>(sceneIndex)].look);
  if (!look) return;
  shown_ = look->name;
  for (LookDistance& d : looks)
    if (d.root) d.root->SetActive(d.name == shown_);
  // The sky material is the one the turning sky holds: change its colours in place.
  if (zv::Material* sky = zv::RenderSettings::skybox.get()) {
    sky->skyTop = look->skyTop;
    sky->skyHorizon = look->skyHorizon;
  }
  zv::RenderSettings::fogColor = look->fog;
}

void WorldDistance::LateUpdate() {
  if (TerrainController* s = stream.get())
    if (s->indexScenesNow != shownScene_) ShowScene(s->indexScenesNow);
  if (Modules::reducedEffect > 1) return;  // the lowest effect level keeps the distance still
  const float t = zv::Time::time, dt = zv::Time::deltaTime;
  for (LookDistance& d : looks)
    if (d.name == shown_) Animate(d, t, dt);
  // The road's lanterns share the market's flicker.
  if (shown_ == "market")
    for (int i = 0; i < kLanternMaterials; ++i) {
      Light l{Light::Kind::Flicker, nullptr, {}, 9.0f, 101u + static_cast<uint32_t>(i)};
      const float k = Brightness(l, t);
      const zv::Color base = LanternTint(i);
      LanternMaterial(i)->emission = {base.r * k, base.g * k, base.b * k, 1};
    }
}

void WorldDistance::Animate(LookDistance& look, float t, float dt) {
  (void)dt;
  for (Drifter& d : look.drifters) {
    zv::GameObject* g = d.object.get();
    if (!g) continue;
    float span = d.maxX - d.minX;
    float x = d.start.x + d.speed * t - d.minX;
    x = d.minX + (x - span * std::floor(x / span));
    float y = d.start.y + d.bob * std::sin(t * d.bobRate + d.phase);
    g->transform.localPosition = {x, y, d.start.z};
    if (d.flapRate > 0) {
      zv::Vec3 s = g->transform.localScale;
      s.y = std::cos(t * d.flapRate + d.phase);
      g->transform.localScale = s;
    }
  }
  for (Light& l : look.lights) {
    if (!l.material) continue;
    float k = Brightness(l, t);
    l.material->color = {l.color.r * k, l.color.g * k, l.color.b * k, 1};
  }
  for (Puff& p : look.puffs) {
    zv::GameObject* g = p.object.get();
    if (!g) continue;
    float u = std::fmod(t / p.period + p.phase, 1.0f);
    // Grows as it rises, then shrinks away: no blending needed to thin out.
    float grow = std::sin(3.14159265f * u);
    g->transform.localPosition = p.base + zv::Vec3{u * p.rise * 0.35f, u * p.rise, 0};
    float s = p.size * (0.25f + 0.75f * std::sqrt(u)) * grow;
    g->transform.localScale = {s, s * 0.8f, s};
  }
}
