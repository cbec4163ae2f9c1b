// `zorvane --demo run` (see run_demo.h). The road here is the demo's own: flat
// segments with barriers and trains that scroll towards the runner. It stands in
// for the track stream until the run is started from the main page.
#include "runner/run_demo.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/object/engine.h"
#include "platform/object/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"
#include "platform/time/time.h"
#include "platform/window/window.h"
#include "runner/camera_controller.h"
#include "runner/camera_opening.h"
#include "runner/hero_catalogue.h"
#include "runner/hero_controller.h"
#include "runner/hero_world.h"
#include "runner/swipe_recogniser.h"
#include "state/modules.h"

using zv::Vec3;

namespace {

// What an obstacle of the demo road is.
class DemoBarrier : public zv::ComponentT<DemoBarrier> {
 public:
  // Handed out through the readBarrier hook. Lay sets only typeFalling; the other fields keep
  // their defaults.
  BarrierFacts facts;
};

std::shared_ptr<zv::Material> Flat() {
  static auto m = std::make_shared<zv::Material>(zv::Color(1, 1, 1, 1));
  return m;
}

// The demo road: segments of 60 units that move towards -z and are laid again
// ahead when they have passed the camera.
class RunnerDemoRoad : public zv::ComponentT<RunnerDemoRoad> {
 public:
  // Refs to the same objects that hang under the root. Update moves them in place, so after the
  // first wrap their order here no longer follows their order along z.
  std::vector<zv::Ref<zv::GameObject>> segments;
  float segmentLength = 60.0f;
  float baseSpeed = 30.0f;
  // Counts calls of Lay, those made while building included, so a segment laid again goes on with
  // the count and gets obstacles even if it began empty.
  int laid = 0;

  // Relies on the child order BuildRoad makes: child 0 is the ground, children 1 to 3 are the
  // barriers. They are reused rather than created anew, so position, scale and facts must be set
  // again each time.
  void Lay(zv::GameObject* seg) {
    // Obstacles from the second segment on: low barriers (jump), high bars
    // (roll), trains (change lane), in a seeded pattern.
    for (zv::Transform* c : seg->transform.children())
      if (c->gameObject()->GetComponent<DemoBarrier>()) c->gameObject()->SetActive(false);
    int n = laid++;
    // Segments 0 and 1 stay empty. They are centred on z 0 and 60, so the runner starts with clear
    // road up to z 90.
    if (n < 2) return;
    for (int slot = 0; slot < 3; ++slot) {
      zv::GameObject* o = seg->transform.GetChild(1 + slot)->gameObject();
      int lane = zv::Random::Range(-1, 2);
      int kind = zv::Random::Range(0, 3);
      // Rows lie at -20, 0 and 20 about the segment's centre, with one obstacle each, so a row
      // blocks a single lane. Trains are 14 long, which leaves 6 units between two in neighbouring
      // rows.
      float z = -20.0f + slot * 20.0f;
      // Heights are centres above a road surface at y 0. A low barrier fills 0 to 1.2, a bar hangs
      // from 1.8 to 3.4 with room to roll beneath, and a train fills 0 to 4.
      o->transform.localPosition = kind == 0   ? Vec3(lane * 5.0f, 0.6f, z)
                                   : kind == 1 ? Vec3(lane * 5.0f, 2.6f, z)
                                               : Vec3(lane * 5.0f, 2.0f, z);
      o->transform.localScale = kind == 0 ? Vec3(4, 1.2f, 0.5f) : kind == 1 ? Vec3(4, 1.6f, 0.5f) : Vec3(4, 4, 14);
      o->GetComponent<DemoBarrier>()->facts.typeFalling = kind == 2 ? TypeFalling::front : TypeFalling::back;
      o->SetActive(true);
    }
  }

  void Update() override {
    if (Modules::statusGame != StatusGame::play) return;
    float dz = baseSpeed * Modules::speedGame * Modules::speedAddMoreUse * zv::Time::deltaTime;
    // Measured before any segment moves, so the wrap below must take off this frame's dz itself.
    // With dz 0.5 and the last segment at 120.2, the wrapped one lands at 179.7 while the last
    // moves to 119.7: still exactly 60 apart. This needs dz to stay below one segment length.
    float furthest = -1e9f;
    for (auto& s : segments) furthest = std::max(furthest, s->transform.localPosition.z);
    for (auto& s : segments) {
      s->transform.localPosition.z -= dz;
      if (s->transform.localPosition.z < -segmentLength) {
        s->transform.localPosition.z = furthest + segmentLength - dz;
        Lay(s.get());
      }
    }
  }
};

zv::GameObject* BuildRoad() {
  zv::Engine& e = zv::Engine::Get();
  // ChooseSwipe finds the road by this name, so the two must change together.
  zv::GameObject* root = e.CreateGameObject("DemoRoad");
  auto* road = root->AddComponent<RunnerDemoRoad>();
  auto groundMesh = zv::MeshBuilder()
                        .Box(Vec3(), Vec3(1, 1, 1), zv::Color::Hex(0x4A4F57))
                        .Build();
  auto barrierMesh = zv::MeshBuilder()
                         .Box(Vec3(), Vec3(1, 1, 1), zv::Color::Hex(0xE8413C))
                         .Box(Vec3(0, 0.3f, -0.52f), Vec3(1.02f, 0.2f, 0.02f), zv::Color::Hex(0xFFFFFF))
                         .Build();
  // Four segments of 60 units cover z from -30 to 210 at the start.
  for (int i = 0; i < 4; ++i) {
    zv::GameObject* seg = e.CreateGameObject("Segment" + std::to_string(i), &root->transform);
    seg->transform.localPosition = Vec3(0, 0, i * road->segmentLength);
    zv::GameObject* ground = e.CreateGameObject("Ground", &seg->transform);
    ground->layer = zv::Layers::kTerrain;
    ground->transform.localPosition = Vec3(0, -0.5f, 0);
    ground->transform.localScale = Vec3(15, 1, road->segmentLength);
    ground->AddComponent<zv::BoxCollider>();
    ground->AddComponent<zv::MeshRenderer>(groundMesh, Flat());
    for (int k = 0; k < 3; ++k) {
      zv::GameObject* o = e.CreateGameObject("Barrier", &seg->transform);
      o->layer = zv::Layers::kBarrier;
      o->AddComponent<zv::BoxCollider>();
      o->AddComponent<zv::MeshRenderer>(barrierMesh, Flat());
      o->AddComponent<DemoBarrier>();
      o->SetActive(false);
    }
    road->segments.push_back(seg);
    // Must come after the barriers are attached, since Lay fetches them by child index.
    road->Lay(seg);
  }
  return root;
}

// Prints what the runner does, once per change.
class RunTrace : public zv::ComponentT<RunTrace> {
 public:
  zv::Ref<HeroController> hero;
  // These fields hold what was last reported; each frame is compared with them, so a state that
  // lasts is printed once.
  int lane = 0;
  bool jumping = false, rolling = false, bouncing = false;
  StatusGame state = StatusGame::play;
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
    // The end of a jump is only remembered, not printed, so that the next jump counts as a change.
    if (h->mesStartJump != jumping) {
      if (h->mesStartJump) Say("jump");
      jumping = h->mesStartJump;
    }
    if (h->isDown != rolling) {
      Say(h->isDown ? "roll" : "roll ends");
      rolling = h->isDown;
    }
    if (!h->doneBackHero != bouncing) {
      bouncing = !h->doneBackHero;
      if (bouncing && Modules::statusGame == StatusGame::play) Say("contact side: stumble, bounce back", "(pursuer " + std::to_string(Modules::distanceEnemy) + ")");
    }
    // Every change of state is stored, but only the change to over prints a line.
    if (Modules::statusGame != state) {
      state = Modules::statusGame;
      if (state == StatusGame::over)
        Say("contact: crash", "statusHero " + std::to_string(static_cast<int>(h->statusHero)));
    }
  }
};

// The script's driver: until 50 s it swipes for what is 8-24 units ahead in the
// runner's lane (up over a low barrier, down under a bar, aside from a train);
// then it lets go and the runner runs into the next obstacle.
char ChooseSwipe(const HeroController& hero) {
  int lane = hero.numberLaneNew;
  // Tells whether an active obstacle in lane l overlaps the stretch from..to, in world z. Half the
  // length is added at both ends, so a train centred on 26 reaches down to 19 and counts for a
  // stretch ending at 20.
  auto blocked = [](int l, float from, float to, int* kind) {
    for (auto& b : zv::Engine::Get().activeScene().Find("DemoRoad")->transform.children())
      for (zv::Transform* o : b->children()) {
        if (!o->gameObject()->activeSelf() || !o->gameObject()->GetComponent<DemoBarrier>()) continue;
        Vec3 p = o->position();
        float half = o->localScale.z * 0.5f;
        if (std::fabs(p.x - l * 5.0f) < 1.0f && p.z + half > from && p.z - half < to) {
          // The kind is read back from the shape Lay gave: length 14 means a train, otherwise
          // centre height 2.6 means a bar and 0.6 a low barrier.
          if (kind) *kind = o->localScale.z > 2 ? 2 : (p.y > 2 ? 1 : 0);
          return true;
        }
      }
    return false;
  };
  int kind = -1;
  if (!blocked(lane, 6.0f, 20.0f, &kind)) return 0;
  if (kind == 0) return 'U';
  if (kind == 1) return 'D';
  // A side lane must be free from -6 to 30, a longer stretch than the one that raised the alarm,
  // so the runner does not move into a train beside it. The left lane is tried first and wins when
  // both are free.
  for (int l : {lane - 1, lane + 1})
    if (l >= -1 && l <= 1 && !blocked(l, -6.0f, 30.0f, nullptr)) return l < lane ? 'L' : 'R';
  // A train ahead and no free side lane: a jump is the last resort.
  return 'U';
}

// Queues a whole swipe at once. It starts at mid-width and 40% of the height, and its ends stay
// between 20% and 80% of the window; up is +y.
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

}  // namespace

// Returns 1 when the window or the catalogue fails to open, and 0 after the loop, even if the run
// ended in a crash.
int RunRunnerDemo(const RunDemoOptions& options) {
  zv::Window window;
  if (!window.Open(options.width, options.height, "Zorvane - run", options.headless)) {
    std::fprintf(stderr, "demo run: no window could be opened (try SDL_VIDEODRIVER=offscreen)\n");
    return 1;
  }
  // Seeded before BuildRoad, which already draws lanes and kinds for the first segments.
  zv::Random::Seed(options.seed);
  zv::Input::EnsureSystem();
  std::string error;
  if (!HeroCatalogue::Load(error)) {
    std::fprintf(stderr, "demo run: %s\n", error.c_str());
    return 1;
  }
  zv::Engine& e = zv::Engine::Get();
  HeroWorld::readBarrier = [](const zv::GameObject* g, BarrierFacts& out) {
    const DemoBarrier* b = g ? g->GetComponent<DemoBarrier>() : nullptr;
    if (!b) return false;
    out = b->facts;
    return true;
  };
  // Keeps the road still until beforeTick switches to play, because RunnerDemoRoad moves only in
  // that state.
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
  BuildRoad();

  zv::GameObject* tmpl = HeroCatalogue::FindHero(Modules::codeHeroUse);
  // An unknown hero code falls back to the first hero, so the catalogue must hold at least one.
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
  // Far enough in the past that the 0.35 s pause cannot hold back the first swipe.
  float lastSwipe = -10.0f;

  zv::LoopOptions loop;
  loop.useRealTime = !options.headless;
  loop.screenshotPath = options.screenshotPath;
  loop.screenshotFrame = options.screenshotFrame;
  // The frame limit assumes 60 frames a second and rounds to the nearest: 2.51 s gives 151 frames.
  // With a screenshot path it is left unset.
  if (options.headless && options.screenshotPath.empty())
    loop.maxFrames = static_cast<int>(options.seconds * 60.0 + 0.5);
  float overAt = -1;
  // Captures locals by reference, which holds because RunMainLoop returns before they go out of
  // scope.
  loop.beforeTick = [&] {
    if (!started && zv::Time::time > 0.1f) {
      Modules::statusGame = StatusGame::play;
      hero->ReStart();
      started = true;
    }
    // A swipe waits until the last lane change and jump are done, so one obstacle seen over
    // several frames does not queue a swipe in each.
    if (options.scripted && started && zv::Time::time < 50.0f && zv::Time::time - lastSwipe > 0.35f &&
        Modules::statusGame == StatusGame::play && hero->doneMoveLeftRight && hero->doneJumpHero) {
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
  return 0;
}
