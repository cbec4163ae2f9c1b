// The track's pool, stream and scene look from content (track_setup.h).
#include "track/track_setup.h"

#include <vector>

#include "platform/object/engine.h"
#include "platform/render/render_settings.h"
#include "state/modules.h"
#include "track/create_pool_terrains.h"
#include "track/segment_builder.h"
#include "track/terrain_controller.h"
#include "track/world_look.h"

namespace {

// Builds the track's pool and stream in one go and applies a scene's sky and fog. BuildTrackStream
// makes the templates, hands them with the pool and the stream to ConfigureTrack, then runs frames
// until the pool reports it is done. Both look functions find their scene through LookOf, which
// gives nullptr for an index outside the content's scenes, so a bad index changes no render
// setting.
const TrackLook* LookOf(const TrackContent& content, int sceneIndex) {
  if (sceneIndex < 0 || sceneIndex >= static_cast<int>(content.scenes.size())) return nullptr;
  return content.FindLook(content.scenes[static_cast<size_t>(sceneIndex)].look);
}

}  // namespace

TerrainController* BuildTrackStream(const TrackContent& content, zv::GameObject* cam) {
  zv::Engine& e = zv::Engine::Get();
  // The templates keep their meshes and materials alive; the builder is only needed here.
  SegmentBuilder builder(content);
  std::vector<zv::Ref<zv::GameObject>> templates;
  builder.BuildTemplates(nullptr, templates);
  zv::GameObject* poolGo = e.CreateGameObject("PoolTerrains");
  auto* pool = poolGo->AddComponent<CreatePoolTerrains>();
  Modules::poolTerrains = poolGo;
  auto* stream = cam->AddComponent<TerrainController>();
  ConfigureTrack(content, templates, *pool, stream);
  // The pool starts only after ConfigureTrack has set it up. The loop then ticks the whole engine,
  // 0.02 a time, and does not return before Done() is true.
  pool->CallStart();
  while (!pool->Done()) e.Tick(0.02);
  return stream;
}

std::shared_ptr<zv::Material> ApplySceneLook(const TrackContent& content, int sceneIndex) {
  const TrackLook* look = LookOf(content, sceneIndex);
  if (!look) return nullptr;
  auto sky = std::make_shared<zv::Material>(zv::Color{1, 1, 1, 1}, zv::MaterialKind::Sky);
  sky->skyTop = look->skyTop;
  sky->skyHorizon = look->skyHorizon;
  zv::RenderSettings::skybox = sky;
  zv::RenderSettings::fogColor = look->fog;
  return sky;
}

void ApplySceneLookInMotion(const TrackContent& content, int sceneIndex, zv::GameObject* cam) {
  std::shared_ptr<zv::Material> sky = ApplySceneLook(content, sceneIndex);
  if (!sky) return;
  // A sky came back above, so LookOf cannot give nullptr here.
  if (LookOf(content, sceneIndex)->emissiveAccent)
    zv::RenderSettings::ambientLight = zv::Color{0.3f, 0.3f, 0.45f, 1};
  cam->AddComponent<RotateSkyBox>()->myMatSky = sky;
  auto* curved = zv::Engine::Get().CreateGameObject("Curved")->AddComponent<CurvedController>();
  // The bias ranges keep their default of 0 to 0, so only the bends have room to drift.
  curved->minXBend = -2;
  curved->maxXBend = 2;
  curved->minYBend = -1.5f;
  curved->maxYBend = 0.5f;
}
