// The game host's script input on every window shape: reference pixels of the
// 480 x 800 area land where the UI canvas draws that area (fitted and centred),
// so a scripted tap reaches the button drawn there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_host.h"
#include "common/game_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "platform/core/screen.h"

namespace {

// One window size in pixels, with the scale at which the 480 x 800 area just fits into it: the
// smaller of w / 480 and h / 800. For 1280 x 720 that is min(2.67, 0.9) = 0.9.
struct Shape {
  int w, h;
  float scale;
};
// Both limits occur: width decides the scale at 540 x 960 and 1080 x 2340, height at the landscape
// sizes and 768 x 1024.
const Shape kShapes[] = {{480, 800, 1},   {540, 960, 1.125f},  {1080, 2340, 2.25f}, {1280, 720, 0.9f},
                         {1920, 1080, 1.35f}, {768, 1024, 1.28f}, {1000, 800, 1}};

class GameHostInputTest : public zvtest::GameTest {
 protected:
  // The screen size is static and the tests overwrite it, so it goes back to 540 x 960 before a
  // later test in the same process can see the last shape.
  void TearDown() override {
    zv::Screen::width = 540;
    zv::Screen::height = 960;
    GameTest::TearDown();
  }
};

TEST_F(GameHostInputTest, ReferencePointsLandOnTheFittedArea) {
  for (const Shape& s : kShapes) {
    zv::Screen::width = s.w;
    zv::Screen::height = s.h;
    const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h);
    const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
    zv::Vec2 centre = GameHost::ToScreen({240, 400});
    EXPECT_NEAR(centre.x, w / 2, 0.01f) << what;
    EXPECT_NEAR(centre.y, h / 2, 0.01f) << what;
    // The distance between opposite corners gives the scale free of the centring offset. At 1280 x
    // 720 the area is 432 x 720 pixels, from x 424 to 856.
    zv::Vec2 low = GameHost::ToScreen({0, 0}), high = GameHost::ToScreen({480, 800});
    EXPECT_NEAR(high.x - low.x, 480 * s.scale, 0.01f) << what << " the area's width";
    EXPECT_NEAR(high.y - low.y, 800 * s.scale, 0.01f) << what << " the area's height";
    EXPECT_TRUE(low.x >= -0.01f && low.y >= -0.01f && high.x <= w + 0.01f && high.y <= h + 0.01f)
        << what << " the area lies in the window";
  }
}

TEST_F(GameHostInputTest, ScriptedTapsReachTheButtonsDrawnThere) {
  zv::GameObject* root = Create("Canvas");
  root->AddComponent<zv::Canvas>();
  std::vector<std::string> log;
  auto button = [&](const char* name, zv::Vec2 anchor, zv::Vec2 position) {
    zv::GameObject* g = Create(name, &root->transform);
    g->AddComponent<zv::RectTransform>()->Place(anchor, position, {100, 80});
    g->AddComponent<zv::Image>();
    std::string n = name;
    g->AddComponent<zv::Button>()->AddListener([&log, n] { log.push_back(n); });
  };
  button("Centre", {0.5f, 0.5f}, {0, 0});  // at reference (240, 400)
  button("Low", {0.5f, 0.5f}, {0, -188});  // at reference (240, 212)
  button("High", {0.5f, 0.5f}, {0, 300});       // at reference (240, 700)
  GameHost host;
  struct Tap {
    zv::Vec2 at;
    // Empty when the tap must be accepted but press nothing: (100, 500) lies left of the buttons,
    // which are 100 wide around x 240.
    std::vector<std::string> pressed;
  } taps[] = {{{240, 400}, {"Centre"}}, {{240, 212}, {"Low"}}, {{240, 700}, {"High"}}, {{100, 500}, {}}};
  for (const Shape& s : kShapes) {
    zv::Screen::width = s.w;
    zv::Screen::height = s.h;
    for (const Tap& t : taps) {
      log.clear();
      EXPECT_EQ(host.Tap(t.at.x, t.at.y), "");
      EXPECT_EQ(log, t.pressed) << s.w << "x" << s.h << " tap at " << t.at.x << "," << t.at.y;
    }
  }
  // The window is still 1000 x 800, where x 481 would fall on pixel 741, well inside it. The
  // refusal must therefore come from the 480 wide area, not from the window's edge.
  EXPECT_NE(host.Tap(481, 10), "") << "outside the reference area";
}

}  // namespace
