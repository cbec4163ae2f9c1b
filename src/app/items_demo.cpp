// The power-up view (see items_demo.h): the track demo's stream and camera set-up
// with the runner, the pickup models, the effect pools, the air line and the
// game's boundary table (scenes/boundary_fill.h) as the run has them, and a power-up given to the runner shortly after the start.
#include "app/items_demo.h"

#include "scenes/boundary_fill.h"
#include "scenes/world.h"

#include <cstdio>

#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/object/engine.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "platform/window/window.h"
#include "runner/camera_controller.h"
#include "runner/hero_catalogue.h"
#include "runner/hero_controller.h"
#include "track/hero_items_content.h"
#include "track/magnet_controller.h"
#include "runner/panel_show_use_item_timer.h"
#include "runner/speed_look.h"
#include "state/modules.h"
#include "track/effects_content.h"
#include "track/high_items_controller.h"
#include "track/item_information.h"
#include "track/terrain_controller.h"
#include "track/track_content.h"
#include "track/track_setup.h"

using zv::Vec3;

namespace {

// The HUD holder of the timer panels with its two templates (drawn nowhere here):
// the jetpack holds the runner at the top while its panel runs.
void TimerPanels(zv::Engine& e) {
  Modules::containMesItems = e.CreateGameObject("ContainMesItems");
  for (zv::Ref<zv::GameObject>* slot : {&Modules::panelShowEatItemsLeft, &Modules::panelShowEatItemsRight}) {
    zv::GameObject* t = e.CreateGameObject("PanelTemplate");
    t->AddComponent<PanelShowUseItemTimer>();
    e.CreateGameObject("RunTime", &t->transform)->AddComponent<zv::Image>();
    t->SetActive(false);
    *slot = t;
  }
}

// The air line on the pool object, as the game builds it.
void AirLine(zv::Engine& e, TerrainController* stream) {
  zv::GameObject* pool = e.CreateGameObject("PoolOthers");
  Modules::poolOthers = pool;
  scenes::BuildAirLine(pool)->terrainStream = stream;
}

}  // namespace

int RunItemsDemo(const std::string& what, const std::string& png) {
  if (what != "jetpack" && what != "magnet" && what != "bonus") {
    std::fprintf(stderr, "items demo: unknown view \"%s\" (jetpack, magnet, bonus)\n", what.c_str());
    return 2;
  }
  TrackContent content;
  std::string error;
  if (!LoadTrackContent(zv::Device::contentFolder() + "/track", content, error) || !HeroCatalogue::Load(error) ||
      !HeroItemsContent::Load(error) || !EffectsContent::Load(error)) {
    std::fprintf(stderr, "items demo: %s\n", error.c_str());
    return 1;
  }
  zv::Window window;
  if (!window.Open(540, 960, "Zorvane - items", true)) {
    std::fprintf(stderr, "items demo: no window could be opened (try SDL_VIDEODRIVER=offscreen)\n");
    return 1;
  }
  zv::Random::Seed(7);
  zv::Input::EnsureSystem();
  zv::Engine& e = zv::Engine::Get();
  HeroItemsContent::AssignModules();
  scenes::InstallBoundary();
  Modules::gameGuide = "NO";
  const bool bonus = what == "bonus";
  int sceneIndex = 0;
  for (size_t i = 0; i < content.scenes.size(); ++i)
    if (content.scenes[i].bonus == bonus) {
      sceneIndex = static_cast<int>(i);
      break;
    }

  // The track stream under the run camera, as in the track demo.
  zv::GameObject* cam = e.CreateGameObject("MainCamera");
  cam->tag = "MainCamera";
  cam->AddComponent<zv::Camera>()->fieldOfView = 55;
  cam->AddComponent<SpeedLook>();  // the flight's wider view, as in the game
  auto* follow = cam->AddComponent<CameraController>();
  follow->originPoint = Vec3{0, 7.0f, -11.0f};  // the run view of the opening
  follow->originAngle = Vec3{18, 0, 0};
  cam->transform.localPosition = follow->originPoint;
  cam->transform.SetLocalEulerAngles(follow->originAngle);
  TerrainController* stream = BuildTrackStream(content, cam);
  ApplySceneLook(content, sceneIndex);
  TimerPanels(e);
  AirLine(e, stream);

  // The first character, followed by the camera.
  zv::GameObject* heroObject = zv::Instantiate(HeroCatalogue::heroes.front().get());
  heroObject->transform.SetPosition(Vec3(0, 0.1f, 0));
  heroObject->SetActive(true);
  HeroController* hero = heroObject->GetComponent<HeroController>();
  hero->myCamera = cam;
  Modules::mainCharacter = heroObject;
  follow->objectFollow = heroObject;
  follow->deltaPoint = follow->originDeltaPoint = follow->originPoint;
  follow->deltaAngle = follow->originAngle;
  follow->mesStartFollow = true;

  Modules::indexTypeTerrain = sceneIndex;
  Modules::indexRunTerrain = 0;
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 0.78f;
  Modules::useBonus = bonus;
  stream->ResetTerrain();
  hero->ReStart();

  bool given = false;
  zv::LoopOptions loop;
  loop.useRealTime = false;
  loop.screenshotPath = png;
  loop.screenshotFrame = what == "jetpack" ? 300 : what == "magnet" ? 150 : 120;
  loop.beforeTick = [&] {
    if (given || zv::Time::time < 0.5f) return;
    given = true;
    if (what == "jetpack") hero->RunFunctionItem(TypeItems::jetpack, 0, false);
    if (what == "magnet") {
      hero->RunFunctionItem(TypeItems::magnet, 0, false);
      // The worn magnet carries the pull, as the run's magnet template does.
      zv::GameObject* worn = Modules::GetChildGameObject(heroObject, "Magnet");
      (worn ? worn : e.CreateGameObject("Magnet", &heroObject->transform))->AddComponent<MagnetController>();
    }
  };
  int frames = zv::RunMainLoop(window, loop);
  std::printf("items demo: %s, %d frames, y=%.2f, coins %d\n", what.c_str(), frames,
              heroObject->transform.position().y, Modules::coinPlayer);
  return 0;
}
