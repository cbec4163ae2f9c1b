// The loading scene's art: the tips turn over in the player's language, fading
// between them, and the scene shows the chosen character on the saved scenery.
#include <gtest/gtest.h>

#include <set>

#include "common/fixture.h"
#include "common/ui_probe.h"
#include "localisation/all_languages.h"
#include "platform/ui/graphic.h"
#include "runner/hero_controller.h"
#include "startup/loading_showcase.h"
#include "state/modules.h"
#include "track/world_distance.h"

namespace {

class LoadingTipsTest : public zvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Modules::ResetForTests();
    std::string error;
    ASSERT_TRUE(AllLanguages::loaded() || AllLanguages::Load(error)) << error;
  }
  void TearDown() override {
    Modules::ResetForTests();
    EngineTest::TearDown();
  }
};

TEST_F(LoadingTipsTest, TurnOverInThePlayersLanguageAndComeRound) {
  const auto& tips = AllLanguages::loadingTips;
  ASSERT_GE(tips.size(), 4u);
  Modules::indexLanguage = 2;  // French
  Modules::totalUseGame = 3;   // the fourth launch starts at the fourth tip
  zv::GameObject* g = Create("Tip");
  auto* label = g->AddComponent<zv::Label>();
  auto* turner = g->AddComponent<LoadingTips>();
  turner->label = label;
  Frames(1);
  EXPECT_EQ(turner->tip(), 3);
  EXPECT_EQ(label->text, tips[3][2]);
  Run(turner->secondsEach * 0.5);
  EXPECT_FLOAT_EQ(label->color.a, 1.0f) << "shown in full between the fades";
  Run(turner->secondsEach * 0.5 + 0.05);
  EXPECT_EQ(turner->tip(), 4);
  EXPECT_EQ(label->text, tips[4][2]);
  EXPECT_LT(label->color.a, 0.5f) << "a new tip fades in";
  // The player changes language: the next tip is in the new one.
  Modules::indexLanguage = 3;
  Run(turner->secondsEach);
  EXPECT_EQ(label->text, tips[5 % tips.size()][3]);
  // Round the list and back to the start.
  std::set<int> seen;
  for (size_t i = 0; i < tips.size(); ++i) {
    seen.insert(turner->tip());
    Run(turner->secondsEach);
  }
  EXPECT_EQ(seen.size(), tips.size());
}

struct Shape {
  int w, h;
  const char* name;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name << " " << s.w << "x" << s.h; }

class LoadingArtTest : public zvtest::WindowedBootTest, public ::testing::WithParamInterface<Shape> {
 protected:
  zv::Vec2 WindowSize() const override { return {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)}; }
};

TEST_P(LoadingArtTest, ShowsTheChosenCharacterTheSceneryAndATip) {
  FirstLaunchAskingConsent();  // the loading scene waits for the answer
  Wait(0.5);
  zv::GameObject* stage = zvtest::FindShown("Stage");
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(stage->transform.childCount(), 1u);
  const auto* hero = stage->transform.GetChild(0)->gameObject()->GetComponent<HeroController>();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->idHero, Modules::codeHeroUse);
  zv::GameObject* camera = zvtest::FindShown("LoadingCamera");
  ASSERT_NE(camera, nullptr);
  auto* distance = camera->GetComponent<WorldDistance>();
  ASSERT_NE(distance, nullptr);
  EXPECT_FALSE(distance->shownLook().empty());
  zv::GameObject* tip = zvtest::FindShown("Tip");
  ASSERT_NE(tip, nullptr);
  const std::string text = tip->GetComponent<zv::Label>()->text;
  bool isTip = false;
  for (const auto& row : AllLanguages::loadingTips) isTip |= text == row[static_cast<size_t>(Modules::indexLanguage)];
  EXPECT_TRUE(isTip) << text;
  // For the eye: the scene without the consent question over it.
  if (zv::GameObject* consent = zvtest::FindShown("AdsConsent")) consent->SetActive(false);
  zvtest::SaveShot(host, std::string("loading_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LoadingArtTest,
                         ::testing::Values(Shape{540, 960, "portrait"}, Shape{960, 540, "landscape"}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
