// Page switching: the order of the shown and hidden containers' hooks, and the
// start of the page on the shown container's camera object.
#include <string>
#include <vector>

#include "common/fixture.h"
#include "widgets/page_switch.h"

namespace {

// Checks the order in which ui::SwitchPage shows, hides and starts pages. Small components write
// each hook call into the shared gLog, and a test compares the whole log with the one expected.
// Building a container can write to it too, since setting it inactive fires OnDisable, so a test
// clears gLog after building and before the switch.
std::vector<std::string> gLog;

// Stands for a page container's own components: notes when it is shown or hidden.
class Container : public zv::ComponentT<Container> {
 public:
  std::string id;
  void OnEnable() override { gLog.push_back(id + ":shown"); }
  void OnDisable() override { gLog.push_back(id + ":hidden"); }
};

// Stands for a page component: notes its start.
class Page : public zv::ComponentT<Page> {
 public:
  std::string id;
  // Registers CallStart under its name, so that the switch can start a page without knowing its
  // type.
  Page() { Method("CallStart", &Page::CallStart); }
  void CallStart() { gLog.push_back(id + ":start"); }
};

class PageSwitchTest : public zvtest::EngineTest {
 protected:
  zv::GameObject* MakeContainer(const std::string& id, bool active, bool withPage = true) {
    zv::GameObject* container = Create(id.c_str());
    container->AddComponent<Container>()->id = id;
    if (withPage) Create("MainCamera", &container->transform)->AddComponent<Page>()->id = id;
    container->SetActive(active);
    return container;
  }
};

TEST_F(PageSwitchTest, HooksFollowTheAskedOrderThenThePageStarts) {
  struct Case {
    const char* what;
    bool withFrom;
    ui::SwitchOrder order;
    std::vector<std::string> expected;
  } cases[] = {
      {"shown first", true, ui::SwitchOrder::showFirst, {"to:shown", "from:hidden", "to:start"}},
      {"hidden first", true, ui::SwitchOrder::hideFirst, {"from:hidden", "to:shown", "to:start"}},
      {"nothing to leave", false, ui::SwitchOrder::showFirst, {"to:shown", "to:start"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest has already run SetUp once; running it again gives each case a fresh start.
    SetUp();
    zv::GameObject* from = c.withFrom ? MakeContainer("from", true) : nullptr;
    zv::GameObject* to = MakeContainer("to", false);
    gLog.clear();
    ui::SwitchPage(to, from, c.order);
    EXPECT_EQ(gLog, c.expected);
    EXPECT_TRUE(to->activeSelf());
    if (from) {
      EXPECT_FALSE(from->activeSelf());
    }
  }
}

// With no page to go to, the switch must stop before it hides the current one, or nothing would be
// left on screen.
TEST_F(PageSwitchTest, AMissingPageLeavesTheCurrentOneShown) {
  zv::GameObject* from = MakeContainer("from", true);
  gLog.clear();
  ui::SwitchPage(nullptr, from);
  EXPECT_TRUE(gLog.empty());
  EXPECT_TRUE(from->activeSelf());
}

// Just the shown container's page is started: from has a page but is being left, and to has none,
// so no start is logged. Leaving out the order means showFirst.
TEST_F(PageSwitchTest, OnlyTheShownContainersPageStarts) {
  zv::GameObject* from = MakeContainer("from", true);
  zv::GameObject* to = MakeContainer("to", false, false);
  gLog.clear();
  ui::SwitchPage(to, from);
  EXPECT_EQ(gLog, (std::vector<std::string>{"to:shown", "from:hidden"}));
  EXPECT_EQ(ui::PageObject(to), nullptr);
  EXPECT_NE(ui::PageObject(from), nullptr);
  EXPECT_EQ(ui::PageObject(nullptr), nullptr);
}

// main does have a page, so a start sent by ShowInPlaceOf would appear in the log.
TEST_F(PageSwitchTest, GoingBackShowsAndHidesWithoutAStart) {
  zv::GameObject* page = MakeContainer("from", true);
  zv::GameObject* main = MakeContainer("to", false);
  gLog.clear();
  ui::ShowInPlaceOf(main, page);
  EXPECT_EQ(gLog, (std::vector<std::string>{"to:shown", "from:hidden"}));
}

}  // namespace
