// The main scene as built by code: boost buttons, the head-start lock, the back
// key, the rating prompt, pause and resume, home from pause, the double-coins
// offer, the mystery-box rules and the growing label background.
#include <gtest/gtest.h>

#include "meta/button_item_buy.h"
#include "meta/effect_up_score.h"
#include "meta/page_widgets.h"
#include "common/flow_fixture.h"
#include "meta/page_achievement.h"
#include "meta/page_main_game.h"
#include "meta/page_open_mystery_box.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "runflow/message_pause_game.h"
#include "runflow/modules_run.h"
#include "scenes/game_scenes.h"
#include "state/save_load_data.h"

namespace {

class MainSceneTest : public zvtest::MainPageTest {
 protected:
  // Call it after the stock is set. The 1.8 seconds cover the 0.5 second transition and the 1
  // second intro with 0.3 to spare. A failed ASSERT here leaves only this helper, not the test
  // that called it.
  void StartRun() {
    page->ClickPlayGame(false);
    Run(1.8);  // the half-second play transition, then the intro (one second without a character clip)
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
  }
  // Returns the live buttons in child order, which the tests rely on as creation order. Destroyed
  // children are skipped because an object marked destroyed may still be listed under its parent.
  std::vector<ButtonItemBuy*> BoostButtons() const {
    std::vector<ButtonItemBuy*> out;
    for (zv::Transform* c : page->containButtonBuy->transform.children())
      if (!c->gameObject()->destroyed())
        if (auto* b = c->gameObject()->GetComponent<ButtonItemBuy>()) out.push_back(b);
    return out;
  }
  static std::string Number(ButtonItemBuy* b) {
    // Nothing is checked on the way, so the button must have a "Number" child with a Label; a
    // missing one crashes the test instead of failing an expectation.
    return Modules::GetChildGameObject(b->gameObject(), "Number")->GetComponent<zv::Label>()->text;
  }
  void PressBack() {
    zv::Input::PressKey(zv::Key::Escape);
    Frames(2);
  }
};

struct BoostCase {
  int headStarts, boosters;
  std::vector<std::pair<std::string, float>> buttons;  // code and y, in creation order
};

// A button exists only for a boost in stock, and the first one created sits at y 0. With one of
// each, the head start takes 0 and the score booster 120; with boosters alone, the booster takes
// 0.
TEST_F(MainSceneTest, BoostButtonsArePlacedByStock) {
  const BoostCase cases[] = {
      {0, 2, {{"scoreBooster", 0}}},
      {1, 1, {{"headStart", 0}, {"scoreBooster", 120}}},
      {3, 0, {{"headStart", 0}}},
      {0, 0, {}},
  };
  for (const BoostCase& c : cases) {
    // The trace packs both counts into one number: 1 head start and 1 booster print as 11, 3 and 0
    // as 30.
    SCOPED_TRACE(c.headStarts * 10 + c.boosters);
    Modules::totalHeadStart = c.headStarts;
    Modules::totalScoreBooster = c.boosters;
    page->ResetGame();
    Frames(1);
    StartRun();
    std::vector<ButtonItemBuy*> buttons = BoostButtons();
    ASSERT_EQ(buttons.size(), c.buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i]->codeItem, c.buttons[i].first);
      EXPECT_EQ(buttons[i]->transform()->localPosition.y, c.buttons[i].second);
      EXPECT_EQ(Number(buttons[i]), std::to_string(c.buttons[i].first == "headStart" ? c.headStarts : c.boosters));
    }
    // Takes the game out of play before the next case resets the page and starts its own run.
    Modules::statusGame = StatusGame::over;
  }
}

TEST_F(MainSceneTest, TheHeadStartIsLockedUntilTheRunnerUnlocksIt) {
  Modules::totalHeadStart = 1;
  Modules::totalScoreBooster = 1;
  page->ResetGame();
  StartRun();
  // With one of each in stock the head start is created first, so index 0 is the head start and
  // index 1 the score booster throughout this test.
  ButtonItemBuy* head = BoostButtons()[0];
  zv::GameObject* lock = Modules::GetChildGameObject(head->gameObject(), "IconLock");
  EXPECT_TRUE(lock->GetComponent<zv::Image>()->enabled());
  head->ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 1);  // locked: nothing happens
  // Unlocking must reach buttons that already exist: the lock icon is checked straight after the
  // call, with no frame run in between.
  ModulesRun::SetAllowHoverbike(true);
  EXPECT_FALSE(lock->GetComponent<zv::Image>()->enabled());
  // During the guide neither button acts.
  Modules::gameGuide = "YES";
  // The head start is unlocked by now, so the guide alone is what stops this tap.
  head->ClickButton();
  BoostButtons()[1]->ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 1);
  EXPECT_EQ(Modules::totalScoreBooster, 1);
  Modules::gameGuide = "NO";
  // The same tap now spends the one in stock. The count, its saved value and the number on the
  // button must all read 0 at once, before another frame runs.
  head->ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 0);
  EXPECT_EQ(SaveLoadData::LoadData("SaveHeadStart", true), "0");
  EXPECT_EQ(Number(head), "0");
  // Outside play a tap changes nothing.
  Modules::statusGame = StatusGame::over;
  BoostButtons()[1]->ClickButton();
  EXPECT_EQ(Modules::totalScoreBooster, 1);
}

struct BackKeyCase {
  const char* what;
  StatusGame status;
  bool dialogOpen;
  const char* opens;  // "" none
};

TEST_F(MainSceneTest, TheBackKeyByState) {
  // A plain object stands in for the settings dialog. It needs this name because the cases compare
  // the names of open dialogs, and it starts inactive because active means open.
  zv::GameObject* settings = Create("MesSetting");
  settings->SetActive(false);
  page->mesSetting = settings;
  const BackKeyCase cases[] = {
      {"play", StatusGame::play, false, "MesPauseGame"},
      {"menu", StatusGame::menu, false, "MesSetting"},
      {"start", StatusGame::start, false, ""},
      {"menu with a dialog open", StatusGame::menu, true, ""},
      {"play with a dialog open", StatusGame::play, true, ""},
  };
  for (const BackKeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Closes whatever the previous case opened. The time scale is put back as well, since opening
    // the pause dialog sets it to 0.
    for (const auto* d : page->Dialogs())
      if (*d) (*d)->SetActive(false);
    zv::Time::timeScale = 1;
    Modules::statusGame = c.status;
    if (c.dialogOpen) page->bonusFirstBox->SetActive(true);
    PressBack();
    // The dialog the test opened itself, bonusFirstBox, is left out, so the list holds only what
    // the back key opened. Comparing the whole list also catches a second dialog opening beside
    // the expected one.
    std::vector<std::string> open;
    for (const auto* d : page->Dialogs())
      if (*d && (*d)->activeSelf() && *d != page->bonusFirstBox) open.push_back((*d)->name);
    if (*c.opens)
      EXPECT_EQ(open, std::vector<std::string>{c.opens});
    else
      EXPECT_TRUE(open.empty());
  }
}

struct RateCase {
  int launches;
  int clickRate;
  bool autoPlay;
  bool opens;
};

// The prompt opens on the third launch when clickRate is 0 and autoTapPlay is off. Each other case
// breaks one condition: only 2 launches, clickRate at 1, or autoTapPlay on, which holds it back
// even at 5 launches.
TEST_F(MainSceneTest, TheRatingPromptRule) {
  zv::GameObject* rate = Create("RateBox");
  rate->SetActive(false);
  page->rateBox = rate;
  const RateCase cases[] = {{3, 0, false, true}, {2, 0, false, false}, {3, 1, false, false}, {5, 0, true, false}};
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.launches * 10 + c.clickRate);
    rate->SetActive(false);
    Modules::statusGame = StatusGame::over;
    Modules::totalUseGame = c.launches;
    Modules::clickRate = c.clickRate;
    Modules::autoTapPlay = c.autoPlay;
    page->ResetGame();
    // The prompt is delayed: it must still be closed 0.9 seconds after the reset, and is judged at
    // 1.2. Changing the delay in the page means moving both waits.
    Run(0.9);
    EXPECT_FALSE(rate->activeSelf());
    Run(0.3);
    EXPECT_EQ(rate->activeSelf(), c.opens);
  }
}

TEST_F(MainSceneTest, PauseCountsDownThreeTwoOneAndTheRunResumesUnchanged) {
  StartRun();
  // Set after the run has started, so that starting it cannot overwrite them. The values are
  // arbitrary ones that must survive the pause.
  Modules::scorePlayer = 321;
  Modules::speedGame = 1.1f;
  page->ButtonPauseGameClick();
  EXPECT_EQ(zv::Time::timeScale, 0);
  Run(2.0);
  auto* pause = page->mesPauseGame->GetComponent<MessagePauseGame>();
  pause->ButtonCloseClick();
  Frames(1);
  std::vector<std::string> shown;
  // The time scale stays 0 until the countdown ends, which is what stops the loop. The limit of
  // 300 frames turns a countdown that never ends into a failed expectation instead of a hang.
  for (int i = 0; i < 300 && zv::Time::timeScale == 0; ++i) {
    Frames(1);
    for (zv::Transform* c : page->mesCountTime->transform.children())
      if (auto* digit = c->gameObject()->GetComponent<UpdateCountTime>(); digit && c->gameObject()->activeSelf()) {
        std::string t = digit->myText->text;
        // A digit stays up for many frames, so a text is recorded only when it differs from the
        // last one; the list then reads 3, 2, 1 however long each is shown.
        if (shown.empty() || shown.back() != t) shown.push_back(t);
      }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(zv::Time::timeScale, 1);
  EXPECT_FALSE(page->mesCountTime->activeSelf());
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(Modules::scorePlayer, 321);
  EXPECT_EQ(Modules::speedGame, 1.1f);
}

TEST_F(MainSceneTest, HomeFromPauseBanksCoinsAndBestScoreSilently) {
  StartRun();
  // The run's coins are added to the total, 100 + 40 = 140, while the score replaces the best only
  // by beating it: 900 over 500 gives 900, which must also be saved.
  Modules::totalCoin = 100;
  Modules::coinPlayer = 40;
  Modules::totalScore = 500;
  Modules::scorePlayer = 900;
  int before = Modules::runTimeShowInterstitial;
  page->ButtonPauseGameClick();
  page->mesPauseGame->GetComponent<MessagePauseGame>()->ButtonHomeClick();
  Frames(1);
  EXPECT_EQ(Modules::totalCoin, 140);
  EXPECT_EQ(Modules::totalScore, 900);
  EXPECT_EQ(SaveLoadData::LoadData("SaveScore", true), "900");
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_EQ(zv::Time::timeScale, 1);
  EXPECT_TRUE(page->containMainGame->activeSelf());
  // A new best reached this way must not open the high-score page; the player lands on the menu.
  EXPECT_FALSE(page->containHighScore->activeSelf());
  EXPECT_NE(Modules::runTimeShowInterstitial, before);
}

// A stand-in for the ad network (which cannot exist here) that completes every video.
struct CompletingAds : AdsLink {
  void PreloadInterstitial() override {}
  void ShowInterstitial() override {}
  // The callback runs inside the request itself, so the reward is already paid when the click that
  // asked for the video returns, and the test needs no frames before checking it.
  void RequestRewardBasedVideo(bool, std::function<void(bool)> done) override { done(true); }
};

TEST_F(MainSceneTest, TheDoubleCoinsOfferIsTakenOnce) {
  CompletingAds ads;
  AdsLink::Install(&ads);
  Modules::bonusFirst = 1;
  Modules::totalCoin = 1000;
  Modules::coinPlayer = 250;
  // Kept below the best score of 5000, so this run sets no new record and the rankings page is the
  // one expected to open.
  Modules::scorePlayer = 1800;
  Modules::totalScore = 5000;
  Modules::statusGame = StatusGame::over;
  ModulesRun::HandleGameOver();
  ASSERT_TRUE(page->containAchievement->activeSelf());
  // The game over banks the run's coins first, 1000 + 250 = 1250. The video then adds the same 250
  // again, giving 1500.
  EXPECT_EQ(Modules::totalCoin, 1250);
  auto* ranks = page->containAchievement->transform.Find("MainCamera")->gameObject()->GetComponent<PageAchievement>();
  EXPECT_TRUE(ranks->doubleCoin->interactable);
  Run(1.2);
  EXPECT_EQ(ranks->textHighScore->myText->text, "1800");
  EXPECT_EQ(ranks->textHighCoin->myText->text, "250");
  ranks->doubleCoin->Click();
  EXPECT_EQ(Modules::totalCoin, 1500);
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1500");
  EXPECT_FALSE(ranks->doubleCoin->interactable);
  // Neither a second tap nor a reward arriving directly may pay again, so the guard has to hold in
  // CallReward as well as on the button.
  ranks->doubleCoin->Click();
  ranks->CallReward(true);
  EXPECT_EQ(Modules::totalCoin, 1500);
  Run(1.2);
  EXPECT_EQ(ranks->textHighCoin->myText->text, "500");
  // Opened again from the menu: no run's card (and no offer), the best run on the player's line.
  ranks->ButtonGoHomeClick();
  Modules::bestRun = 5000;
  page->ButtonRankingClick();
  Run(1.2);
  EXPECT_FALSE(ranks->panelResult->activeSelf());
  EXPECT_EQ(ui::GetText(ranks->fbScore), "5000");
  EXPECT_FALSE(ranks->doubleCoin->interactable);
  // The installed link points at a local object, so it is removed before that object goes out of
  // scope.
  AdsLink::Install(nullptr);
}

TEST(MysteryBoxRules, DrawThresholdsAndCoinPayouts) {
  // Each boundary is tested on both sides: 39 still gives coins and 40 gives keys, 59 keys and 60
  // hoverboards, 74 hoverboards and 75 head starts, 89 head starts and 90 score boosters. The
  // ends, 0 and 99, are covered too.
  const std::pair<int, BonusKind> draws[] = {{39, BonusKind::coins},        {40, BonusKind::keys},
                                             {59, BonusKind::keys},         {60, BonusKind::hoverboards},
                                             {74, BonusKind::hoverboards},  {75, BonusKind::headStarts},
                                             {89, BonusKind::headStarts},   {90, BonusKind::scoreBoosters},
                                             {99, BonusKind::scoreBoosters}, {0, BonusKind::coins}};
  for (auto [r, kind] : draws) EXPECT_EQ(PageOpenMysteryBox::KindForDraw(r), kind) << r;
  // Payouts are whole hundreds with a floor of 100, so 40 pays 100. The halves go to the even
  // hundred: 250 pays 200 but 350 pays 400. Rounding halves upwards would break the 250 case.
  const std::pair<int, int> coins[] = {{40, 100}, {149, 100}, {151, 200}, {250, 200}, {350, 400}};
  for (auto [amount, paid] : coins) EXPECT_EQ(PageOpenMysteryBox::CoinPayout(amount), paid) << amount;
}

TEST_F(MainSceneTest, ThreeBoxesInARowThenTheRankings) {
  Modules::bonusFirst = 1;
  Modules::totalHeadStart = 9;
  Modules::totalScoreBooster = 7;
  Modules::scorePlayer = 10;
  Modules::totalScore = 5000;
  Modules::statusGame = StatusGame::over;
  ModulesRun::HandleGameOver();  // no boxes: straight to the rankings
  EXPECT_TRUE(page->containAchievement->activeSelf());
  // Puts the pages back as they were before the first game over, so that the second one has to
  // open the box page itself.
  page->containAchievement->SetActive(false);
  page->containMainGame->SetActive(true);
  Modules::totalMysteryBox = 3;
  ModulesRun::HandleGameOver();
  ASSERT_TRUE(page->containOpenBox->activeSelf());
  auto* box = page->containOpenBox->transform.Find("MainCamera")->gameObject()->GetComponent<PageOpenMysteryBox>();
  for (int i = 0; i < 3; ++i) {
    // The first tap starts the opening and the second must be ignored, or one box would cost two.
    // After 1.1 seconds the box is open and the stock reads 2, 1, then 0 over the three rounds.
    // The third tap moves on to the next box, or to the rankings after the last.
    box->TapScene();
    box->TapScene();  // blocked while opening
    Run(1.1);
    EXPECT_TRUE(box->openDone);
    EXPECT_EQ(Modules::totalMysteryBox, 2 - i);
    box->TapScene();
    Frames(1);
  }
  EXPECT_FALSE(page->containOpenBox->activeSelf());
  EXPECT_TRUE(page->containAchievement->activeSelf());
  // What the boxes give depends on the draw, so only the ceilings can be checked: head starts may
  // rise from 9 to 10 at most, and score boosters, starting at 7, may not rise at all.
  EXPECT_LE(Modules::totalHeadStart, 10);
  EXPECT_LE(Modules::totalScoreBooster, 7);
}

}  // namespace

namespace {

// The growing label background: as wide as its text's characters need (not its
// bytes), the label inside it, and sized again only when the length changes.
using GrowingLabelTest = zvtest::GameTest;

TEST_F(GrowingLabelTest, BackgroundFollowsTheTextLength) {
  zv::GameObject* canvas = Create("Canvas");
  canvas->AddComponent<zv::Canvas>();
  zv::GameObject* bg = Create("Background", &canvas->transform);
  // The background starts at 200 by 60 and the text at 180 by 50. The difference in width, 20, is
  // the margin that must be kept, while both heights stay as they are.
  bg->AddComponent<zv::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 60});
  zv::GameObject* text = Create("Text", &bg->transform);
  text->AddComponent<zv::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {180, 50});
  zv::Label* label = text->AddComponent<zv::Label>();
  label->fontSize = 28;
  AutoScaleUILabel* grow = text->AddComponent<AutoScaleUILabel>();
  grow->background = bg;
  struct Case {
    const char* text;
    int characters;
  };
  // The Cyrillic word is 7 characters but 14 bytes in UTF-8, and the Japanese one 4 characters but
  // 12 bytes, so counting bytes would give too wide a background. The empty text leaves widthStart
  // alone. Neighbouring cases differ in length, so each one triggers a resize.
  const Case cases[] = {{"SHOP", 4}, {"МАГАЗИН", 7}, {"BẢNG XẾP HẠNG", 13}, {"ショップ", 4}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    label->text = c.text;
    Frames(1);
    const float width = grow->widthStart + grow->widthPerUnit * static_cast<float>(c.characters);
    EXPECT_FLOAT_EQ(ui::RectSize(bg).x, width);
    EXPECT_FLOAT_EQ(ui::RectSize(bg).y, 60);
    EXPECT_FLOAT_EQ(ui::RectSize(text).x, width - 20);  // the margin it started with
    EXPECT_FLOAT_EQ(ui::RectSize(text).y, 50);
  }
  // Moved by someone else, the sizes stay until the text's length changes.
  ui::SetRectSize(bg, {300, 60});
  // The text is still the empty one from the last case, so this frame sees no change of length and
  // must leave the 300 alone. Going to "AB", from 0 characters to 2, brings the computed width
  // back.
  Frames(1);
  EXPECT_FLOAT_EQ(ui::RectSize(bg).x, 300);
  label->text = "AB";
  Frames(1);
  EXPECT_FLOAT_EQ(ui::RectSize(bg).x, grow->widthStart + 2 * grow->widthPerUnit);
}

}  // namespace
