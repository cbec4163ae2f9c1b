// The per-frame hook passes: which components they reach and in what order, as
// objects are switched on and off, enabled, destroyed and added mid-frame.
#include <string>
#include <vector>

#include "common/fixture.h"
#include "platform/object/engine.h"

using namespace zv;

namespace {

std::vector<std::string> gLog;

// Logs its updates; can switch another object (or component) on or off from
// its own update, as game code does.
class Logger : public ComponentT<Logger> {
 public:
  std::string tag;
  GameObject* activates = nullptr;
  GameObject* deactivates = nullptr;
  Logger* enables = nullptr;
  void Update() override {
    gLog.push_back(tag);
    if (activates) activates->SetActive(true);
    if (deactivates) deactivates->SetActive(false);
    if (enables) enables->SetEnabled(true);
    activates = deactivates = nullptr;
    enables = nullptr;
  }
  void FixedUpdate() override { gLog.push_back(tag + ":fixed"); }
  void LateUpdate() override { gLog.push_back(tag + ":late"); }
};

class HookPass : public zvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gLog.clear();
  }
  Logger* Make(const char* tag, bool active = true) {
    GameObject* g = Create(tag);
    Logger* l = g->AddComponent<Logger>();
    l->tag = tag;
    g->SetActive(active);
    return l;
  }
  // One frame's per-frame updates (fixed and late ones left out).
  std::vector<std::string> UpdatesOfOneFrame() {
    gLog.clear();
    Frames(1);
    std::vector<std::string> updates;
    for (const std::string& s : gLog)
      if (s.find(':') == std::string::npos) updates.push_back(s);
    return updates;
  }
};

TEST_F(HookPass, RegistrationOrderHoldsThroughPoolingAndMidFrameChanges) {
  using Updates = std::vector<std::string>;
  Logger* a = Make("a");
  Logger* b = Make("b", false);
  Logger* c = Make("c");
  Logger* d = Make("d", false);
  Frames(1);  // starts
  EXPECT_EQ(UpdatesOfOneFrame(), (Updates{"a", "c"})) << "inactive objects are skipped";

  // Re-activated pooled objects take their old places, not the end of the line.
  d->gameObject()->SetActive(true);
  b->gameObject()->SetActive(true);
  Frames(1);  // their starts
  EXPECT_EQ(UpdatesOfOneFrame(), (Updates{"a", "b", "c", "d"}));

  // Off and on again within one frame, before the pass: still in its place.
  b->gameObject()->SetActive(false);
  b->gameObject()->SetActive(true);
  EXPECT_EQ(UpdatesOfOneFrame(), (Updates{"a", "b", "c", "d"}));

  // Switched on by an earlier one during the pass: updates in this same pass.
  d->gameObject()->SetActive(false);
  a->activates = d->gameObject();
  EXPECT_EQ(UpdatesOfOneFrame(), (Updates{"a", "b", "c", "d"}));

  // Switched on by a later one: its place has passed, so it waits a frame.
  a->gameObject()->SetActive(false);
  c->activates = a->gameObject();
  EXPECT_EQ(UpdatesOfOneFrame(), (Updates{"b", "c", "d"}));
  EXPECT_EQ(UpdatesOfOneFrame(), (Updates{"a", "b", "c", "d"}));

  // Switched off by an earlier one: skipped at once.
  a->deactivates = c->gameObject();
  EXPECT_EQ(UpdatesOfOneFrame(), (Updates{"a", "b", "d"}));

  // A disabled component enabled by an earlier one also updates in this pass.
  c->gameObject()->SetActive(true);
  c->SetEnabled(false);
  a->enables = c;
  EXPECT_EQ(UpdatesOfOneFrame(), (Updates{"a", "b", "c", "d"}));

  // Destroyed: gone from the next frame on, the others keep their order.
  Engine::Get().Destroy(b->gameObject());
  Frames(1);
  EXPECT_EQ(UpdatesOfOneFrame(), (Updates{"a", "c", "d"}));
}

TEST_F(HookPass, EveryHookReachesTheSameComponents) {
  Make("a");
  Make("b", false);
  Logger* c = Make("c");
  c->SetEnabled(false);
  Frames(1);
  gLog.clear();
  Frames(3);  // three frames of 1/60 s hold at least one fixed step of 0.02 s
  int fixed = 0, updates = 0, late = 0;
  for (const std::string& s : gLog) {
    EXPECT_EQ(s[0], 'a') << "only the active, enabled component runs: " << s;
    fixed += s == "a:fixed";
    updates += s == "a";
    late += s == "a:late";
  }
  EXPECT_GE(fixed, 2);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(late, 3);
}

TEST_F(HookPass, ManyPooledObjectsTurnedOnAndOffKeepTheirOrder) {
  // A pool like the track's: objects come and go in a shuffled order, many times.
  std::vector<Logger*> pool;
  for (int i = 0; i < 40; ++i) pool.push_back(Make(std::to_string(100 + i).c_str(), false));
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 40; ++i) pool[static_cast<size_t>(i)]->gameObject()->SetActive((i * 7 + round * 3) % 5 < 2);
    Frames(1);  // starts of the newly shown
    std::vector<std::string> expected;
    for (Logger* l : pool)
      if (l->gameObject()->activeSelf()) expected.push_back(l->tag);
    EXPECT_EQ(UpdatesOfOneFrame(), expected) << "round " << round;
  }
}

}  // namespace
