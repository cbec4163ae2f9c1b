// The consent dialog of a first launch is opaque: nothing of the loading screen
// behind it (the title, the progress bar and its numbers) shows through its
// panel. The frame is drawn with the loading screen behind and again with it
// taken away; inside the panel not a pixel may change. Portrait and landscape.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/ui_probe.h"
#include "platform/render/renderer.h"

namespace {

struct Shape {
  int w, h;
  const char* name;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name << " " << s.w << "x" << s.h; }

class ConsentDialogTest : public zvtest::WindowedBootTest, public ::testing::WithParamInterface<Shape> {
 protected:
  zv::Vec2 WindowSize() const override { return {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)}; }
  std::vector<uint8_t> Pixels() {
    host.Frames(1);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(zv::Renderer::Get().ReadPixels(w, h, rgba));
    return rgba;
  }
};

TEST_P(ConsentDialogTest, NothingBehindShowsThroughThePanel) {
  FirstLaunchAskingConsent();
  Wait(0.5);
  zv::GameObject* dialog = zvtest::FindShown("AdsConsent");
  ASSERT_NE(dialog, nullptr) << "the first launch asks";
  zv::GameObject* panel = zvtest::FindShown("Panel", dialog);
  ASSERT_NE(panel, nullptr);
  zvtest::SaveShot(host, std::string("consent_") + GetParam().name);
  const std::vector<uint8_t> with = Pixels();
  // Everything drawn before the dialog goes: the loading screen's title, bar, numbers.
  zv::Transform* ui = dialog->transform.parent();
  int hidden = 0;
  for (zv::Transform* t : ui->children()) {
    if (t->gameObject() == dialog || t->gameObject()->name == "Background") continue;
    if (t->gameObject()->activeSelf()) ++hidden;
    t->gameObject()->SetActive(false);
  }
  ASSERT_GE(hidden, 3) << "the title, the bar and its percentage were behind";
  const std::vector<uint8_t> without = Pixels();
  ASSERT_EQ(with.size(), without.size());
  // Inside the rounded corners.
  zv::Rect r = zvtest::ScreenRect(panel);
  const float inset = 20;
  const int w = window.width(), h = window.height();
  int changed = 0;
  for (int y = static_cast<int>(r.min.y + inset); y < static_cast<int>(r.max.y - inset); ++y)
    for (int x = static_cast<int>(r.min.x + inset); x < static_cast<int>(r.max.x - inset); ++x) {
      const size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      for (int c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>(with[i + c]) - static_cast<int>(without[i + c])) > 2) {
          ++changed;
          break;
        }
    }
  EXPECT_EQ(changed, 0) << "pixels of the panel that showed what lies behind it";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ConsentDialogTest,
                         ::testing::Values(Shape{540, 960, "portrait"}, Shape{960, 540, "landscape"}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
