// The track demo: the shipped sceneries built into a pool, one scene streamed
// under the run camera with its sky, fog and curvature.
#include "app/track_demo.h"

#include <cstdio>

#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/render/camera.h"
#include "platform/window/window.h"
#include "scenes/boundary_fill.h"
#include "state/modules.h"
#include "track/terrain_controller.h"
#include "track/track_content.h"
#include "track/track_setup.h"

int RunTrackDemo(const TrackDemoOptions& options) {
  TrackContent content;
  std::string error;
  if (!LoadTrackContent(zv::Device::contentFolder() + "/track", content, error)) {
    std::fprintf(stderr, "track demo: %s\n", error.c_str());
    return 1;
  }
  if (options.scene < 0 || options.scene >= static_cast<int>(content.scenes.size())) {
    std::fprintf(stderr, "track demo: no scene %d (there are %zu)\n", options.scene, content.scenes.size());
    return 2;
  }
  zv::Window window;
  if (!window.Open(options.width, options.height, "Zorvane track", options.headless)) {
    std::fprintf(stderr, "track demo: no window could be opened (try SDL_VIDEODRIVER=offscreen)\n");
    return 1;
  }
  zv::Engine& e = zv::Engine::Get();
  scenes::InstallBoundary();  // the stream's calls to the rest of the game, as the game fills them
  Modules::gameGuide = "NO";
  // The run camera: behind and above the runner, looking down the road.
  zv::GameObject* cam = e.CreateGameObject("MainCamera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = zv::Vec3{0, 7.5f, -11.0f};
  cam->transform.SetLocalEulerAngles(zv::Vec3{14, 0, 0});
  cam->AddComponent<zv::Camera>()->fieldOfView = 60;
  TerrainController* controller = BuildTrackStream(content, cam);
  ApplySceneLookInMotion(content, options.scene, cam);
  const TrackSceneSpec& scene = content.scenes[options.scene];
  Modules::indexTypeTerrain = options.scene;
  Modules::indexRunTerrain = 0;
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 0.78f;
  Modules::useBonus = scene.bonus;
  controller->ResetTerrain();
  zv::LoopOptions loop;
  loop.useRealTime = !options.headless;
  loop.maxFrames = options.frames;
  loop.screenshotPath = options.screenshotPath;
  loop.screenshotFrame = options.screenshotFrame;
  if (options.headless && options.screenshotPath.empty() && options.frames < 0) loop.maxFrames = 300;
  int frames = zv::RunMainLoop(window, loop);
  std::printf("track demo: %s, %d frames\n", scene.name.c_str(), frames);
  return 0;
}
