// `zorvane --demo run` (see run_demo.h): the shipped sceneries built into the pool
// and streamed by the track's TerrainController under the run camera, with the
// game's own boundary table installed (scenes/boundary_fill.h), as the scenes install it.
#include "app/run_demo.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/object/engine.h"
#include "platform/object/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/window/frame_stats.h"
#include "platform/window/window.h"
#include "runner/camera_controller.h"
#include "runner/camera_opening.h"
#include "runner/hero_catalogue.h"
#include "runner/hero_controller.h"
#include "runner/swipe_recogniser.h"
#include "scenes/boundary_fill.h"
#include "scenes/world.h"
#include "state/modules.h"
#include "track/world_distance.h"
#include "track/barrier_controller.h"
#include "track/terrain_controller.h"
#include "track/track_content.h"
#include "track/track_setup.h"

using zv::Vec3;

namespace {

// Prints what the runner does, once per change.
class RunTrace : public zv::ComponentT<RunTrace> {
 public:
  zv::Ref<HeroController> hero;
  int lane = 0;
  bool jumping = false, rolling = false, bouncing = false;
  StatusGame state = StatusGame::play;
  TypeCollider contact = TypeCollider::front;
  static constexpr const char* kContactNames[] = {"top", "bottom", "right", "left", "front", "slower"};
  static const char* CrashName(StatusHero s) {
    return s == StatusHero::fallA ? "into an obstacle" : s == StatusHero::fallB ? "thrown back" : s == StatusHero::fallC ? "caught" : "fall";
  }
  void Say(const char* what, const std::string& more = "") {
    std::printf("t=%6.2f  x=%6.2f y=%5.2f  %s %s\n", zv::Time::time, hero->transform()->position().x,
                hero->transform()->position().y, what, more.c_str());
  }
  void LateUpdate() override {
    HeroController* h = hero.get();
    if (!h) return;
    if (h->numberLaneNew != lane) {
      Say("lane", std::to_string(lane) + " -> " + std::to_string(h->numberLaneNew));
      lane = h->numberLaneNew;
    }
    if (h->doneJumpHero == jumping) {
      jumping = !h->doneJumpHero;
      Say(jumping ? "jump" : "jump ends");
    }
    if (h->isDown != rolling) {
      Say(h->isDown ? "roll" : "roll ends");
      rolling = h->isDown;
    }
    if (!h->doneBackHero != bouncing) {
      bouncing = !h->doneBackHero;
      if (bouncing && Modules::statusGame == StatusGame::play) Say("contact side: stumble, bounce back", "(pursuer " + std::to_string(Modules::distanceEnemy) + ")");
    }
    if (h->typeCollider != contact) {
      contact = h->typeCollider;
      Say("contact", kContactNames[static_cast<int>(contact)]);
    }
    if (Modules::statusGame != state) {
      state = Modules::statusGame;
      if (state == StatusGame::over)
        Say("crash", std::string(CrashName(h->statusHero)) + " (last contact " + kContactNames[static_cast<int>(contact)] + ")");
    }
  }
};

// The obstacles of the pool, collected once: the script's driver looks at the
// shown ones every frame without allocating.
struct DemoObstacle {
  zv::Ref<zv::GameObject> root;
  float halfLength = 0;
  char answer = 0;  // 'U' jump it, 'D' roll under it, 'S' change lanes
};
std::vector<DemoObstacle> obstacles;

// An obstacle's answer from its parts (its name may be an alternative's name): a
// lone board or cones are jumped, a board on posts is rolled under, a train or a
// pole is passed in another lane; ramps and platforms are run over, tunnels
// and gates run through, walls flank the road.
char AnswerOf(const zv::Transform& root) {
  bool board = false, post = false;
  for (const zv::Transform* c : root.children()) {
    const std::string& part = c->gameObject()->name;
    if (part == "Body" || part == "Pole") return 'S';
    if (part == "Cone") return 'U';
    board = board || part == "Board";
    post = post || part == "Post";
  }
  return board ? (post ? 'D' : 'U') : 0;
}

void CollectObstacles(zv::Transform* t) {
  if (BarrierController* bc = t->gameObject()->GetComponent<BarrierController>()) {
    if (char answer = AnswerOf(*t)) obstacles.push_back({t->gameObject(), 0.5f * bc->lengthBarrier, answer});
    return;
  }
  for (zv::Transform* c : t->children()) CollectObstacles(c);
}

// What stands in a lane between `from` and `to` along z: 0 when nothing.
char Blocked(int lane, float from, float to) {
  for (const DemoObstacle& o : obstacles) {
    zv::GameObject* g = o.root.get();
    if (!g || !g->activeInHierarchy()) continue;
    Vec3 p = g->transform.position();
    if (std::fabs(p.x - lane * 5.0f) < 1.0f && p.z + o.halfLength > from && p.z - o.halfLength < to) return o.answer;
  }
  return 0;
}

// The script's driver: until 50 s it swipes for what is 6-20 units ahead in the
// runner's lane (up over a low barrier or cones, down under a high one, aside
// from a train or a pole into a lane it can jump or roll through); then it lets go and the runner runs into the next obstacle.
char ChooseSwipe(const HeroController& hero) {
  int lane = hero.numberLaneNew;
  char kind = Blocked(lane, 6.0f, 20.0f);
  // In the air only a roll helps (it pulls the runner down at once).
  if (!hero.doneJumpHero) return kind == 'D' ? 'D' : 0;
  if (kind != 'S') return kind;
  for (int l : {lane - 1, lane + 1})
    if (l >= -1 && l <= 1 && Blocked(l, -6.0f, 30.0f) != 'S') return l < lane ? 'L' : 'R';
  return 'U';
}

void PushSwipe(char move, float w, float h) {
  zv::Vec2 from(w * 0.5f, h * 0.4f);
  zv::Vec2 d = move == 'L' ? zv::Vec2(-w * 0.3f, 0)
               : move == 'R' ? zv::Vec2(w * 0.3f, 0)
               : move == 'U' ? zv::Vec2(0, h * 0.2f)
                             : zv::Vec2(0, -h * 0.2f);
  zv::Input::PushPointerDown(from);
  zv::Input::PushPointerMove(from + d);
  zv::Input::PushPointerUp(from + d);
}

// The track as the track demo stands it up, the obstacles of its pool collected for
// the script's driver and the scene switches wired. Nullptr when there is no such scene.
TerrainController* BuildTrack(const TrackContent& content, zv::GameObject* cam, int sceneIndex) {
  if (sceneIndex < 0 || sceneIndex >= static_cast<int>(content.scenes.size())) return nullptr;
  TerrainController* stream = BuildTrackStream(content, cam);
  obstacles.clear();
  CollectObstacles(&Modules::poolTerrains->transform);
  ApplySceneLookInMotion(content, sceneIndex, cam);
  WorldDistance::Build(cam, content, stream);
  const TrackSceneSpec& scene = content.scenes[sceneIndex];
  Modules::indexTypeTerrain = sceneIndex;
  Modules::indexRunTerrain = 0;
  Modules::useBonus = scene.bonus;
  stream->ResetTerrain();
  // The game's scene switches find the stream on the main camera.
  Modules::myCamera = cam;
  return stream;
}

}  // namespace

int RunRunnerDemo(const RunDemoOptions& options) {
  zv::Window window;
  if (!window.Open(options.width, options.height, "Zorvane - run", options.headless)) {
    std::fprintf(stderr, "demo run: no window could be opened (try SDL_VIDEODRIVER=offscreen)\n");
    return 1;
  }
  zv::Random::Seed(options.seed);
  zv::Input::EnsureSystem();
  std::string error;
  if (!HeroCatalogue::Load(error)) {
    std::fprintf(stderr, "demo run: %s\n", error.c_str());
    return 1;
  }
  TrackContent content;
  if (!LoadTrackContent(zv::Device::contentFolder() + "/track", content, error)) {
    std::fprintf(stderr, "demo run: %s\n", error.c_str());
    return 1;
  }
  zv::Engine& e = zv::Engine::Get();
  scenes::InstallBoundary();
  Modules::statusGame = StatusGame::start;
  Modules::gameGuide = "NO";
  Modules::distanceEnemy = 2;

  zv::GameObject* cam = e.CreateGameObject("MainCamera");
  cam->tag = "MainCamera";
  zv::Camera* camera = cam->AddComponent<zv::Camera>();
  camera->fieldOfView = 55;
  auto* opening = cam->AddComponent<CameraOpening>();
  auto* follow = cam->AddComponent<CameraController>();
  follow->originPoint = opening->runPoint;
  follow->originAngle = opening->runAngle;
  cam->AddComponent<SwipeRecogniser>();
  TerrainController* stream = BuildTrack(content, cam, options.scene);
  if (!stream) {
    std::fprintf(stderr, "demo run: no scene %d (there are %zu)\n", options.scene, content.scenes.size());
    return 2;
  }

  zv::GameObject* tmpl = HeroCatalogue::FindHero(Modules::codeHeroUse);
  if (!tmpl) tmpl = HeroCatalogue::heroes.front().get();
  zv::GameObject* heroObject = zv::Instantiate(tmpl);
  heroObject->transform.SetPosition(Vec3(0, 0.1f, 0));
  heroObject->transform.SetEulerAngles(Vec3());
  heroObject->SetActive(true);
  HeroController* hero = heroObject->GetComponent<HeroController>();
  hero->myCamera = cam;
  hero->mySkis = HeroCatalogue::FindBoard(Modules::codeSkisUse);
  Modules::mainCharacter = heroObject;
  if (options.trace) cam->AddComponent<RunTrace>()->hero = hero;

  opening->SetTrigger("TriPlay");
  bool started = false;
  float lastSwipe = -10.0f;

  zv::LoopOptions loop;
  loop.useRealTime = !options.headless;
  loop.screenshotPath = options.screenshotPath;
  loop.screenshotFrame = options.screenshotFrame;
  if (options.headless && options.screenshotPath.empty())
    loop.maxFrames = static_cast<int>(options.seconds * 60.0 + 0.5);
  loop.maxSeconds = options.windowSeconds;
  zv::FrameStats stats;
  if (options.stats) loop.stats = &stats;
  float overAt = -1;
  loop.beforeTick = [&] {
    if (!started && zv::Time::time > 0.1f) {
      Modules::statusGame = StatusGame::play;
      hero->ReStart();
      started = true;
    }
    if (options.scripted && started && zv::Time::time < 50.0f && zv::Time::time - lastSwipe > 0.35f &&
        Modules::statusGame == StatusGame::play && hero->doneMoveLeftRight) {
      if (char move = ChooseSwipe(*hero)) {
        PushSwipe(move, static_cast<float>(options.width), static_cast<float>(options.height));
        lastSwipe = zv::Time::time;
      }
    }
    if (Modules::statusGame == StatusGame::over && overAt < 0) overAt = zv::Time::time;
  };
  int frames = zv::RunMainLoop(window, loop);
  std::printf("demo run: %d frames, %s\n", frames,
              Modules::statusGame == StatusGame::over ? "ended in a crash" : "still running");
  if (options.stats) std::printf("%s\n", stats.Summary().c_str());
  return 0;
}
