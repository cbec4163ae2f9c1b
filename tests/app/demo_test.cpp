// The demo scene through the offscreen driver: saves a PNG and checks that the
// picture is not blank, that every language label drew text inside its
// rectangle, and that Arabic runs right to left from its right edge.
#include <cmath>
#include <filesystem>
#include <set>

#include "app/demo.h"
#include "platform/object/game_object.h"
#include "platform/render/render_fixture.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

using namespace zv;
using zvtest::Pixels;

namespace {

struct Box {
  int minX = 1 << 30, maxX = -1, count = 0;
};

// Text in the demo is white (with a dark outline on the HUD) over the blue panel.
bool IsTextPixel(const uint8_t* px) { return px[0] > 200 && px[1] > 200 && px[2] > 200; }

// A label's rectangle in image pixels (row 0 at the top).
struct PixelRect {
  int x0, y0, x1, y1;
};
PixelRect ToPixels(const Label& l, const Pixels& p) {
  Rect r;
  l.gameObject()->GetComponent<RectTransform>()->WorldRect(r);
  UIFrame f;
  ComputeUIFrame(l.gameObject(), f);
  float s = f.canvas->scaleFactor();
  return {static_cast<int>(r.min.x * s), p.height - static_cast<int>(r.max.y * s), static_cast<int>(r.max.x * s),
          p.height - static_cast<int>(r.min.y * s)};
}

Box TextIn(const Pixels& p, PixelRect r) {
  Box b;
  for (int y = std::max(0, r.y0); y < std::min(p.height, r.y1); ++y)
    for (int x = std::max(0, r.x0); x < std::min(p.width, r.x1); ++x)
      if (IsTextPixel(p.at(x, y))) {
        ++b.count;
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
      }
  return b;
}

}  // namespace

class Demo : public zvtest::RenderTest {};

TEST_F(Demo, ScreenshotShowsEveryLanguageAndArabicFromTheRight) {
  DemoScene scene;
  BuildDemoScene(scene);
  Frames(30);
  Pixels p;
  ASSERT_TRUE(Renderer::Get().ReadPixels(p.width, p.height, p.rgba));
  ASSERT_EQ(p.width, 540);
  ASSERT_EQ(p.height, 960);
  const std::string path = (std::filesystem::temp_directory_path() / "zorvane_demo_test.png").string();
  ASSERT_TRUE(Renderer::WritePng(path, p.width, p.height, p.rgba));
  std::printf("demo screenshot: %s\n", path.c_str());

  // Not blank: many colours, and both dark and light areas.
  std::set<uint32_t> colours;
  int dark = 0, light = 0;
  for (int y = 0; y < p.height; y += 3)
    for (int x = 0; x < p.width; x += 3) {
      const uint8_t* px = p.at(x, y);
      colours.insert((px[0] >> 3) << 10 | (px[1] >> 3) << 5 | (px[2] >> 3));
      float l = 0.3f * px[0] + 0.59f * px[1] + 0.11f * px[2];
      dark += l < 90;
      light += l > 200;
    }
  EXPECT_GT(colours.size(), 200u);
  EXPECT_GT(dark, 1000);
  EXPECT_GT(light, 1000);

  ASSERT_EQ(scene.languageLabels.size(), 11u);
  for (const Ref<Label>& ref : scene.languageLabels) {
    const Label& l = *ref;
    Box b = TextIn(p, ToPixels(l, p));
    EXPECT_GT(b.count, 40) << l.text << " drew no text in its rectangle";
    EXPECT_TRUE(TextRenderer::Get().CoversAllGlyphs(l.text, l.Style(1, 0))) << l.text << " has an empty box";
  }
  // Latin starts at the left edge, Arabic at the right edge.
  PixelRect en = ToPixels(*scene.languageLabels[0], p);
  Box enText = TextIn(p, en);
  EXPECT_LE(enText.minX - en.x0, 4);
  PixelRect ar = ToPixels(*scene.arabicLabel, p);
  Box arText = TextIn(p, ar);
  EXPECT_LE(ar.x1 - arText.maxX, 5) << "Arabic ends flush with the right edge";
  EXPECT_GT(arText.minX - ar.x0, (ar.x1 - ar.x0) / 2) << "and leaves the left side empty";
  // The first letter is the rightmost one: coloured on its own, it lands right of the rest.
  TextStyle style = scene.arabicLabel->Style(1, 0);
  TextImage im;
  ASSERT_TRUE(TextRenderer::Get().Render("<color=#FF0000>ع</color>ربى", style, im));
  double redX = 0, otherX = 0;
  int reds = 0, others = 0;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      const uint8_t* px = &im.rgba[static_cast<size_t>((y * im.width + x) * 4)];
      if (px[3] < 128) continue;
      bool red = px[0] > 180 && px[1] < 80;
      (red ? redX : otherX) += x;
      ++(red ? reds : others);
    }
  ASSERT_GT(reds, 10);
  ASSERT_GT(others, 10);
  EXPECT_GT(redX / reds, otherX / others + im.width * 0.2);
  // The HUD score changes as the demo runs and its label follows.
  EXPECT_NE(scene.scoreLabel->text, "0012480");
}

TEST_F(Demo, ButtonAndSliderAnswerPointers) {
  DemoScene scene;
  BuildDemoScene(scene);
  Frames(2);
  Rect r;
  UIFrame f;
  ASSERT_TRUE(ComputeUIFrame(scene.button->gameObject(), f));
  float s = f.canvas->scaleFactor();
  r = f.world();
  Vec2 centre = r.center() * s;
  Input::PushPointerDown(centre);
  Frames(1);
  Input::PushPointerUp(centre);
  Frames(1);
  EXPECT_EQ(scene.buttonClicks, 1);
  ASSERT_TRUE(ComputeUIFrame(scene.slider->gameObject(), f));
  r = f.world();
  Vec2 left{(r.min.x + 2) * s, r.center().y * s};
  float bendBefore = RenderSettings::curvedWorld.xBend;
  Input::PushPointerDown(left);
  Input::PushPointerUp(left);
  Frames(1);
  EXPECT_LT(scene.slider->value, 0.05f);
  EXPECT_NE(RenderSettings::curvedWorld.xBend, bendBefore);
}
