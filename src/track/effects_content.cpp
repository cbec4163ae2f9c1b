// Loading the particle effects and the pools' sizes (see effects_content.h).
#include "track/effects_content.h"

#include <vector>

#include "art/sounds.h"
#include "platform/anim/particles.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "track/hero_items_json.h"
#include "track/effects.h"
#include "track/high_items_controller.h"

namespace {

using items_json::ContentError;
using items_json::json;
using items_json::Reader;

// Matches the four names exactly, case included. There is no return after the last line, so Fail
// must leave by throwing.
zv::ParticleShape ReadShape(const Reader& r, const json& e, const std::string& where) {
  const std::string shape = r.Str(e, "shape", where);
  if (shape == "point") return zv::ParticleShape::Point;
  if (shape == "sphere") return zv::ParticleShape::Sphere;
  if (shape == "cone") return zv::ParticleShape::Cone;
  if (shape == "box") return zv::ParticleShape::Box;
  r.Fail(where + ".shape", "unknown shape \"" + shape + "\"");
}

// The fields of one particle system as read, applied to a new system once the
// whole file has been checked.
struct EffectSettings {
  float duration = 1;
  bool loop = false;
  zv::Vec2 startLifetime{1, 1}, startSpeed{5, 5}, startSize{0.5f, 0.5f};
  zv::Color startColor{1, 1, 1, 1};
  int maxParticles = 16;
  float rateOverTime = 0;
  std::vector<zv::ParticleSystem::Burst> bursts;
  zv::ParticleShape shape = zv::ParticleShape::Sphere;
  // These initial values of radius and coneAngle are also passed as the fallbacks in ReadEffect;
  // boxSize and colorEnd likewise keep theirs when the file has no such field.
  float radius = 0.2f, coneAngle = 25, gravity = 0, sizeEnd = 1;
  zv::Vec3 boxSize{1, 1, 1};
  zv::Color colorEnd{1, 1, 1, 0};
  bool additive = false;

  // Copies each setting across by hand, so a field added to this struct takes effect only once it
  // is copied here too.
  void ApplyTo(zv::ParticleSystem& p) const {
    // Set for every effect, whatever the file says: a pooled effect waits until PlayParticle plays
    // it.
    p.playOnAwake = false;
    p.duration = duration;
    p.loop = loop;
    p.startLifetime = startLifetime;
    p.startSpeed = startSpeed;
    p.startSize = startSize;
    p.startColor = startColor;
    p.maxParticles = maxParticles;
    p.rateOverTime = rateOverTime;
    p.bursts = bursts;
    p.shape = shape;
    p.radius = radius;
    p.coneAngle = coneAngle;
    p.boxSize = boxSize;
    p.gravity = gravity;
    p.sizeEnd = sizeEnd;
    p.colorEnd = colorEnd;
    p.additive = additive;
  }
};

constexpr int kMostParticles = 4096;

// Reads and checks one effect without touching the engine. `where` is the path of the effect in
// the file, such as "effects.name", and is extended with the field so that a message points at the
// exact place.
EffectSettings ReadEffect(const Reader& r, const json& e, const std::string& where) {
  EffectSettings p;
  p.duration = r.Num(e, "duration", where);
  if (p.duration <= 0) r.Fail(where + ".duration", "must be above 0");
  p.loop = r.Bool(e, "loop", where, false);
  p.startLifetime = r.V2(r.Get(e, "lifetime", where), where + ".lifetime");
  p.startSpeed = r.V2(r.Get(e, "speed", where), where + ".speed");
  p.startSize = r.V2(r.Get(e, "size", where), where + ".size");
  p.startColor = r.Col(r.Get(e, "color", where), where + ".color");
  p.maxParticles = r.Int(e, "maxParticles", where);
  // A system keeps room for all its particles from the start.
  if (p.maxParticles < 1 || p.maxParticles > kMostParticles)
    r.Fail(where + ".maxParticles", "must be 1 to " + std::to_string(kMostParticles));
  p.rateOverTime = r.Num(e, "rate", where);
  // maxParticles has to be read before the bursts, because each burst's count is checked against
  // it.
  const json& bursts = r.Array(e, "bursts", where);
  for (size_t i = 0; i < bursts.size(); ++i) {
    const std::string at = where + ".bursts[" + std::to_string(i) + "]";
    const zv::Vec2 b = r.V2(bursts[i], at);
    // The count arrives as a float and is cut to a whole number below, so 3.7 becomes 3. Testing
    // for at least 1 before the cut refuses 0.9, which would otherwise become a burst of 0.
    if (b.y < 1 || b.y > static_cast<float>(p.maxParticles)) r.Fail(at, "count must be 1 to maxParticles");
    p.bursts.push_back({b.x, static_cast<int>(b.y)});
  }
  p.shape = ReadShape(r, e, where);
  p.radius = r.Num(e, "radius", where, p.radius);
  p.coneAngle = r.Num(e, "coneAngle", where, p.coneAngle);
  if (e.contains("box")) p.boxSize = r.V3(e["box"], where + ".box");
  p.gravity = r.Num(e, "gravity", where, 0.0f);
  p.sizeEnd = r.Num(e, "sizeEnd", where, 1.0f);
  if (e.contains("colorEnd")) p.colorEnd = r.Col(e["colorEnd"], where + ".colorEnd");
  p.additive = r.Bool(e, "additive", where, false);
  return p;
}

// Each name serves as the key in the file, the key in `pools` and the name of the pool's entries.
// The order must match the `lists` array in FillPools, which pairs the two by index.
const char* const kPoolNames[] = {"listParCoins", "listParEatCoins", "listParEatItems"};

}  // namespace

bool EffectsContent::Load(std::string& error, zv::Transform* parent) {
  return LoadFrom(zv::Device::contentFolder(), error, parent);
}

// Works in two steps: the whole file is read and checked into local maps, and only then are
// templates made and the static maps replaced. A failure in the first step therefore leaves the
// effects and pools of an earlier load as they were.
bool EffectsContent::LoadFrom(const std::string& folder, std::string& error, zv::Transform* parent) {
  std::map<std::string, EffectSettings> read;
  std::map<std::string, PoolSpec> readPools;
  try {
    const Reader r(folder + "/effects/effects.json");
    const json root = r.Read();
    // Each effect is one template, copied into the pools.
    r.CheckLists(root, {{"effects", 64, "one template each, named by the game"},
                        {"effects.*.bursts", 64, "the bursts of one effect"},
                        {"pools", 64, "the pools the game fills"}});
    const json& list = r.Object(root, "effects", "");
    for (auto it = list.begin(); it != list.end(); ++it) read.emplace(it.key(), ReadEffect(r, it.value(), "effects." + it.key()));
    const json& poolList = r.Object(root, "pools", "");
    for (const char* name : kPoolNames) {
      const std::string where = std::string("pools.") + name;
      const json& p = r.Object(poolList, name, "pools");
      PoolSpec recipe{r.Str(p, "effect", where), r.Int(p, "size", where), p.contains("sound") ? r.Str(p, "sound", where) : ""};
      // Looks in the effects read just above, so the effects must be read before the pools.
      if (!read.count(recipe.effect)) r.Fail(where + ".effect", "no effect \"" + recipe.effect + "\"");
      // A named sound must already be known to art::Clip here, so the sounds have to be ready
      // before the effects are loaded.
      if (!recipe.sound.empty() && !art::Clip(recipe.sound))
        r.Fail(where + ".sound", "no sound \"" + recipe.sound + "\"");
      if (recipe.size < 1 || recipe.size > 64) r.Fail(where + ".size", "must be 1 to 64");
      readPools[name] = recipe;
    }
  } catch (const ContentError& e) {
    error = e.message;
    return false;
  }
  zv::Engine& engine = zv::Engine::Get();
  zv::GameObject* holder = engine.CreateGameObject("EffectTemplates", parent);
  // Only the holder is switched off. The templates' own flags are left alone, and FillPools does
  // not switch its copies on either; it hides the entry around them instead.
  holder->SetActive(false);
  effects.clear();
  for (const auto& [name, settings] : read) {
    zv::GameObject* g = engine.CreateGameObject(name.c_str(), &holder->transform);
    settings.ApplyTo(*g->AddComponent<zv::ParticleSystem>());
    effects[name] = g;
  }
  pools = readPools;
  return true;
}

// Uses find rather than [], so asking for an unknown name gives nullptr and adds no empty entry to
// the map.
zv::GameObject* EffectsContent::Effect(const std::string& name) {
  auto it = effects.find(name);
  return it == effects.end() ? nullptr : it->second.get();
}

// Builds the pools from what the last successful load left in `pools` and `effects`; before such a
// load it changes nothing. A size of 3 gives three separate entries, each with its own copy of the
// effect.
void EffectsContent::FillPools(HighItemsController& air, zv::Transform* parent) {
  std::vector<zv::Ref<zv::GameObject>>* lists[] = {&air.listParCoins, &air.listParEatCoins, &air.listParEatItems};
  zv::Engine& engine = zv::Engine::Get();
  for (int i = 0; i < 3; ++i) {
    auto it = pools.find(kPoolNames[i]);
    zv::GameObject* effect = it == pools.end() ? nullptr : Effect(it->second.effect);
    // A pool without an effect is passed over before the clear, so its list keeps what it held.
    if (!effect) continue;
    const zv::AudioClip* sound = art::Clip(it->second.sound);
    lists[i]->clear();
    for (int k = 0; k < it->second.size; ++k) {
      zv::GameObject* entry = engine.CreateGameObject(kPoolNames[i], parent);
      entry->AddComponent<PlayParticle>()->audioPlay = sound;
      // The copy becomes the entry's first child, which is the one PlayParticle::IsPlay looks at.
      engine.Instantiate(effect, &entry->transform);
      entry->SetActive(false);
      lists[i]->push_back(entry);
    }
  }
}
