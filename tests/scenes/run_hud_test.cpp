// The run screen's corner counters read in every language and window shape:
// the score's digits, its multiplier badge, the coin icon and the coin count,
// and the pause button are drawn apart, each inside the window, during a run
// and under the pause dialog. Measured on the ink the labels draw, with long
// values (seven digits, a two-digit multiplier, four-digit coins), in a portrait
// and a landscape window, booted as the program boots; a screenshot of each
// Arabic case is kept for the eye.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui_probe.h"
#include "platform/ui/graphic.h"
#include "state/modules.h"

namespace {

constexpr int kEnglish = 0, kArabic = 6;

struct Shape {
  int w, h;
  const char* name;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name << " " << s.w << "x" << s.h; }

class RunHudTest : public zvtest::WindowedBootTest, public ::testing::WithParamInterface<Shape> {
 protected:
  zv::Vec2 WindowSize() const override { return {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)}; }
  void SetUp() override {
    WindowedBootTest::SetUp();
    if (!IsSkipped()) SkipGuide();
  }

  struct Part {
    std::string what;
    zv::Rect rect;  // screen pixels
  };
  zv::Label* ShownLabel(const char* name) {
    zv::GameObject* g = zvtest::FindShown(name, zvtest::FindShown("ContainUIPlay"));
    EXPECT_NE(g, nullptr) << name << " is not shown";
    return g ? g->GetComponent<zv::Label>() : nullptr;
  }
  zv::Rect Widget(const char* name, zv::GameObject* under = nullptr) {
    zv::GameObject* g = zvtest::FindShown(name, under ? under : zvtest::FindShown("ContainUIPlay"));
    EXPECT_NE(g, nullptr) << name << " is not shown";
    return zvtest::ScreenRect(g);
  }
  std::vector<Part> Parts() {
    std::vector<Part> parts;
    if (zv::Label* score = ShownLabel("TextScorePlay")) parts.push_back({"score digits", zvtest::InkRect(*score)});
    parts.push_back({"multiplier badge", Widget("BadgeXPoint")});
    parts.push_back({"coin icon", Widget("Icon", zvtest::FindShown("PanelCoinPlay"))});
    if (zv::Label* coins = ShownLabel("TextCoinPlay")) parts.push_back({"coin count", zvtest::InkRect(*coins)});
    parts.push_back({"pause button", Widget("ButtonPause")});
    return parts;
  }
  static std::string Describe(const Part& p) {
    return p.what + " x " + std::to_string(p.rect.min.x) + ".." + std::to_string(p.rect.max.x) + " y " +
           std::to_string(p.rect.min.y) + ".." + std::to_string(p.rect.max.y);
  }
  void ExpectApartAndInside() {
    const std::vector<Part> parts = Parts();
    for (size_t i = 0; i < parts.size(); ++i) {
      const zv::Rect& r = parts[i].rect;
      EXPECT_GT(r.size().x, 0) << parts[i].what << " draws nothing";
      EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= GetParam().w && r.max.y <= GetParam().h)
          << Describe(parts[i]) << " leaves the window";
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(zvtest::Overlap(r, parts[j].rect)) << Describe(parts[i]) << " overlaps " << Describe(parts[j]);
    }
  }
};

TEST_P(RunHudTest, ScoreBadgeAndCoinsNeverOverlap) {
  for (int lang : {kEnglish, kArabic}) {
    const std::string language = lang == kArabic ? "arabic" : "english";
    SCOPED_TRACE(language);
    Relaunch();
    ChooseLanguage(lang);
    Play();
    Wait(2.0);  // the runner's intro
    // Long values, written as the run writes them.
    Modules::scorePlayer = 9876543;
    Modules::xPointPlayer = 30;
    if (zv::Label* badge = ShownLabel("TextXPointPlay")) badge->text = "x30";
    Modules::coinPlayer = 8888;
    if (zv::Label* coins = ShownLabel("TextCoinPlay")) coins->text = "8888";
    Wait(0.3);  // the next score update
    if (zv::Label* score = ShownLabel("TextScorePlay")) {
      EXPECT_GE(score->text.size(), 7u) << score->text;
    }
    {
      SCOPED_TRACE("running");
      ExpectApartAndInside();
      if (lang == kArabic) zvtest::SaveShot(host, "hud_arabic_run_" + std::string(GetParam().name));
    }
    Click("ButtonPause");
    Wait(0.6);
    ASSERT_NE(zvtest::FindShown("MesPauseGame"), nullptr);
    {
      SCOPED_TRACE("paused");
      ExpectApartAndInside();
      if (lang == kArabic) zvtest::SaveShot(host, "hud_arabic_pause_" + std::string(GetParam().name));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RunHudTest,
                         ::testing::Values(Shape{540, 960, "portrait"}, Shape{960, 540, "landscape"}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
