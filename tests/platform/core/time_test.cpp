/*
 * Checks the engine's clocks, calls delayed by name, coroutines, the random generator and
 * rounding. Counter counts the calls the engine makes by name, and Waiter logs the point each
 * coroutine has reached; both advance only when a test runs frames. The time scale is a static
 * value, so changing it affects everything that follows in the same test. The random and rounding
 * tests use no engine.
 */
#include <climits>
#include <string>
#include <vector>

#include "common/fixture.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/object/engine.h"

using namespace zv;

namespace {

class Counter : public ComponentT<Counter> {
 public:
  int ticks = 0, pings = 0;
  std::vector<float> times;
  Counter() {
    // Ties the string to the member function; Invoke takes only the name, so a method called that
    // way is registered here.
    Method("Tick", &Counter::Tick);
    Method("Ping", &Counter::Ping);
  }
  void Tick() {
    ++ticks;
    times.push_back(Time::time);
  }
  void Ping() { ++pings; }
};

class TimeTest : public zvtest::EngineTest {
 protected:
  // Makes a new object and counter on each call, so callers keep the pointer.
  Counter* counter() { return Create("c")->AddComponent<Counter>(); }
};

TEST_F(TimeTest, DelayedCallsByName) {
  struct Case {
    const char* what;
    void (*schedule)(Counter*);
    double runFor;
    int expectedTicks;
  };
  const Case cases[] = {
      {"one call", [](Counter* c) { c->Invoke("Tick", 0.5f); }, 1.0, 1},
      {"not yet due", [](Counter* c) { c->Invoke("Tick", 0.5f); }, 0.4, 0},
      {"same name twice is two calls", [](Counter* c) { c->Invoke("Tick", 0.2f); c->Invoke("Tick", 0.3f); }, 1.0, 2},
      {"cancel by name removes all of that name",
       [](Counter* c) { c->Invoke("Tick", 0.2f); c->Invoke("Tick", 0.3f); c->Invoke("Ping", 0.1f); c->CancelInvoke("Tick"); },
       1.0, 0},
      {"cancel all", [](Counter* c) { c->Invoke("Tick", 0.2f); c->InvokeRepeating("Tick", 0.1f, 0.1f); c->CancelInvoke(); }, 1.0, 0},
      {"repeating", [](Counter* c) { c->InvokeRepeating("Tick", 0.1f, 0.25f); }, 1.0, 4},  // 0.1 0.35 0.6 0.85
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the clock and any pending calls of the previous case. It has to come before
    // counter(), which creates the object in the fresh engine.
    Engine::ResetForTests();
    Counter* k = counter();
    c.schedule(k);
    Run(c.runFor);
    // In the repeating case the fifth call would fall at 1.1 s, just outside the run.
    EXPECT_EQ(k->ticks, c.expectedTicks);
  }
}

TEST_F(TimeTest, IsInvokingAndSkippedWhenComponentGone) {
  Counter* k = counter();
  k->Invoke("Tick", 0.5f);
  EXPECT_TRUE(k->IsInvoking("Tick"));
  EXPECT_FALSE(k->IsInvoking("Ping"));
  engine().Destroy(k->gameObject());
  Run(1.0);  // the call comes due after its component has gone: nothing happens
  // The call is removed from the queue, not merely skipped.
  EXPECT_EQ(engine().pendingCallCount(), 0u);
}

TEST_F(TimeTest, TimeScaleZeroFreezesScaledThings) {
  Counter* k = counter();
  k->Invoke("Tick", 0.5f);
  Time::timeScale = 0;
  Run(2.0);
  EXPECT_EQ(k->ticks, 0);
  EXPECT_FLOAT_EQ(Time::time, 0.0f);
  EXPECT_NEAR(Time::unscaledTime, 2.0f, 1e-4);
  EXPECT_EQ(Time::fixedStepCount, 0);
  Time::timeScale = 1;
  // The 2 s spent frozen do not count towards the 0.5 s delay, so the call needs this further run.
  Run(0.6);
  EXPECT_EQ(k->ticks, 1);
}

TEST_F(TimeTest, FixedStepsFromAccumulator) {
  // 0.1667 / 0.02 is 8.33, so a third of a step stays in the accumulator.
  Frames(10, 1.0 / 60.0);  // 1/6 s -> 8 steps of 0.02
  EXPECT_EQ(Time::fixedStepCount, 8);
  Time::timeScale = 0.5f;
  // The remainder carries over: 0.1667 + 0.1 = 0.2667 s in all, or 13.33 steps, so 13 have run.
  Frames(12, 1.0 / 60.0);  // 0.1 s scaled -> 5 more
  EXPECT_EQ(Time::fixedStepCount, 13);
}

// ---------------------------------------------------------------- routines

class Waiter : public ComponentT<Waiter> {
 public:
  std::vector<std::string> log;
  bool flag = false;
  Routine Seconds() {
    log.push_back("begin");
    co_await WaitSeconds(0.5f);
    log.push_back("seconds");
  }
  Routine Realtime() {
    co_await WaitRealtime(0.5f);
    log.push_back("realtime");
  }
  Routine Frame() {
    co_await NextFrame();
    log.push_back("frame");
    // Resumes in the same frame as the line above, after the updates, so one frame logs both
    // entries.
    co_await EndOfFrame();
    log.push_back("end");
  }
  Routine Fixed() {
    co_await NextFixedStep();
    log.push_back("fixed");
  }
  Routine Until() {
    // The condition reads the field through this each time it is tested, so setting the flag from
    // outside is enough to wake the routine.
    co_await WaitUntil([this] { return flag; });
    log.push_back("until");
  }
  Routine Forever() {
    for (;;) {
      // The wait gives control back to the engine; without it the loop would never return.
      co_await NextFrame();
      log.push_back("tick");
    }
  }
};

TEST_F(TimeTest, RoutineWaitKinds) {
  Waiter* w = Create("w")->AddComponent<Waiter>();
  w->StartCoroutine(w->Seconds());
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));  // runs to its first wait at once
  Run(0.45);
  EXPECT_EQ(w->log.size(), 1u);
  // Brings the total to 0.55 s, past the 0.5 s wait.
  Run(0.1);
  EXPECT_EQ(w->log.back(), "seconds");

  w->log.clear();
  Time::timeScale = 0;
  w->StartCoroutine(w->Realtime());
  w->StartCoroutine(w->Seconds());
  Run(0.6);  // realtime runs while paused; scaled seconds wait
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "realtime"}));
  // The paused Seconds routine starts counting again from here. The rest of the test runs well
  // under 0.5 s, so its entry stays out of the later logs; longer runs below would let it in.
  Time::timeScale = 1;

  w->log.clear();
  w->StartCoroutine(w->Frame());
  EXPECT_TRUE(w->log.empty() || w->log.back() == "seconds");
  w->log.clear();
  Frames(1);
  EXPECT_EQ(w->log, (std::vector<std::string>{"frame", "end"}));

  w->log.clear();
  w->StartCoroutine(w->Fixed());
  // The first tick must fall short of a fixed step and the second complete it. That depends on
  // what earlier frames left in the accumulator, so changing the run lengths above can upset it.
  engine().Tick(0.01);
  EXPECT_TRUE(w->log.empty());
  engine().Tick(0.01);
  EXPECT_EQ(w->log, (std::vector<std::string>{"fixed"}));

  w->log.clear();
  w->StartCoroutine(w->Until());
  Frames(3);
  EXPECT_TRUE(w->log.empty());
  w->flag = true;
  Frames(1);
  EXPECT_EQ(w->log, (std::vector<std::string>{"until"}));
}

TEST_F(TimeTest, RoutinesStopOnDeactivateAndDestroy) {
  for (bool destroy : {false, true}) {
    Engine::ResetForTests();
    GameObject* g = Create("w");
    Waiter* w = g->AddComponent<Waiter>();
    w->StartCoroutine(w->Forever());
    Frames(2);
    // Starting the routine logs nothing, as it waits first; each frame then adds one entry.
    EXPECT_EQ(w->log.size(), 2u);
    if (destroy) {
      engine().Destroy(g);
      Frames(1);
      // The component has gone by now, so only the engine's count is checked, not the log.
      EXPECT_EQ(engine().routineCount(), 0u);
    } else {
      g->SetActive(false);
      Frames(2);
      g->SetActive(true);
      Frames(2);
      EXPECT_EQ(w->log.size(), 2u);  // stopped, not paused
      EXPECT_EQ(engine().routineCount(), 0u);
    }
  }
}

// ---------------------------------------------------------------- random and rounding

TEST(RandomTest, RangesFollowTheGameRules) {
  Random::Seed(42);
  bool sawLo = false, sawTop = false;
  for (int i = 0; i < 20000; ++i) {
    int p = Random::Percent();
    ASSERT_GE(p, 0);
    ASSERT_LE(p, 99);
    int r = Random::Range(3, 6);
    ASSERT_GE(r, 3);
    ASSERT_LT(r, 6);  // upper bound excluded
    // The two flags show that both ends of the range, 3 and 5, really turn up, which the bounds
    // checks alone would not.
    sawLo |= r == 3;
    sawTop |= r == 5;
    float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawLo && sawTop);
  // An empty range returns its lower bound, although the upper one is normally excluded.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::Seed(9);
  int a = Random::Range(0, 1000);
  Random::Seed(9);
  EXPECT_EQ(Random::Range(0, 1000), a);
}

// A seed gives the same run in every build: the whole ranges are mapped from the
// engine's bits by our own code, not by the standard library's distribution
// (libstdc++ and libc++ map the same bits differently).
TEST(RandomTest, WholeRangesGiveTheSameNumbersOnEveryStandardLibrary) {
  struct Case {
    int lo, hi;
    std::vector<int> expected;  // the first draws after Seed(7)
  };
  // The expected numbers pin the mapping itself, so any change to it shows here. The last span is
  // 4294967295, too wide for an int, so the width cannot be computed in one.
  const Case cases[] = {
      {0, 3, {0, 0, 0, 0, 1, 0, 0, 1}},
      {-5, 5, {0, -5, 3, 1, -4, 3}},
      {INT_MIN, INT_MAX, {746995417, -314955593, -1099414385, 1045686523}},  // the widest span: no overflow
  };
  for (const Case& c : cases) {
    // Seeded afresh for each case, so the expected draws do not depend on the order of the cases.
    Random::Seed(7);
    std::vector<int> got;
    for (size_t i = 0; i < c.expected.size(); ++i) got.push_back(Random::Range(c.lo, c.hi));
    EXPECT_EQ(got, c.expected) << "Range(" << c.lo << ", " << c.hi << ")";
  }
}

TEST(RoundingTest, HalvesGoToEven) {
  struct Case {
    double in;
    int out;
  };
  // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The values 2.4999 and 2.5001
  // show that only exact halves are treated this way.
  for (Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{0.5, 0}, Case{1.5, 2}, Case{-0.5, 0}, Case{-1.5, -2},
                 Case{2.4999, 2}, Case{2.5001, 3}, Case{-2.6, -3}, Case{7.0, 7}}) {
    EXPECT_EQ(mathf::RoundToInt(c.in), c.out) << c.in;
  }
}

}  // namespace
