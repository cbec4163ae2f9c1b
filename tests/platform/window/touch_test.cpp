// Touch through the window: SDL's finger events become pointer events whose ids
// do not depend on how the platform numbers its fingers.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "common/fixture.h"
#include "platform/input/input.h"
#include "platform/window/window.h"

using namespace zv;

namespace {

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

class TouchTest : public zvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!window.Open(400, 800, "touch", true)) GTEST_SKIP() << "no offscreen GL";
    Input::EnsureSystem();
  }
  void TearDown() override {
    window.Close();
    EngineTest::TearDown();
  }
  // One frame's pointer events as (id, phase) after the window read SDL's queue.
  std::vector<std::pair<int, PointerPhase>> Frame() {
    window.PollEvents();
    Frames(1);
    std::vector<std::pair<int, PointerPhase>> got;
    for (const PointerEvent& p : Input::pointerEvents()) got.emplace_back(p.id, p.phase);
    return got;
  }
  Window window;
};

}  // namespace

// Browsers number touches from wherever they like (here 7, then 12): the first
// finger down must still be the primary touch (id 1), which the swipes follow.
TEST_F(TouchTest, FingersGetTheLowestFreeIdFromOne) {
  using P = PointerPhase;
  PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 12, 0.2f, 0.2f);
  EXPECT_EQ(Frame(), (std::vector<std::pair<int, P>>{{1, P::Down}, {2, P::Down}}));
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_NEAR(Input::pointerPosition().x, 200.0f, 1.0f);
  EXPECT_NEAR(Input::pointerPosition().y, 400.0f, 1.0f);  // y grows upwards

  PushFinger(SDL_FINGERMOTION, 7, 0.1f, 0.5f);
  PushFinger(SDL_FINGERUP, 7, 0.1f, 0.5f);
  PushFinger(SDL_FINGERMOTION, 99, 0.3f, 0.3f);  // a finger never seen down is dropped
  EXPECT_EQ(Frame(), (std::vector<std::pair<int, P>>{{1, P::Move}, {1, P::Up}}));
  EXPECT_FALSE(Input::pointerHeld());

  // Slot 1 is free again: the next finger down takes it while 12 keeps 2.
  PushFinger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  PushFinger(SDL_FINGERUP, 12, 0.2f, 0.2f);
  PushFinger(SDL_FINGERUP, 3, 0.5f, 0.5f);
  EXPECT_EQ(Frame(), (std::vector<std::pair<int, P>>{{1, P::Down}, {2, P::Up}, {1, P::Up}}));
}
