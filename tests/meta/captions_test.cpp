// The numbers that read as bare figures carry a caption from the language table:
// "BEST" over the best score on the shop, characters and rankings pages, and "TO BEAT" over
// the points still to go beside the avatar in a run; both in all eleven languages.
#include <gtest/gtest.h>

#include <set>

#include "common/flow_fixture.h"
#include "localisation/all_languages.h"
#include "meta/page_achievement.h"
#include "meta/page_hero.h"
#include "meta/page_shop_items.h"
#include "platform/ui/graphic.h"

namespace {

using zvtest::MainPageTest;

TEST_F(MainPageTest, CaptionRowsAreWrittenInEveryLanguage) {
  for (const auto* row : {&AllLanguages::otherBestScore, &AllLanguages::playScoreToBeat}) {
    ASSERT_EQ(row->size(), 11u);
    std::set<std::string> texts;
    for (const std::string& text : *row) {
      EXPECT_FALSE(text.empty());
      texts.insert(text);
    }
    // Translated, not the English copied eleven times.
    EXPECT_EQ(texts.size(), 11u) << row->front();
  }
}

TEST_F(MainPageTest, CaptionsFollowTheLanguage) {
  for (int lang : {0, 6, 7, 10}) {  // English, Arabic, Japanese, Vietnamese
    SCOPED_TRACE(lang);
    Modules::indexLanguage = lang;
    page->ChangeAllLanguage();
    ASSERT_TRUE(page->textScoreToBeat);
    EXPECT_EQ(page->textScoreToBeat->text, AllLanguages::playScoreToBeat[lang]);
    EXPECT_EQ(page->textScoreToBeat->font, AllLanguages::listFontLangA[lang]);

    page->ButtonShopClick();
    Frames(1);
    auto* shop = page->containShopItem->transform.Find("MainCamera")->gameObject()->GetComponent<PageShopItems>();
    ASSERT_TRUE(shop->textBestScore);
    EXPECT_EQ(shop->textBestScore->text, AllLanguages::otherBestScore[lang]);
    page->containShopItem->SetActive(false);

    page->ButtonHeroClick();
    Frames(1);
    auto* hero =
        page->containHeroConstruct->transform.Find("MainCamera")->gameObject()->GetComponent<PageConstructHero>();
    ASSERT_TRUE(hero->textBestScore);
    EXPECT_EQ(hero->textBestScore->text, AllLanguages::otherBestScore[lang]);
    page->containHeroConstruct->SetActive(false);

    page->ButtonRankingClick();
    Frames(1);
    auto* ranks = page->containAchievement->transform.Find("MainCamera")->gameObject()->GetComponent<PageAchievement>();
    ASSERT_TRUE(ranks->textBestScore);
    EXPECT_EQ(ranks->textBestScore->text, AllLanguages::otherBestScore[lang]);
    page->containAchievement->SetActive(false);
    page->containMainGame->SetActive(true);
    Frames(1);
  }
}

// In a run the caption sits over the points still to go, in the avatar's panel.
TEST_F(MainPageTest, ScoreToBeatShowsItsCaptionInTheRun) {
  page->ClickPlayGame(false);
  Run(1.8);
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  Run(7.0);  // the rival list's retries run out and the panel is filled
  ASSERT_TRUE(page->panelHighScoreNow->activeInHierarchy());
  const zv::GameObject* caption = Modules::GetChildGameObject(page->panelHighScoreNow.get(), "TextCaption");
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->activeInHierarchy());
  EXPECT_EQ(caption->GetComponent<zv::Label>()->text, AllLanguages::playScoreToBeat[0]);
}

}  // namespace

// A rival's name in that caption is a name, not a text: a language change in the
// run keeps it (the player's own best gets the new language's caption).
TEST_F(MainPageTest, ARivalsNameSurvivesALanguageChangeInTheRun) {
  Modules::fbNameEnemy = {"Ana"};
  Modules::fbHighScore = {500};
  Modules::fbAvatarEnemy = {"avatar"};
  page->ClickPlayGame(false);
  Run(1.8);
  page->UpdateAvatarEnemy();
  ASSERT_EQ(page->textScoreToBeat->text, "Ana");
  Modules::indexLanguage = 3;  // German
  page->ChangeAllLanguage();
  EXPECT_EQ(page->textScoreToBeat->text, "Ana");
  // Past the rival (a best above theirs) the caption is the language's again.
  Modules::totalScore = 600;
  page->UpdateAvatarEnemy();
  page->ChangeAllLanguage();
  EXPECT_EQ(page->textScoreToBeat->text, AllLanguages::playScoreToBeat[3]);
}

// A rival who set no name is shown the no-name text of the language, never an
// empty caption.
TEST_F(MainPageTest, ARivalWithoutANameIsShownTheNoNameText) {
  Modules::fbNameEnemy = {""};
  Modules::fbHighScore = {500};
  Modules::fbAvatarEnemy = {"avatar"};
  page->ClickPlayGame(false);
  Run(1.8);
  for (int language : {0, 1, 7}) {
    Modules::indexLanguage = language;
    page->ChangeAllLanguage();
    page->UpdateAvatarEnemy();
    EXPECT_EQ(page->textScoreToBeat->text, AllLanguages::topNoName[static_cast<std::size_t>(language)]);
  }
}
