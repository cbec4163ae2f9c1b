// The shop's expandable rows in the real main scene: a row opens and closes in
// equal fixed steps, one row of a list is open at a time (also after quick taps
// on two rows), taps on a row while it moves are ignored, and a closed row hides
// its details and buy button from taps as well as from sight.
#include <gtest/gtest.h>

#include <string>

#include "meta/flow_fixture.h"
#include "meta/page_main_game.h"
#include "meta/page_shop_items.h"
#include "meta/shop_down_item.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll.h"
#include "platform/ui/widgets.h"
#include "state/modules.h"

namespace {

const char* kItemRows[] = {"ItemHoverboard", "ItemChestBox", "ItemHeadStart", "ItemScoreBooster"};
constexpr double kStep = 0.02;  // one fixed step per frame

class ShopRowsTest : public zvtest::MainPageTest {
 protected:
  void SetUp() override {
    MainPageTest::SetUp();
    if (HasFatalFailure()) return;
    page->ButtonShopClick();
    Frames(2);
    ASSERT_TRUE(page->containShopItem->activeSelf());
  }
  zv::GameObject* Row(const char* name) { return Modules::GetChildGameObject(page->containShopItem.get(), name); }
  static ButtonDownItem* Opener(zv::GameObject* row) {
    return Modules::GetChildGameObject(row, "ButDown")->GetComponent<ButtonDownItem>();
  }
  static float Height(zv::GameObject* row) { return row->GetComponent<zv::LayoutElement>()->preferredHeight; }
  void Toggle(const char* name) { Modules::GetChildGameObject(Row(name), "ButDown")->GetComponent<zv::Button>()->Click(); }
  void Steps(int n) { Frames(n, kStep); }
  // The rows of the list that are open or on their way to open.
  std::string OpenRows() {
    std::string out;
    for (const char* name : kItemRows)
      if (Opener(Row(name))->statusOpen || (Opener(Row(name))->mesRun && Opener(Row(name))->typeRun > 0))
        out += std::string(out.empty() ? "" : " ") + name;
    return out;
  }
  // A press and release at the centre of an object, through the pointer as a player taps.
  void TapOn(zv::GameObject* target) {
    zv::UIFrame f;
    ASSERT_TRUE(zv::ComputeUIFrame(target, f));
    const zv::Vec2 at = f.canvas->CanvasToScreen(f.world().center());
    zv::Input::PushPointerDown(at);
    Frames(1, kStep);
    zv::Input::PushPointerUp(at);
    Frames(2, kStep);
  }
};

TEST_F(ShopRowsTest, ARowOpensAndClosesInEqualStepsAndOneRowOfAListIsOpen) {
  ButtonDownItem* first = Opener(Row("ItemHoverboard"));
  const float closed = first->minHeightItem, open = first->maxHeightItem;
  const float step = (open - closed) / static_cast<float>(first->timeRun);
  for (const char* name : kItemRows) EXPECT_FLOAT_EQ(Height(Row(name)), closed) << name;

  Toggle("ItemHoverboard");
  for (int i = 1; i <= first->timeRun; ++i) {
    Steps(1);
    EXPECT_NEAR(Height(Row("ItemHoverboard")), closed + step * static_cast<float>(i), 0.01f) << "step " << i;
  }
  Steps(1);
  EXPECT_TRUE(first->statusOpen);
  EXPECT_FLOAT_EQ(Height(Row("ItemHoverboard")), open);

  // Opening another row closes the first.
  Toggle("ItemHeadStart");
  Steps(first->timeRun + 1);
  EXPECT_EQ(OpenRows(), "ItemHeadStart");
  EXPECT_FLOAT_EQ(Height(Row("ItemHoverboard")), closed);
  EXPECT_FLOAT_EQ(Height(Row("ItemHeadStart")), open);

  // Its own button closes it again.
  Toggle("ItemHeadStart");
  Steps(first->timeRun + 1);
  EXPECT_EQ(OpenRows(), "");
  EXPECT_FLOAT_EQ(Height(Row("ItemHeadStart")), closed);
}

TEST_F(ShopRowsTest, QuickTapsOnTwoRowsLeaveOnlyTheLastOneOpen) {
  const int steps = Opener(Row("ItemChestBox"))->timeRun;
  struct Case {
    int stepsBetween;  // fixed steps between the two taps
  } cases[] = {{0}, {1}, {4}, {9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepsBetween);
    Toggle("ItemChestBox");
    Steps(c.stepsBetween);
    Toggle("ItemScoreBooster");
    Steps(steps + 2);
    EXPECT_EQ(OpenRows(), "ItemScoreBooster");
    EXPECT_FLOAT_EQ(Height(Row("ItemChestBox")), Opener(Row("ItemChestBox"))->minHeightItem);
    Toggle("ItemScoreBooster");
    Steps(steps + 2);
    ASSERT_EQ(OpenRows(), "");
  }
}

TEST_F(ShopRowsTest, TapsOnARowWhileItMovesAreIgnored) {
  ButtonDownItem* row = Opener(Row("ItemHoverboard"));
  Toggle("ItemHoverboard");
  Steps(3);
  Toggle("ItemHoverboard");  // would close it, but it is still opening
  Steps(row->timeRun);
  EXPECT_TRUE(row->statusOpen);
  EXPECT_FLOAT_EQ(Height(Row("ItemHoverboard")), row->maxHeightItem);
}

TEST_F(ShopRowsTest, AClosedRowsBuyButtonCannotBeTappedAndAnOpenOnesCan) {
  // The last row: nothing below it covers what it would show beneath its height.
  Modules::totalCoin = 0;
  zv::GameObject* row = Row("ItemScoreBooster");
  zv::GameObject* stock = Modules::GetChildGameObject(row, "TextTotal");
  zv::GameObject* buy = Modules::GetChildGameObject(row, "ButBuy");
  const std::string line = stock->GetComponent<zv::Label>()->text;
  TapOn(buy);
  EXPECT_EQ(stock->GetComponent<zv::Label>()->text, line) << "the hidden buy button took the tap";
  // The tap on the open row's button is refused for want of coins, which shows.
  Toggle("ItemScoreBooster");
  Steps(Opener(row)->timeRun + 1);
  TapOn(buy);
  EXPECT_NE(stock->GetComponent<zv::Label>()->text, line);
  EXPECT_EQ(Modules::totalCoin, 0);
}

}  // namespace
