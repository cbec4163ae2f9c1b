// The first-run guide's arrow as a player sees it: a fresh profile's first run,
// booted like the program and drawn through the offscreen driver; after each
// taught move the arrow's tip is found in the pixels and must point the way the
// next move goes (left, right, up, down).
#include <cmath>

#include "common/boot_fixture.h"
#include "platform/object/game_object.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/window/window.h"
#include "state/modules.h"

namespace {

class GuideArrowTest : public zvtest::GameBootTest {
 protected:
  // One window for the test program, the size the fixture gives the screen.
  static zv::Window& SharedWindow() {
    static zv::Window* w = [] {
      auto* win = new zv::Window();
      win->Open(480, 800, "guide", true);
      return win;
    }();
    return *w;
  }
  void SetUp() override {
    if (!SharedWindow().isOpen()) GTEST_SKIP() << "no GL through the offscreen driver";
    GameBootTest::SetUp();
    zv::Renderer::Get().EnsureSystem();
  }

  zv::GameObject* Arrow() const { return Modules::GetChildGameObject(Modules::panelGameGuide.get(), "ArrowGuide"); }

  // Draws a frame and finds the arrow's tip: the white pixel farthest from the
  // centre of its disc. Returns the unit direction from the centre (y up).
  zv::Vec2 DrawnArrowDirection() {
    host.Frames(1);
    zv::UIFrame f;
    if (!zv::ComputeUIFrame(Arrow(), f)) return {};
    float scale = f.canvas->scaleFactor();
    zv::Vec2 centre = f.world().center() * scale;  // its pivot, which its own turn leaves in place
    float radius = f.world().size().x * 0.5f * scale * 0.95f;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!zv::Renderer::Get().ReadPixels(w, h, rgba)) return {};
    zv::Vec2 tip = centre;
    float farthest = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        zv::Vec2 p{static_cast<float>(x), static_cast<float>(h - 1 - y)};
        float d = (p - centre).Length();
        const uint8_t* px = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        if (d > radius || px[0] < 220 || px[1] < 220 || px[2] < 220 || d <= farthest) continue;
        farthest = d;
        tip = p;
      }
    if (farthest < radius * 0.5f) return {};
    return (tip - centre) / farthest;
  }
};

TEST_F(GuideArrowTest, TheArrowPointsTheWayOfEachTaughtMove) {
  ASSERT_EQ(Modules::gameGuide, "YES");
  Play();
  ASSERT_TRUE(Modules::panelGameGuide && Modules::panelGameGuide->activeInHierarchy());
  struct Step {
    const char* swipe;  // the move taught before this step ("" for the first)
    int stepGuide;
    zv::Vec2 points;
  } steps[] = {{"", 0, {-1, 0}}, {"left", 1, {1, 0}}, {"right", 2, {0, 1}}, {"up", 3, {0, -1}}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string("after swipe ") + s.swipe);
    if (*s.swipe) {
      ASSERT_TRUE(host.Swipe(s.swipe).empty());
      Wait(0.8);
    }
    ASSERT_EQ(Modules::stepGuide, s.stepGuide);
    ASSERT_TRUE(Arrow()->activeInHierarchy());
    zv::Vec2 d = DrawnArrowDirection();
    EXPECT_GT(d.x * s.points.x + d.y * s.points.y, 0.95f) << "tip towards (" << d.x << ", " << d.y << ")";
  }
  // The roll ends the guide and takes the arrow away.
  ASSERT_TRUE(host.Swipe("down").empty());
  Wait(0.3);
  EXPECT_EQ(Modules::gameGuide, "NO");
  EXPECT_FALSE(Arrow()->activeInHierarchy());
}

}  // namespace
