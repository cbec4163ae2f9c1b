// A small scene for the runner's tests: flat ground on the terrain layer, the
// runner with its body, collider, ray origin and clips, and a following camera.
#pragma once
#include <memory>
#include <vector>

#include "common/game_fixture.h"
#include "art/layers.h"
#include "platform/physics/physics.h"
#include "runner/camera_controller.h"
#include "runner/hero_clip_fields.h"
#include "runner/hero_controller.h"
#include "state/boundary.h"
#include "state/modules.h"

// An obstacle description for tests (the track's BarrierInformation stands here).
class TestBarrier : public zv::ComponentT<TestBarrier> {
 public:
  // Obstacle() fills this, and the readBarrier entry set in RunnerTest::SetUp copies it out to the
  // caller.
  BarrierFacts facts;
};

// Base fixture that leaves the runner standing on the ground in play. A derived fixture calls this
// SetUp before its own steps and this TearDown after them.
class RunnerTest : public zvtest::GameTest {
 protected:
  HeroController* hero = nullptr;
  zv::GameObject* heroObject = nullptr;
  CameraController* camera = nullptr;
  // Holds the clips alive for the hero, which is handed raw pointers to them; as a member it
  // outlives TearDown.
  std::vector<std::shared_ptr<HeroClip>> clips;

  void SetUp() override {
    GameTest::SetUp();
    Modules::ResetForTests();
    zvtest::InstallQuietBoundary();
    // A null object or one without a TestBarrier gives false and leaves the output untouched.
    zvtest::Calls().readBarrier = [](const zv::GameObject* g, BarrierFacts& out) {
      const TestBarrier* b = g ? g->GetComponent<TestBarrier>() : nullptr;
      if (!b) return false;
      out = b->facts;
      return true;
    };
    Modules::gameGuide = "NO";
    Modules::statusGame = StatusGame::play;
    // Centred at y = -0.5 and 1 thick, the slab has its top at y = 0; it reaches 15 to each side
    // and 200 ahead and behind.
    Ground(0, -0.5f, 0, 30, 1, 400);

    zv::GameObject* cam = Create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<CameraController>();

    heroObject = Create("Hero");
    heroObject->layer = art::Layers::kHero;
    // Starts just above the slab's top, so the runner drops onto it during the settling frames.
    heroObject->transform.localPosition = {0, 0.05f, 0};
    auto* rb = heroObject->AddComponent<zv::Rigidbody>();
    rb->freezeRotation = true;
    zv::GameObject* col = Create("Collider", &heroObject->transform);
    col->layer = art::Layers::kHero;
    // Raised by half its height of 2, so the box stands on the hero's origin instead of being sunk
    // halfway into the ground.
    col->transform.localPosition = {0, 1.0f, 0};
    col->transform.localScale = {1, 2, 1};
    col->AddComponent<zv::BoxCollider>();
    zv::GameObject* ray = Create("PointCheckRay", &heroObject->transform);
    ray->transform.localPosition = {0, 1.0f, 0};
    auto* anim = heroObject->AddComponent<zv::Animation>();
    hero = heroObject->AddComponent<HeroController>();
    // These references are set by hand before the first frame is run.
    hero->myCollider = col;
    hero->pointCheckRay = ray;
    hero->aniHero = anim;
    for (const HeroClipField& f : HeroClipFields()) {
      auto c = std::make_shared<HeroClip>();
      c->name = f.name;
      c->length = 0.8f;
      anim->AddClip(c);
      // Takes the raw pointer before the move below empties c.
      AssignHeroClip(*hero, f.name, {c.get()});
      clips.push_back(std::move(c));
    }
    Modules::mainCharacter = heroObject;
    Frames(2);
    // The restart comes after the hero is wired up and registered as mainCharacter, and before the
    // frames that let it land.
    hero->ReStart();
    Frames(30);  // settle on the ground
  }
  void TearDown() override {
    // Undoes SetUp in reverse: Modules, which refers to the hero, is reset before the base fixture
    // is torn down.
    Modules::ResetForTests();
    GameTest::TearDown();
  }

  zv::GameObject* Ground(float x, float y, float z, float sx, float sy, float sz) {
    zv::GameObject* g = Create("Ground");
    g->layer = art::Layers::kTerrain;
    g->transform.localPosition = {x, y, z};
    g->transform.localScale = {sx, sy, sz};
    g->AddComponent<zv::BoxCollider>();
    return g;
  }
  // The position is the box's centre and the size its full edges: a barrier 2 high needs y = 1 to
  // stand on the ground.
  zv::GameObject* Obstacle(zv::Vec3 at, zv::Vec3 size, BarrierFacts facts = {}) {
    zv::GameObject* g = Create("Barrier");
    g->layer = art::Layers::kBarrier;
    g->transform.localPosition = at;
    g->transform.localScale = size;
    g->AddComponent<zv::BoxCollider>();
    g->AddComponent<TestBarrier>()->facts = facts;
    return g;
  }
  zv::Vec3 Pos() const { return heroObject->transform.position(); }
  zv::Rigidbody* Body() const { return heroObject->GetComponent<zv::Rigidbody>(); }
};
