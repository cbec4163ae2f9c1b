// The rankings page's four board tabs: after every tab press the pressed tab looks
// chosen (green), the other three look like plain buttons, and only its list shows.
#include <gtest/gtest.h>

#include "common/flow_fixture.h"
#include "art/icons.h"
#include "meta/page_achievement.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"
#include "platform/ui/widgets.h"

namespace {

class RankingsTabsTest : public zvtest::MainPageTest {
 protected:
  PageAchievement* ranks = nullptr;
  void SetUp() override {
    MainPageTest::SetUp();
    if (HasFatalFailure()) return;
    page->ButtonRankingClick();
    Frames(1);
    ranks = page->containAchievement->transform.Find("MainCamera")->gameObject()->GetComponent<PageAchievement>();
    ASSERT_NE(ranks, nullptr);
  }
  zv::GameObject* Tab(const char* name) { return Modules::GetChildGameObject(page->containAchievement.get(), name); }
};

TEST_F(RankingsTabsTest, ThePressedTabLooksChosenAndShowsItsListOnly) {
  const char* tabs[] = {"ButtonTopFriend", "ButtonTopCountry", "ButtonTopWorld", "ButtonTopMultiplayer"};
  const zv::GameObject* lists[] = {ranks->parentListFriend.get(), ranks->parentListCountry.get(),
                                   ranks->parentListWorld.get(), ranks->parentListMultiplayer.get()};
  const zv::Sprite* green = art::GetIcon("button_green");
  const zv::Sprite* grey = art::GetIcon("button_grey");
  // -1: as the page opens first (the friends board); then presses in a mixed
  // order, the same tab twice, and back to the first.
  const int presses[] = {-1, 2, 0, 3, 1, 1, 0};
  for (int pressed : presses) {
    SCOPED_TRACE(pressed);
    if (pressed >= 0) {
      zv::GameObject* tab = Tab(tabs[pressed]);
      ASSERT_NE(tab, nullptr);
      tab->GetComponent<zv::Button>()->Click();
      Frames(1);
    }
    const int chosen = pressed < 0 ? 0 : pressed;
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(tabs[i]);
      zv::GameObject* tab = Tab(tabs[i]);
      EXPECT_EQ(tab->GetComponent<zv::Image>()->sprite, i == chosen ? green : grey);
      EXPECT_TRUE(tab->GetComponent<zv::Button>()->interactable);
      EXPECT_EQ(lists[i]->activeSelf(), i == chosen);
    }
  }
}

}  // namespace
