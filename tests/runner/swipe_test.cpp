// The gesture recogniser and the desktop keys.
#include "runner_scene.h"

#include <SDL2/SDL.h>

#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "platform/window/window.h"
#include "runner/swipe_recogniser.h"

using zv::Vec2;

class SwipeTest : public RunnerTest {
 protected:
  SwipeRecogniser* swipe = nullptr;
  void SetUp() override {
    RunnerTest::SetUp();
    zv::Device::screenWidth = 960;  // twice the reference width: 10 ref px = 20 px
    zv::Device::screenHeight = 1600;
    swipe = Create("Page")->AddComponent<SwipeRecogniser>();
    swipe->readPointerEvents = false;
  }
  void TearDown() override {
    zv::Time::timeScale = 1;
    zv::Device::ResetForTests();
    RunnerTest::TearDown();
  }
  void Down(Vec2 p) {
    swipe->pointer = p;
    swipe->InputButtonDown();
  }
  void Move(Vec2 p) {
    swipe->pointer = p;
    swipe->InputButtonStay();
  }
};

TEST_F(SwipeTest, DoubleTap) {
  struct Case {
    const char* what;
    float gap;       // seconds between the taps
    float distance;  // screen pixels
    bool board;
  } cases[] = {{"close and quick", 0.1f, 19.0f, true},
               {"too far", 0.1f, 21.0f, false},
               {"too slow", 0.3f, 5.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Modules::useSkis = false;
    Modules::totalSkis = 5;
    Run(1.0);
    Down(Vec2(100, 100));
    swipe->InputButtonUp();
    Run(c.gap);
    Down(Vec2(100 + c.distance, 100));
    swipe->InputButtonUp();
    EXPECT_EQ(Modules::useSkis, c.board);
    EXPECT_EQ(Modules::totalSkis, c.board ? 4 : 5);
    hero->RemoveSkisItem(true);
  }
  // A third quick tap is a new first tap.
  Run(1.0);
  Modules::totalSkis = 5;
  Down(Vec2(100, 100));
  Down(Vec2(100, 100));
  EXPECT_EQ(swipe->oldTap, Vec2(-1000, -1000));
  Down(Vec2(100, 100));
  EXPECT_EQ(swipe->oldTap, Vec2(100, 100));
  EXPECT_EQ(Modules::totalSkis, 4);
}

TEST_F(SwipeTest, FirstTapsResetIsNotCancelled) {
  Down(Vec2(100, 100));
  swipe->InputButtonUp();
  Run(0.15);
  Down(Vec2(600, 600));
  swipe->InputButtonUp();
  Run(0.15);  // 0.3 s after the first tap, 0.15 s after the second
  Down(Vec2(605, 600));
  EXPECT_FALSE(Modules::useSkis);
}

TEST_F(SwipeTest, SwipeDirections) {
  struct Case {
    const char* what;
    Vec2 delta;
    int lane;
    bool jump, roll;
  } cases[] = {{"right", {120, 10}, 1, false, false},
               {"left", {-120, 10}, -1, false, false},
               {"diagonal tie goes vertical", {150, 150}, 0, true, false},
               {"down", {5, -170}, 0, false, true},
               {"below the threshold", {99, 99}, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hero->ReStart();
    Run(1.0);
    Down(Vec2(300, 300));
    Move(Vec2(300, 300) + c.delta);
    EXPECT_EQ(hero->numberLaneNew, c.lane);
    EXPECT_EQ(hero->mesStartJump, c.jump);
    EXPECT_EQ(hero->isDown, c.roll);
    swipe->InputButtonUp();
    Run(3.0);
  }
}

// A reference pixel is as long as the UI canvas makes it, the same along both axes:
// on every window shape a swipe needs the same travel left, right, up or down.
TEST_F(SwipeTest, ThresholdsFollowTheCanvasOnEveryWindowShape) {
  struct Case {
    int w, h;
    float threshold;  // 50 reference pixels in screen pixels
  } cases[] = {{480, 800, 50}, {540, 960, 56.25f}, {1080, 2340, 112.5f}, {1280, 720, 45}, {1920, 1080, 67.5f},
               {768, 1024, 64}};
  const struct Way {
    Vec2 unit;
    int lane;
    bool jump, roll;
  } ways[] = {{{1, 0}, 1, false, false}, {{-1, 0}, -1, false, false}, {{0, 1}, 0, true, false},
              {{0, -1}, 0, false, true}};
  for (const Case& c : cases) {
    zv::Device::screenWidth = c.w;
    zv::Device::screenHeight = c.h;
    for (const Way& way : ways) {
      for (bool beyond : {false, true}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (beyond ? " beyond" : " short of") +
                     " the threshold along " + std::to_string(way.unit.x) + "," + std::to_string(way.unit.y));
        hero->ReStart();
        Run(1.0);
        Down(Vec2(600, 600));
        Move(Vec2(600, 600) + way.unit * (c.threshold + (beyond ? 2.0f : -2.0f)));
        EXPECT_EQ(hero->numberLaneNew, beyond ? way.lane : 0);
        EXPECT_EQ(hero->mesStartJump, beyond && way.jump);
        EXPECT_EQ(hero->isDown, beyond && way.roll);
        swipe->InputButtonUp();
        Run(3.0);
      }
    }
    // A double tap's reach is ten reference pixels on this window too.
    Run(1.0);
    Modules::useSkis = false;
    Modules::totalSkis = 5;
    Down(Vec2(100, 100));
    swipe->InputButtonUp();
    Down(Vec2(100 + c.threshold / 5 - 0.5f, 100));
    swipe->InputButtonUp();
    EXPECT_TRUE(Modules::useSkis) << c.w << "x" << c.h;
    hero->RemoveSkisItem(true);
  }
}

TEST_F(SwipeTest, SlowDragDecidedWhenTheThresholdIsCrossed) {
  Down(Vec2(300, 300));
  Move(Vec2(380, 300));  // right, below 100 px
  Move(Vec2(380, 405));  // up beyond 100 px while |dx| < |dy|
  EXPECT_TRUE(hero->mesStartJump);
  EXPECT_EQ(hero->numberLaneNew, 0);
  Move(Vec2(600, 405));  // the touch has spent its command
  EXPECT_EQ(hero->numberLaneNew, 0);
}

TEST_F(SwipeTest, NothingRecognisedWhilePaused) {
  swipe->readPointerEvents = true;
  zv::Input::EnsureSystem();
  zv::Input::PushPointerDown(Vec2(300, 300));
  Frames(1);
  zv::Time::timeScale = 0;
  zv::Input::PushPointerMove(Vec2(500, 300));
  Frames(3);
  EXPECT_EQ(hero->numberLaneNew, 0);
  zv::Time::timeScale = 1;
  zv::Input::PushPointerMove(Vec2(700, 300));
  Frames(3);
  EXPECT_EQ(hero->numberLaneNew, 0);  // a new touch is needed
  zv::Input::PushPointerUp(Vec2(700, 300));
  Frames(1);
}

TEST_F(SwipeTest, KeysSendSwipesAndDoublePressCallsTheBoard) {
  zv::Input::EnsureSystem();
  zv::Input::PressKey(zv::Key::Right);
  Frames(2);
  EXPECT_EQ(hero->numberLaneNew, 1);
  zv::Input::PressKey(zv::Key::A);  // during the lane change: queued like a swipe
  Frames(2);
  EXPECT_EQ(hero->addMoreMove, 1);
  Run(3.0);
  zv::Input::PressKey(zv::Key::Space);
  Frames(3);
  zv::Input::PressKey(zv::Key::Space);
  Frames(3);
  EXPECT_TRUE(Modules::useSkis);
  hero->RemoveSkisItem(true);
  Run(1.0);
  zv::Input::PushPadButton(zv::PadButton::DPadLeft, true);
  Frames(1);
  zv::Input::PushPadButton(zv::PadButton::DPadLeft, false);
  Frames(1);
  EXPECT_EQ(hero->numberLaneNew, 0);
}

// A mouse drag through the window as SDL delivers it: the press comes with its
// own place, and the drag goes from there, whatever mouse position SDL last saw
// (here beyond where the drag ends). A drag pressed where no move went before
// must not be measured from the last move: it would go the wrong way.
TEST_F(SwipeTest, MouseDragGoesFromWhereItWasPressed) {
  zv::Window window;
  if (!window.Open(960, 1600, "swipe", true)) GTEST_SKIP() << "no offscreen GL";
  swipe->readPointerEvents = true;
  zv::Input::EnsureSystem();
  SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
  ASSERT_NE(sdlWindow, nullptr);
  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(sdlWindow);
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(sdlWindow);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  };
  struct Case {
    const char* what;
    int lastSeenX, pressX, dragX;  // window pixels, 100 px being the threshold here
    int lane;
  } cases[] = {{"left, the last move far left", 40, 600, -160, -1},
               {"right, the last move far right", 900, 300, 160, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hero->ReStart();
    Run(1.0);
    SDL_WarpMouseInWindow(sdlWindow, c.lastSeenX, 800);  // where SDL last saw the mouse
    window.PollEvents();
    Frames(1);
    mouse(SDL_MOUSEBUTTONDOWN, c.pressX, 800);
    for (int i = 1; i <= 4; ++i) mouse(SDL_MOUSEMOTION, c.pressX + c.dragX * i / 4, 800);
    mouse(SDL_MOUSEBUTTONUP, c.pressX + c.dragX, 800);
    window.PollEvents();
    Frames(1);
    EXPECT_EQ(hero->numberLaneNew, c.lane);
    Run(3.0);
  }
  window.Close();
}
