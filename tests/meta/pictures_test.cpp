// Pictures of the characters and boards in the game as the program boots it,
// with an off-screen GL window: each cell of the characters page shows its own
// picture, drawn once and reused when the page opens again, after Home and after
// a run; the rankings page shows the character, exhausted right after a run. And
// the board worn on the runner's back in a run: shown exactly while not riding
// with hoverboards owned, in the look of the board in use.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/boot_fixture.h"
#include "meta/hero_pictures.h"
#include "meta/page_achievement.h"
#include "meta/page_hero.h"
#include "platform/object/engine.h"
#include "platform/render/camera.h"
#include "platform/render/picture.h"
#include "platform/ui/graphic.h"
#include "platform/window/window.h"
#include "runner/hero_catalogue.h"
#include "state/modules.h"

namespace {

class PicturesTest : public zvtest::GameBootTest {
 protected:
  zv::Window window;
  void SetUp() override {
    if (!window.Open(480, 800, "pictures", true)) GTEST_SKIP() << "no offscreen GL";
    heropictures::ForgetForTests();
    GameBootTest::SetUp();
  }
  void TearDown() override {
    GameBootTest::TearDown();
    heropictures::ForgetForTests();
    window.Close();
  }
  PageConstructHero* HeroPage() {
    zv::Transform* cam = Modules::containHeroConstruct->transform.Find("MainCamera");
    return cam->gameObject()->GetComponent<PageConstructHero>();
  }
  // The picture each cell of a list shows, in list order.
  static std::vector<const zv::Sprite*> CellPictures(const zv::Ref<zv::GameObject>& content) {
    std::vector<const zv::Sprite*> out;
    for (zv::Transform* cell : content->transform.children())
      if (cell->children().size() > 1)
        out.push_back(cell->children()[1]->gameObject()->GetComponent<zv::Image>()->sprite);
    return out;
  }
  static const uint8_t* Pixel(const zv::Sprite& s, int x, int y) {
    return &s.rgba[(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4];
  }
  // A picture of something: a transparent corner and opaque pixels in the middle column.
  static void ExpectPictureOfSomething(const zv::Sprite* s, const std::string& what) {
    ASSERT_NE(s, nullptr) << what;
    ASSERT_GT(s->width, 0) << what;
    EXPECT_EQ(Pixel(*s, 0, 0)[3], 0) << what << ": the background is not transparent";
    int opaque = 0;
    for (int y = 0; y < s->height; ++y) opaque += Pixel(*s, s->width / 2, y)[3] > 200;
    EXPECT_GT(opaque, s->height / 8) << what << ": nothing drawn";
  }
};

TEST_F(PicturesTest, EachCellShowsItsPictureDrawnOnceAndKeptAcrossOpeningsHomeAndRuns) {
  SkipGuide();
  const int before = zv::Pictures::taken();
  Click("ButtonHero");
  Wait(0.5);  // a cell per fixed step
  PageConstructHero* page = HeroPage();
  const std::vector<const zv::Sprite*> heroes = CellPictures(page->contentHero);
  ASSERT_EQ(heroes.size(), Modules::listHeroUse.size());
  // The menu's house-ad banner may already have drawn the item it shows; none is drawn twice.
  EXPECT_LE(zv::Pictures::taken() - before, static_cast<int>(heroes.size()));
  EXPECT_GE(zv::Pictures::taken() - before, static_cast<int>(heroes.size()) - 1);
  std::set<std::vector<uint8_t>> distinct;
  for (size_t i = 0; i < heroes.size(); ++i) {
    ExpectPictureOfSomething(heroes[i], "character " + std::to_string(i));
    if (heroes[i]) distinct.insert(heroes[i]->rgba);
  }
  EXPECT_EQ(distinct.size(), heroes.size()) << "two characters share a picture";

  Click("ButtonBuySkis");
  Wait(0.5);
  const std::vector<const zv::Sprite*> boards = CellPictures(page->contentSkis);
  ASSERT_EQ(boards.size(), Modules::listSkisUse.size());
  for (size_t i = 0; i < boards.size(); ++i) ExpectPictureOfSomething(boards[i], "board " + std::to_string(i));
  const int drawn = zv::Pictures::taken();
  EXPECT_LE(drawn - before, static_cast<int>(heroes.size() + boards.size()));
  EXPECT_GE(drawn - before, static_cast<int>(heroes.size() + boards.size()) - 1);

  // Home and back, the tabs again, a whole run and back: the same pictures, none drawn again.
  Click("ButtonGoHome");
  Click("ButtonHero");
  Wait(0.5);
  EXPECT_EQ(CellPictures(page->contentHero), heroes);
  Click("ButtonGoHome");
  Play();
  ASSERT_TRUE(WaitForCrash());
  ASSERT_TRUE(FinishRun());
  Click("ButtonHero");
  Wait(0.5);
  EXPECT_EQ(CellPictures(page->contentHero), heroes);
  Click("ButtonBuySkis");
  Wait(0.5);
  EXPECT_EQ(CellPictures(page->contentSkis), boards);
  // The run's end drew the exhausted character for the rankings page, nothing else.
  EXPECT_EQ(zv::Pictures::taken() - drawn, 1);
}

TEST_F(PicturesTest, TheRankingsPageShowsTheCharacterExhaustedAfterARunAndIdleFromTheMenu) {
  Modules::codeHeroUse = "003";
  Modules::SaveBodyHero();
  SkipGuide();
  ASSERT_EQ(Modules::codeHeroUse, "003");
  PageAchievement* ranks = Modules::containAchievement->transform.Find("MainCamera")->gameObject()
                               ->GetComponent<PageAchievement>();
  Play();
  ASSERT_TRUE(WaitForCrash());
  const zv::Sprite* afterRun = nullptr;
  ASSERT_TRUE(FinishRun(false, [&](const std::string& shown) {
    if (shown == "ContainAchievement") afterRun = ranks->heroPicture->sprite;
  }));
  ExpectPictureOfSomething(afterRun, "after the run");
  EXPECT_EQ(afterRun, heropictures::Exhausted("003"));
  Click("ButtonRanking");
  ExpectPictureOfSomething(ranks->heroPicture->sprite, "from the menu");
  EXPECT_EQ(ranks->heroPicture->sprite, heropictures::Character("003"));
  EXPECT_NE(afterRun->rgba, ranks->heroPicture->sprite->rgba);
  EXPECT_TRUE(ranks->heroPicture->enabled());
}

using BackBoardTest = zvtest::GameBootTest;

zv::GameObject* WornBoard() {
  return Modules::mainCharacter ? Modules::GetChildGameObject(Modules::mainCharacter.get(), "SkisBack") : nullptr;
}

TEST_F(BackBoardTest, TheBoardIsWornOnTheBackExactlyWhileNotRidingWithHoverboardsOwned) {
  Modules::codeSkisUse = "003";
  Modules::SaveSkisHero();
  SkipGuide();
  Play();
  Wait(0.1);
  zv::GameObject* worn = WornBoard();
  ASSERT_NE(worn, nullptr);
  EXPECT_GT(Modules::totalSkis, 0);
  EXPECT_TRUE(worn->activeInHierarchy()) << "not worn while running with hoverboards owned";
  // In the look of the board in use.
  const zv::GameObject* board = HeroCatalogue::FindBoard("003");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(worn->GetComponent<zv::MeshRenderer>()->mesh, board->GetComponent<zv::MeshRenderer>()->mesh);

  const struct {
    int totalSkis;
    bool ride;
    bool worn;
  } cases[] = {{0, false, false}, {2, false, true}, {3, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.totalSkis) + (c.ride ? " riding" : ""));
    Modules::totalSkis = c.totalSkis;
    if (c.ride) host.DoubleTap();
    Wait(0.1);
    ASSERT_EQ(Modules::useSkis, c.ride);
    EXPECT_EQ(worn->activeSelf(), c.worn);
  }
}

// The jetpack is worn on the same back: the board makes way while it flies.
TEST_F(BackBoardTest, TheBackBoardMakesWayForTheJetpack) {
  SkipGuide();
  Play();
  Wait(0.1);
  zv::GameObject* worn = WornBoard();
  ASSERT_NE(worn, nullptr);
  ASSERT_TRUE(worn->activeSelf());
  PlacePickupOnRunner("jetpack");
  for (int i = 0; i < 120 && !Modules::useRocket; ++i) Wait(1.0 / 60);
  ASSERT_TRUE(Modules::useRocket) << "the jetpack was taken";
  Wait(0.1);
  EXPECT_FALSE(worn->activeSelf()) << "the board shows through the jetpack";
  for (int i = 0; i < 60 * 30 && Modules::useRocket && Modules::statusGame == StatusGame::play; ++i) Wait(1.0 / 60);
  ASSERT_FALSE(Modules::useRocket);
  Wait(0.1);
  if (Modules::statusGame == StatusGame::play) {
    EXPECT_TRUE(worn->activeSelf()) << "back on the back after the flight";
  }
}

}  // namespace
