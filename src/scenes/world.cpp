// The game world's content, its segment pool and the air line (world.h).
#include "scenes/world.h"

#include <vector>

#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "runner/hero_catalogue.h"
#include "track/hero_items_content.h"
#include "state/boundary.h"
#include "state/modules.h"
#include "track/barrier_controller.h"
#include "track/barrier_information.h"
#include "track/create_pool_terrains.h"
#include "track/effects_content.h"
#include "track/high_items_controller.h"
#include "track/item_information.h"
#include "track/segment_builder.h"
#include "track/terrain_controller.h"
#include "track/track_content.h"
#include "track/track_setup.h"
#include "track/world_distance.h"
#include "track/world_look.h"

namespace scenes {

namespace {

// Holds the world content that outlives a scene, and connects the runner, the track and the run
// flow to each other. BuildWorldContent loads the catalogues, fills the one shared WorldContent
// and sets up the segment pool. ConfigureStream later reads the same record to attach a scene's
// TerrainController, and does nothing until the build has succeeded. The Wire functions install
// callbacks in HeroWorld and TrackLink that look up the current character or camera when they are
// called. Engine objects are held through Ref handles, so a destroyed one reads as null.
struct WorldContent {
  bool loaded = false;
  TrackContent track;
  std::vector<zv::Ref<zv::GameObject>> templates;
  zv::Ref<CreatePoolTerrains> pool;
  zv::Ref<HighItemsController> airLine;
};

// Created on the first call and kept until the process ends. It can therefore outlast the engine
// objects it refers to, and `loaded` alone does not prove that the templates still exist.
WorldContent& World() {
  static WorldContent world;
  return world;
}

// The segment builder adds its box colliders at the default unit size. Until it
// sizes them, the ground is fitted to the road under y = 0 and every other box to
// its own mesh, so the runner stands on the road and meets the obstacles it sees.
void FitSegmentColliders(const TrackContent& track, const std::vector<zv::Ref<zv::GameObject>>& templates) {
  std::vector<zv::BoxCollider*> boxes;
  for (const auto& t : templates) {
    if (!t) continue;
    // The length used when no segment's code matches the template's name.
    float length = 30.0f;
    for (const TrackSegmentSpec& seg : track.segments)
      if (seg.code == t->name) length = seg.length;
    boxes.clear();
    t->GetComponentsInChildren(boxes, true);
    for (zv::BoxCollider* box : boxes) {
      // Only a box with both default values is fitted, so running this again leaves boxes with
      // other values alone.
      if (!(box->size == zv::Vec3{1, 1, 1}) || !(box->center == zv::Vec3{})) continue;  // already sized
      if (box->gameObject()->name == "Ground") {
        box->size = {15.0f, 1.0f, length};
        // One unit high and centred at -0.5, the box spans y from -1 to 0, so its top is the road
        // surface. A length of 30 reaches from z = -15 to 15.
        box->center = {0, -0.5f, 0};
        continue;
      }
      auto* renderer = box->gameObject()->GetComponent<zv::MeshRenderer>();
      // With no mesh to measure, the box keeps its unit size.
      if (!renderer || !renderer->mesh) continue;
      zv::Vec3 lo = renderer->mesh->boundsMin, hi = renderer->mesh->boundsMax;
      // Bounds from (-1, 0, -2) to (1, 3, 2) give a size of (2, 3, 4) and a centre of (0, 1.5, 0).
      box->size = hi - lo;
      box->center = (lo + hi) * 0.5f;
    }
  }
}

}  // namespace

bool BuildWorldContent(zv::GameObject* persistent, zv::GameObject* pool, std::string& error) {
  WorldContent& w = World();
  // Templates are rebuilt when the objects they were are gone (a fresh engine).
  bool heroesGone = HeroCatalogue::heroes.empty() || !HeroCatalogue::heroes.front();
  if (heroesGone && !HeroCatalogue::Load(error, &persistent->transform)) return false;
  Modules::listHeroUse = HeroCatalogue::heroes;
  Modules::listSkisUse = HeroCatalogue::boards;
  // The pickup and worn-model templates first: the segments copy the pickups, and
  // templates loaded on a segment's demand would live in the loading scene and go
  // with it.
  bool itemsGone = HeroItemsContent::pickups.empty() || !HeroItemsContent::pickups.begin()->second;
  if (itemsGone && !HeroItemsContent::Load(error, &persistent->transform)) return false;
  // The first template's handle stands for the whole list. It is tested besides `loaded`, which
  // stays true when the objects are destroyed.
  if (!w.loaded || w.templates.empty() || !w.templates.front()) {
    w.track = TrackContent{};
    // Emptied before loading, so after a refused load the next call finds no templates and tries
    // again.
    w.templates.clear();
    if (!LoadTrackContent(zv::Device::contentFolder() + "/track", w.track, error)) return false;
    SegmentBuilder builder(w.track);
    builder.BuildTemplates(&persistent->transform, w.templates);
    FitSegmentColliders(w.track, w.templates);
    w.loaded = true;
  }
  auto* pools = pool->GetComponent<CreatePoolTerrains>();
  if (!pools) pools = pool->AddComponent<CreatePoolTerrains>();
  // There is no stream yet, so only the pool is set up here; ConfigureStream repeats the call with
  // one.
  ConfigureTrack(w.track, w.templates, *pools, nullptr);
  w.pool = pools;
  bool effectsGone = EffectsContent::effects.empty() || !EffectsContent::effects.begin()->second;
  if (effectsGone && !EffectsContent::Load(error, &persistent->transform)) return false;
  // Comes last because the air line copies pickups and fills its effect pools, which need both
  // catalogues loaded.
  w.airLine = BuildAirLine(persistent);
  return true;
}

HighItemsController* BuildAirLine(zv::GameObject* pool) {
  if (HighItemsController* existing = pool->GetComponent<HighItemsController>()) return existing;
  auto* air = pool->AddComponent<HighItemsController>();
  // Our runner's pivot is at its feet and the jetpack holds it at y = 20, so the
  // air line runs through its body rather than at the component's default height.
  air->heighItems = kAirLineHeight;
  auto copy = [&](const char* name) {
    zv::GameObject* g = zv::Instantiate(HeroItemsContent::Pickup(name), &pool->transform);
    g->GetComponent<ItemInformation>()->heightItem = true;
    g->SetActive(false);
    return zv::Ref<zv::GameObject>(g);
  };
  for (int i = 0; i < kAirCoins; ++i) air->listCoins.push_back(copy("coin"));
  for (const char* n : {"magnet", "sneaker", "xpoint", "magnet", "sneaker", "xpoint"}) air->listItems.push_back(copy(n));
  EffectsContent::FillPools(*air, &pool->transform);
  return air;
}

void ConfigureStream(TerrainController& stream) {
  WorldContent& w = World();
  if (!w.loaded || !w.pool) return;
  ConfigureTrack(w.track, w.templates, *w.pool, &stream);
  // The air line outlives the scene, so it has to be pointed at each new stream.
  if (w.airLine) w.airLine->terrainStream = &stream;
  int index = Modules::indexTypeTerrain;
  // An index outside the loaded scenes falls back to the first: with three scenes, both -1 and 3
  // become 0.
  if (index < 0 || index >= static_cast<int>(w.track.scenes.size())) index = 0;
  ApplySceneLook(w.track, index);
}

const TrackContent* WorldTrackContent() {
  WorldContent& w = World();
  return w.loaded ? &w.track : nullptr;
}

void BuildWorldDistance(zv::GameObject* cam, TerrainController& stream) {
  WorldContent& w = World();
  if (!w.loaded) return;
  WorldDistance::Build(cam, w.track, &stream);
}

bool ReadBarrier(const zv::GameObject* g, BarrierFacts& out) {
  const BarrierInformation* b = g ? g->GetComponent<BarrierInformation>() : nullptr;
  // On false, `out` is left untouched, so the caller must not read it.
  if (!b) return false;
  out.supportSkis = b->supportSkis;
  out.typeBarrier = b->typeBarrier;
  out.typeFalling = b->typeFalling;
  out.isWallLeft = b->isWallLeft;
  out.isWallRight = b->isWallRight;
  out.neverDestroy = b->neverDestroy;
  // A part without a parent barrier counts as its own. The cast is needed because the facts hold a
  // pointer that is not const.
  out.parentBarrier = b->parentBarrier ? b->parentBarrier.get() : const_cast<zv::GameObject*>(g);
  return true;
}

}  // namespace scenes
