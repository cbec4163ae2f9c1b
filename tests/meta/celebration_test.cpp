// The end-of-run celebrations, met as a player meets them (booted game, a real
// run ending in a crash, the first-loss bonus closed): a new best score is
// greeted by a fanfare and confetti while the score counts up to exactly the new
// best, never past it; an opened mystery box is greeted by a chime as its reward
// shows, the amount counting up to what was paid. What a tap does is unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/boot_fixture.h"
#include "meta/effect_up_score.h"
#include "meta/page_high_score.h"
#include "meta/page_main_game.h"
#include "meta/page_open_mystery_box.h"
#include "platform/core/math.h"
#include "state/modules.h"

namespace {

class CelebrationTest : public zvtest::GameBootTest {
 protected:
  void SetUp() override {
    GameBootTest::SetUp();
    if (HasFatalFailure()) return;
    SkipGuide();
  }
  // Music off, as the settings switch turns it off, so only effects are heard.
  static void MusicOff() {
    Modules::volumeBackground = 0;
    if (PageMainGame* page = MainPage()) Modules::PlayAudioClipLoop(Modules::audioBackgrond, page->transform());
  }
  // Plays a run to its crash and lets the revive prompt run out; the first-loss
  // bonus is closed, which ends the run. Returns when `pageName` is up.
  void RunUntilPage(const std::string& pageName) {
    MusicOff();
    ASSERT_TRUE(WaitForCrash());
    for (int i = 0; i < 3000 && host.ActivePage() != pageName; ++i) {
      if (Dump()["dialog"] == "BonusFirstBox") host.Click("ButtonCloseBonus");
      host.Frames(1);
    }
    ASSERT_EQ(host.ActivePage(), pageName);
  }
  template <class Page>
  static Page* PageOn(const zv::Ref<zv::GameObject>& container) {
    return container->transform.Find("MainCamera")->gameObject()->GetComponent<Page>();
  }
  // The whole number a label starts with ("1200 Coins" gives 1200).
  static int Leading(const std::string& text) { return std::atoi(text.c_str()); }
  static int LiveConfetti(const zv::GameObject* burst) {
    int n = 0;
    std::vector<const zv::Transform*> open{&burst->transform};
    while (!open.empty()) {
      const zv::Transform* t = open.back();
      open.pop_back();
      for (const zv::Transform* c : t->children()) {
        if (c->gameObject()->name == "Particle" && c->gameObject()->activeInHierarchy()) ++n;
        open.push_back(c);
      }
    }
    return n;
  }
};

TEST_F(CelebrationTest, NewHighScoreFanfareConfettiAndACountUpToTheScore) {
  Play();
  Modules::totalScore = 1;  // a best this run surely beats
  RunUntilPage("ContainHighScore");
  PageHighScore* high = PageOn<PageHighScore>(Modules::containHighScore);
  ASSERT_NE(high, nullptr);
  ASSERT_TRUE(high->textHighScore);
  const int best = zv::mathf::RoundToInt(Modules::totalScore);
  ASSERT_GT(best, 1);

  // Frame by frame for two seconds: the shown score only rises, never passes the
  // new best, and settles on it; the confetti flies meanwhile.
  const auto& label = high->textHighScore->myText;
  std::vector<int> shown;
  int mostConfetti = 0;
  long fanfare = 0;
  for (int frame = 0; frame < 120; ++frame) {
    if (frame == 6) TakeLoudFrames();  // past the click of the button that closed the bonus
    host.Frames(1);
    shown.push_back(Leading(ui::GetText(label)));
    if (high->effectCelebrate) mostConfetti = std::max(mostConfetti, LiveConfetti(high->effectCelebrate.get()));
    if (frame == 36) fanfare = TakeLoudFrames();
  }
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i], shown[i - 1]) << "frame " << i;
    EXPECT_LE(shown[i], best) << "frame " << i;
  }
  EXPECT_EQ(shown.back(), best);
  EXPECT_EQ(ui::GetText(label), std::to_string(best));
  // A count, not a jump: many different values on the way up (every one for a
  // small score).
  std::vector<int> distinct(shown.begin(), shown.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_GE(distinct.size(), std::min<size_t>(20, static_cast<size_t>(best))) << "best " << best;
  EXPECT_GT(mostConfetti, 30);
  if (hasLoopback) {
    EXPECT_GT(fanfare, 0) << "the page opened without a sound";
  }

  // One tap still moves on, as before.
  Click("ButtonTapContinue");
  Wait(0.2);
  EXPECT_EQ(host.ActivePage(), "ContainAchievement");
}

TEST_F(CelebrationTest, OpenedBoxChimesAndCountsItsRewardUp) {
  Play();
  Modules::totalScore = 1.0e7f;  // not beaten: the box page follows the run directly
  Modules::totalMysteryBox = 1;  // one box picked up in the run
  RunUntilPage("ContainOpenBox");
  PageOpenMysteryBox* box = PageOn<PageOpenMysteryBox>(Modules::containOpenBox);
  ASSERT_NE(box, nullptr);
  Wait(0.3);

  Click("ButtonTapBox");
  // The opening's own sound is over before the reward shows at 0.5 second.
  Wait(0.47);
  TakeLoudFrames();
  std::vector<int> shown;
  for (int frame = 0; frame < 32; ++frame) {  // to one second after the tap
    host.Frames(1);
    if (box->openDone) shown.push_back(Leading(ui::GetText(box->textTitleItem)));
  }
  const long chime = TakeLoudFrames();
  ASSERT_TRUE(box->openDone);
  Wait(0.5);
  const std::string title = ui::GetText(box->textTitleItem);
  const int amount = Leading(title);
  ASSERT_GT(amount, 0);
  // It ends on the reward's own line: the amount, "x" for counted items, its name.
  EXPECT_NE(title.find(' '), std::string::npos);
  ASSERT_FALSE(shown.empty());
  EXPECT_LT(shown.front(), amount) << "the amount counts up rather than appearing whole";
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_LE(shown[i], amount);
  }
  if (hasLoopback) {
    EXPECT_GT(chime, 0) << "the reward showed without a sound";
  }

  // The next tap leaves for the rankings page, as before.
  Click("ButtonTapBox");
  Wait(0.2);
  EXPECT_EQ(host.ActivePage(), "ContainAchievement");
}

}  // namespace
