// Physics costs at the size of five shown track segments: one runner-like body and
// 1,500 static boxes moved by their segments' transforms every step; ray casts.
#include <benchmark/benchmark.h>

#include "art/layers.h"
#include "platform/core/log.h"
#include "platform/object/engine.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics.h"
#include "platform/time/time.h"

using namespace zv;

namespace {

// Holds plain pointers to objects created in the engine and frees nothing; each benchmark builds
// its own Track and resets the engine when done.
struct Track {
  std::vector<GameObject*> segments;
  Rigidbody* body = nullptr;
};

// Five segments of 300 boxes each (ground strips, obstacles, pickup triggers) and a body
// resting on the first segment with gravity off.
Track BuildTrack() {
  SetLogQuiet(true);
  Engine::ResetForTests();
  Engine& e = Engine::Get();
  Track t;
  for (int s = 0; s < 5; ++s) {
    GameObject* seg = e.CreateGameObject("segment");
    seg->transform.localPosition = {0, 0, s * 60.0f};
    for (int i = 0; i < 300; ++i) {
      GameObject* g = e.CreateGameObject("part", &seg->transform);
      // Boxes go three to a row across lanes -1, 0 and 1, with rows 0.6 apart. The last, i = 299,
      // is in row 99 at z = 59.4, so a segment's parts stay within the 60 units before the next
      // one.
      int lane = i % 3 - 1;
      float z = (i / 3) * 0.6f;
      auto* box = g->AddComponent<BoxCollider>();
      // The first 30 boxes make ten rows of ground, and z * 10 spaces them 6 apart, equal to their
      // length, so the tiles meet without gaps. Lanes 5 apart with boxes 5 wide close it sideways
      // too, and the tops lie at y = 0.
      if (i < 30) {
        g->layer = art::Layers::kTerrain;
        g->transform.localPosition = {lane * 5.0f, -0.5f, z * 10};
        box->size = {5, 1, 6};
      } else if (i % 4 == 0) {
        g->transform.localPosition = {lane * 5.0f, 1.0f, z};
        box->size = {1, 1, 1};
        box->isTrigger = true;
      } else {
        g->layer = art::Layers::kBarrier;
        // Shifted 1.8 to the side with a width of 1.2, a barrier spans 1.2 to 2.4 from its lane's
        // centre, so the centre line where the hero stands stays clear of barriers.
        g->transform.localPosition = {lane * 5.0f + 1.8f, 0.6f, z};
        box->size = {1.2f, 1.2f, 0.4f};
      }
    }
    t.segments.push_back(seg);
  }
  GameObject* hero = e.CreateGameObject("hero");
  hero->transform.localPosition = {0, 0, 0};
  t.body = hero->AddComponent<Rigidbody>();
  t.body->useGravity = false;
  t.body->freezeRotation = true;
  // The capsule sits on a child while the Rigidbody is on the parent, so the hero layer is set on
  // the child that carries the collider.
  GameObject* shape = e.CreateGameObject("shape", &hero->transform);
  shape->layer = art::Layers::kHero;
  shape->transform.localPosition = {0, 1, 0};
  shape->AddComponent<CapsuleCollider>();
  // One frame before any timing, so the first measured iteration does not carry the start-up of
  // 1,500 new boxes.
  e.Tick(0.02);
  return t;
}

// One frame of exactly one fixed step with every segment moved, as the track does.
void BM_FixedStepMovingTrack(benchmark::State& state) {
  Track t = BuildTrack();
  // Equal to the time passed to Tick below; if the two differ, an iteration no longer matches one
  // step.
  Time::fixedDeltaTime = 0.02f;
  for (auto _ : state) {
    // Moving only the five parents shifts all 1,500 boxes through their transforms, at 0.2 per
    // 0.02 s, or 10 units a second.
    for (GameObject* s : t.segments) s->transform.localPosition.z -= 0.2f;
    Engine::Get().Tick(0.02);
  }
  state.counters["colliders"] = Physics::colliderCount();
  Engine::ResetForTests();
}
BENCHMARK(BM_FixedStepMovingTrack)->Unit(benchmark::kMicrosecond);

void BM_RaycastDown(benchmark::State& state) {
  Track t = BuildTrack();
  RaycastHit hit;
  int i = 0, hits = 0;
  for (auto _ : state) {
    // The origins cycle over three lanes and 97 depths up to 96 * 2.9 = 278.4, giving 291
    // different rays, all above ground tiles. A hit_ratio below 1 therefore means that the terrain
    // or its layer mask no longer matches BuildTrack.
    float x = (i % 3 - 1) * 5.0f, z = (i % 97) * 2.9f;
    hits += Physics::Raycast({x, 3, z}, {0, -1, 0}, hit, Physics::kInfinity, art::Layers::Mask("WQJ-Terrain"));
    ++i;
  }
  state.counters["hit_ratio"] = benchmark::Counter(static_cast<double>(hits) / std::max(1, i));
  state.SetItemsProcessed(state.iterations());
  Engine::ResetForTests();
}
BENCHMARK(BM_RaycastDown);

void BM_RaycastForwardAcrossTrack(benchmark::State& state) {
  Track t = BuildTrack();
  RaycastHit hit;
  // The ray runs along the centre lane at the barriers' mid-height but passes beside them, as the
  // nearest begins at x = 1.2.
  for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast({0, 0.6f, -1}, {0, 0, 1}, hit));
  state.SetItemsProcessed(state.iterations());
  Engine::ResetForTests();
}
BENCHMARK(BM_RaycastForwardAcrossTrack);

void BM_OverlapSphere15(benchmark::State& state) {
  Track t = BuildTrack();
  // Kept outside the loop so that its storage can be reused between queries.
  std::vector<Collider*> out;
  // A radius of 15 spans all three lanes but stays within the first segment, since the next one's
  // ground begins at z = 57.
  for (auto _ : state) benchmark::DoNotOptimize(Physics::OverlapSphere({0, 1, 0}, 15.0f, Physics::kAllLayers, out));
  state.counters["found"] = static_cast<double>(out.size());
  Engine::ResetForTests();
}
BENCHMARK(BM_OverlapSphere15)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
