// The shop page in the real main scene: buying upgrade levels and single-use
// items (enough and too few coins, the maximum level and number, the price read
// back from the button's label), the longer power-up after an upgrade, the tabs,
// the mystery box, the ways out, and purchases kept over a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "meta/flow_fixture.h"
#include "meta/page_main_game.h"
#include "meta/page_shop_items.h"
#include "meta/shop_buy_item.h"
#include "meta/shop_tables.h"
#include "meta/shop_upgrades.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "scenes/game_scenes.h"
#include "state/save_load_data.h"

namespace {

// Fixture for the shop tests: it takes the page component out of the real main scene and reaches
// rows and labels by object name. Most actions call a button's or the page's own click method
// directly, so a test that cares whether a button can be seen has to check that separately.
class ShopTest : public zvtest::MainPageTest {
 protected:
  PageShopItems* shop = nullptr;
  void SetUp() override {
    MainPageTest::SetUp();
    // An ASSERT that fails inside the base SetUp only leaves that function, so this check keeps
    // the lines below from using a page that was never set up.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(page->containShopItem);
    shop = page->containShopItem->transform.Find("MainCamera")->gameObject()->GetComponent<PageShopItems>();
    ASSERT_NE(shop, nullptr);
  }
  void OpenShop() {
    page->ButtonShopClick();
    Frames(2);  // rows start and write their prices and stock lines
    ASSERT_TRUE(page->containShopItem->activeSelf());
  }
  // The upgrade rows start (and show their prices) when their tab first opens.
  void OpenUpgrades() {
    OpenShop();
    shop->ButtonUpgradesClick();
    Frames(2);
  }
  // The search starts at the shop's whole container, so rows of the tab that is not showing are
  // found too; the language test reads the mystery box row that way while the upgrades tab is
  // open.
  zv::GameObject* Row(const char* name) { return Modules::GetChildGameObject(page->containShopItem.get(), name); }
  static zv::GameObject* Child(zv::GameObject* row, const char* name) { return Modules::GetChildGameObject(row, name); }
  static std::string Text(zv::GameObject* row, const char* name) {
    return Child(row, name)->GetComponent<zv::Label>()->text;
  }
  // Changes only what the label shows, not a price or a level, which lets a test find out whether
  // a purchase goes by the label or by the tables.
  static void SetText(zv::GameObject* row, const char* name, const std::string& text) {
    Child(row, name)->GetComponent<zv::Label>()->text = text;
  }
  static void Press(zv::GameObject* row) { Child(row, "ButBuy")->GetComponent<zv::Button>()->Click(); }
  static float Fill(zv::GameObject* row) { return Child(row, "Fill")->GetComponent<zv::Image>()->fillAmount; }
  // The coin number as the page displays it. Tests compare it with Modules::totalCoin to prove
  // that a purchase also refreshes the display.
  std::string Coins() { return ui::GetText(shop->textCoin); }
};

// The order is part of the tests: the index is the code given to shop::UpgradeLevel and must also
// match the items array in the power-up test. Moving a name here would pair a row with another
// row's level.
const char* kUpgradeRows[] = {"UpgradeJetpack",    "UpgradeSneaker",   "UpgradeMagnet",
                              "UpgradeMultiplier", "UpgradeHoverbike", "UpgradeHoverboard"};

TEST_F(ShopTest, MenuAndRankingsButtonsOpenTheShop) {
  zv::GameObject* menuButton = Modules::GetChildGameObject(page->containMainGame.get(), "ButtonShop");
  ASSERT_NE(menuButton, nullptr);
  EXPECT_TRUE(menuButton->activeInHierarchy());
  menuButton->GetComponent<zv::Button>()->Click();
  Frames(1);
  EXPECT_TRUE(page->containShopItem->activeSelf());
  EXPECT_FALSE(page->containMainGame->activeSelf());
  shop->ButtonRankClick();
  Frames(1);
  ASSERT_TRUE(page->containAchievement->activeSelf());
  zv::GameObject* rankButton = Modules::GetChildGameObject(page->containAchievement.get(), "ButtonShopRank");
  ASSERT_NE(rankButton, nullptr);
  EXPECT_TRUE(rankButton->activeInHierarchy());
  rankButton->GetComponent<zv::Button>()->Click();
  Frames(1);
  EXPECT_TRUE(page->containShopItem->activeSelf());
  EXPECT_FALSE(page->containAchievement->activeSelf());
}

// The price is 500 doubled once per level: level 4 gives 500 * 16 = 8000 and level 9 gives 256000.
// Level 10 would come to 512000 and is held at the cap. The ten purchasable steps, levels 0 to 9,
// add up to 500 * 1023 = 511500.
TEST_F(ShopTest, UpgradePricesDoubleFromFiveHundredAndStopAtTheCap) {
  const int prices[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 256000};
  int total = 0;
  for (int level = 0; level <= 10; ++level) {
    EXPECT_EQ(shop::UpgradePrice(level, 256000.0f), prices[level]) << level;
    if (level < 10) total += prices[level];
  }
  EXPECT_EQ(total, 511500);
  // Every row starts at its level's price and bar.
  Modules::levelUpgradeMagnet = 4;
  // The magnet level has to be set before this call, because the rows write their price and bar as
  // they start. At level 4 the bar is 4 / 10 = 0.4 full.
  OpenUpgrades();
  for (const char* name : kUpgradeRows) {
    const bool magnet = std::string(name) == "UpgradeMagnet";
    EXPECT_EQ(Text(Row(name), "TextCost"), magnet ? "8000" : "500") << name;
    EXPECT_FLOAT_EQ(Fill(Row(name)), magnet ? 0.4f : 0.0f) << name;
  }
}

// One purchase attempt, run on all six upgrade rows. The refusal is a key that the test translates
// into the English message, unlike ItemCase, which holds the shown text itself.
struct UpgradeCase {
  int level, coins;
  const char* refusal;  // null: the level is bought
};

TEST_F(ShopTest, BuyingAnUpgradeChargesTheShownPriceOrRefusesAndChangesNothing) {
  const UpgradeCase cases[] = {
      {0, 500, nullptr},      // exactly the price: coins 0, level 1
      {3, 5000, nullptr},     // 4000 charged, 1000 left
      {3, 3999, "shopNotEnough"},
      {10, 300000, "shopMaxLevel"},
      {10, 1000, "shopNotEnough"},  // the coin check comes first
  };
  OpenUpgrades();
  for (const UpgradeCase& c : cases) {
    for (int code = 0; code < 6; ++code) {
      SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.coins) + " code " + std::to_string(code));
      zv::GameObject* row = Row(kUpgradeRows[code]);
      *shop::UpgradeLevel(code) = c.level;
      Modules::totalCoin = c.coins;
      // The level was just written past the row, so the row must reload to show the matching
      // price; a press charges the number on the label, and a stale label would charge the
      // previous case's price.
      row->GetComponent<UpgradesController>()->LoadDataNow();
      const int price = shop::UpgradePrice(c.level, 256000.0f);
      Press(row);
      zv::GameObject* bar = Child(row, "LevelBar");
      zv::GameObject* note = Child(row, "TextNote");
      // Worked case: level 3 with 5000 coins pays 4000, keeps 1000, then shows 8000 as the next
      // price and a bar at 0.4. The bar stays visible because the note takes its place only on a
      // refusal.
      if (!c.refusal) {
        EXPECT_EQ(*shop::UpgradeLevel(code), c.level + 1);
        EXPECT_EQ(Modules::totalCoin, c.coins - price);
        EXPECT_EQ(Coins(), std::to_string(c.coins - price));
        EXPECT_EQ(Text(row, "TextCost"), std::to_string(shop::UpgradePrice(c.level + 1, 256000.0f)));
        EXPECT_FLOAT_EQ(Fill(row), static_cast<float>(c.level + 1) / 10.0f);
        EXPECT_TRUE(bar->activeSelf());
        EXPECT_FALSE(note->activeSelf());
      } else {
        EXPECT_EQ(*shop::UpgradeLevel(code), c.level);
        EXPECT_EQ(Modules::totalCoin, c.coins);
        EXPECT_FALSE(bar->activeSelf());
        ASSERT_TRUE(note->activeSelf());
        // Level 10 still has a price of 256000, so 300000 coins pass the coin check and reach the
        // maximum level message, while 1000 coins stop at the coin message.
        const std::string expected =
            std::string(c.refusal) == "shopMaxLevel" ? "Maximum level" : "Not enough coins";
        EXPECT_EQ(Text(row, "TextNote"), expected);
        EXPECT_EQ(note->GetComponent<zv::Label>()->color, (zv::Color{1, 0, 0, 1}));
        Run(1.1);  // the message stays a second, then the bar comes back
        EXPECT_TRUE(bar->activeSelf());
        EXPECT_FALSE(note->activeSelf());
        EXPECT_EQ(Text(row, "TextNote"), "");
      }
    }
  }
}

TEST_F(ShopTest, AnUpgradeLengthensOnlyItsOwnPowerUpByThreeSeconds) {
  const TypeItems items[] = {TypeItems::jetpack, TypeItems::sneaker,   TypeItems::magnet,
                             TypeItems::xpoint,  TypeItems::hoverbike, TypeItems::hoverboard};
  OpenUpgrades();
  for (int code = 0; code < 6; ++code) {
    SCOPED_TRACE(code);
    Modules::totalCoin = 1000;
    zv::Vec2 before[6];
    // Taken anew for each code, since upgrades bought in earlier rounds stay in force. Only the
    // difference made by this one press counts: 3 more in both components for the row's own item
    // and 0 for the other five.
    for (int i = 0; i < 6; ++i) before[i] = Modules::GetTimeItemUse(items[i]);
    Press(Row(kUpgradeRows[code]));
    for (int i = 0; i < 6; ++i) {
      const zv::Vec2 after = Modules::GetTimeItemUse(items[i]);
      const float more = i == code ? 3.0f : 0.0f;
      EXPECT_FLOAT_EQ(after.x - before[i].x, more) << i;
      EXPECT_FLOAT_EQ(after.y - before[i].y, more) << i;
    }
  }
}

// The stock points at the live counter in Modules, so setting the start value through it changes
// the game's own state, and the check after the press reads the same counter.
struct ItemCase {
  const char* row;
  int* stock;
  int start, coins;
  const char* refusal;  // null: one more is bought
};

// The cases sit on both sides of each limit: 9998 hoverboards may become 9999 but no more, 9 head
// starts may become 10, and 6 score boosters may become 7. Head starts also show that 1999 coins
// are one too few.
TEST_F(ShopTest, BuyingAnItemAddsOneOrRefusesAndChangesNothing) {
  OpenShop();
  const ItemCase cases[] = {
      {"ItemHoverboard", &Modules::totalSkis, 5, 300, nullptr},  // exactly the price
      {"ItemHoverboard", &Modules::totalSkis, 9999, 5000, "Maximum number"},
      {"ItemHoverboard", &Modules::totalSkis, 9998, 5000, nullptr},
      {"ItemHeadStart", &Modules::totalHeadStart, 9, 2500, nullptr},
      {"ItemHeadStart", &Modules::totalHeadStart, 10, 2500, "Maximum number"},
      {"ItemHeadStart", &Modules::totalHeadStart, 0, 1999, "Not enough coins"},
      {"ItemScoreBooster", &Modules::totalScoreBooster, 6, 3000, nullptr},
      {"ItemScoreBooster", &Modules::totalScoreBooster, 7, 90000, "Maximum number"},
      {"ItemScoreBooster", &Modules::totalScoreBooster, 2, 0, "Not enough coins"},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.start) + " " + std::to_string(c.coins));
    zv::GameObject* row = Row(c.row);
    *c.stock = c.start;
    Modules::totalCoin = c.coins;
    // Read from the label before the press, so the expected charge is what the player saw and the
    // test needs no price list of its own. No reload is needed as with upgrades, because an item's
    // price does not depend on the stock.
    const int price = Modules::IntParseFast(Text(row, "TextCost"));
    Press(row);
    // Item rows have one label for both the stock line and the refusal, so after the message's
    // second both the text and the colour must return to normal.
    zv::Label* note = Child(row, "TextTotal")->GetComponent<zv::Label>();
    if (!c.refusal) {
      EXPECT_EQ(*c.stock, c.start + 1);
      EXPECT_EQ(Modules::totalCoin, c.coins - price);
      EXPECT_EQ(Coins(), std::to_string(c.coins - price));
      EXPECT_EQ(note->text, "Total: " + std::to_string(c.start + 1));
    } else {
      EXPECT_EQ(*c.stock, c.start);
      EXPECT_EQ(Modules::totalCoin, c.coins);
      EXPECT_EQ(note->text, c.refusal);
      EXPECT_EQ(note->color, (zv::Color{1, 0, 0, 1}));
      Run(1.1);
      EXPECT_EQ(note->text, "Total: " + std::to_string(c.start));
      EXPECT_NE(note->color, (zv::Color{1, 0, 0, 1}));
    }
  }
}

TEST_F(ShopTest, ThePriceChargedIsTheNumberOnTheButtonsLabel) {
  // Opening the shop and then the upgrades tab lets the rows of both lists start and write their
  // real prices first; otherwise a row starting later could overwrite the price the test puts on
  // its label.
  OpenUpgrades();
  shop->ButtonBuyItemClick();
  zv::GameObject* item = Row("ItemHeadStart");
  SetText(item, "TextCost", "123");
  Modules::totalCoin = 200;
  Modules::totalHeadStart = 0;
  Press(item);
  // The coins run 200 - 123 = 77, then 77 - 7 = 70, and the last label asks 71, which is refused
  // with coins and stock unchanged.
  EXPECT_EQ(Modules::totalCoin, 77);
  EXPECT_EQ(Modules::totalHeadStart, 1);
  shop->ButtonUpgradesClick();
  zv::GameObject* upgrade = Row("UpgradeMagnet");
  SetText(upgrade, "TextCost", "7");
  Press(upgrade);
  EXPECT_EQ(Modules::totalCoin, 70);
  EXPECT_EQ(Modules::levelUpgradeMagnet, 1);
  EXPECT_EQ(Text(upgrade, "TextCost"), "1000");  // the row writes the next real price
  shop->ButtonBuyItemClick();
  SetText(item, "TextCost", "71");
  Press(item);  // one coin short of the label's price
  EXPECT_EQ(Modules::totalCoin, 70);
  EXPECT_EQ(Modules::totalHeadStart, 1);
}

TEST_F(ShopTest, AMysteryBoxIsChargedOpenedAndReturnsToTheShop) {
  OpenShop();
  Modules::totalCoin = 800;
  Press(Row("ItemChestBox"));
  EXPECT_EQ(Modules::totalCoin, 300);
  EXPECT_EQ(Modules::nextPageOpenBox, "ShopItems");
  EXPECT_TRUE(page->containOpenBox->activeSelf());
  EXPECT_FALSE(page->containShopItem->activeSelf());
  Frames(2);
  zv::GameObject* tap = Modules::GetChildGameObject(page->containOpenBox.get(), "ButtonTapBox");
  // The same button has two roles, so the wait between the clicks matters: the first opens the
  // box, and the second, once the opening has had its time, leaves for the page named in
  // nextPageOpenBox.
  tap->GetComponent<zv::Button>()->Click();  // opens the box
  Run(1.5);
  tap->GetComponent<zv::Button>()->Click();  // moves on
  Frames(2);
  EXPECT_TRUE(page->containShopItem->activeSelf());
  EXPECT_FALSE(page->containOpenBox->activeSelf());
  // Compared with the current total rather than with 300, so the check holds even if the box's
  // content changes the coins.
  EXPECT_EQ(Coins(), std::to_string(Modules::totalCoin));
  // With too few coins nothing opens.
  Modules::totalCoin = 499;
  Press(Row("ItemChestBox"));
  EXPECT_EQ(Modules::totalCoin, 499);
  EXPECT_TRUE(page->containShopItem->activeSelf());
}

TEST_F(ShopTest, TabsSwitchListsAndTextsFollowTheLanguage) {
  OpenShop();
  EXPECT_TRUE(shop->panelBuyItem->activeSelf());
  EXPECT_FALSE(shop->panelUpgrades->activeSelf());
  shop->ButtonUpgradesClick();
  EXPECT_FALSE(shop->panelBuyItem->activeSelf());
  EXPECT_TRUE(shop->panelUpgrades->activeSelf());
  EXPECT_EQ(ui::GetText(shop->textJetpackNote), "Increase time to use JETPACK");
  EXPECT_EQ(ui::GetText(shop->textHoverboardNote), ui::Lang(AllLanguages::shopDetailHoverboard));
  EXPECT_EQ(Text(Row("ItemChestBox"), "TextTotal"), "Use right after purchase");
  shop->ButtonBuyItemClick();
  EXPECT_TRUE(shop->panelBuyItem->activeSelf());
  Modules::indexLanguage = 3;  // German
  // Setting the index alone is not relied on: this call rewrites the page's texts in the chosen
  // language, including the stock line that joins a translated word with the current number.
  shop->ChangeAllLanguage();
  EXPECT_EQ(Text(Row("ItemHoverboard"), "TextTotal"), AllLanguages::shopTotal[3] + " " + std::to_string(Modules::totalSkis));
  EXPECT_EQ(ui::GetText(shop->textBuy.front()), AllLanguages::shopButtonBuy[3]);
  EXPECT_EQ(ui::GetText(shop->textPlay), AllLanguages::menuPlay[3]);
  // One buy label per row: four in the items list and six in the upgrades list.
  EXPECT_EQ(shop->textBuy.size(), 10u);
}

TEST_F(ShopTest, HomeBackKeyAndPlayLeaveTheShop) {
  OpenShop();
  Modules::totalCoin = 300;
  Modules::totalSkis = 5;
  Press(Row("ItemHoverboard"));
  shop->ButtonGoHomeClick();
  EXPECT_EQ(ui::GetText(page->textTotalSkis), "6");  // the menu shows the bought hoverboard
  EXPECT_TRUE(page->containMainGame->activeSelf());
  EXPECT_FALSE(page->containShopItem->activeSelf());
  OpenShop();
  zv::Input::PressKey(zv::Key::Escape);
  Frames(2);
  EXPECT_TRUE(page->containMainGame->activeSelf());
  EXPECT_FALSE(page->containShopItem->activeSelf());
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  OpenShop();
  shop->ButtonPlayClick();
  EXPECT_FALSE(page->containShopItem->activeSelf());
  // Long enough for the transition to end and the intro to begin, yet short enough that the run
  // itself has not started, so the status is start and not play.
  Run(0.6);  // the main page's half-second play transition
  EXPECT_EQ(Modules::statusGame, StatusGame::start);
}

// Purchases go through the profile's own save operations into a file store, and
// a new start of the game reads them back.
class ShopRestartTest : public ShopTest {
 protected:
  // Named after the process id, so test processes running side by side do not share a profile
  // file.
  std::filesystem::path dir;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("zv-shop-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ShopTest::SetUp();
    // The base set-up comes first and the file store is opened after it, so that LoadDataSave
    // below fills the state from this empty profile and later saves go to the file.
    zv::Device::SetDataFolder(dir.string());
    ASSERT_TRUE(zv::KeyValueStore::Main().Open((dir / "profile.sqlite").string()));
    Modules::LoadDataSave();
  }
  // The store is closed before its folder is deleted, so the database file is no longer in use
  // when it goes.
  void TearDown() override {
    zv::KeyValueStore::Main().Close();
    zv::Device::SetDataFolder("");
    ShopTest::TearDown();
    std::filesystem::remove_all(dir);
  }
};

TEST_F(ShopRestartTest, PurchasesSurviveARestart) {
  Modules::totalCoin = 10000;
  // Assigning the coins changes memory only; this stores them. The purchases that follow are given
  // no such help, so they must save themselves to pass.
  Modules::SaveCoin();
  OpenUpgrades();
  Press(Row("UpgradeJetpack"));     // 500
  Press(Row("UpgradeJetpack"));     // 1000
  Press(Row("UpgradeHoverboard"));  // 500
  shop->ButtonBuyItemClick();
  Press(Row("ItemScoreBooster"));   // 3000
  Press(Row("ItemHoverboard"));     // 300
  const int skis = Modules::totalSkis;
  ASSERT_EQ(Modules::totalCoin, 10000 - 500 - 1000 - 500 - 3000 - 300);
  // Closing the store and resetting both state holders stands in for ending the game: whatever is
  // read after the reopening can only have come from the file.
  zv::KeyValueStore::Main().Close();
  Modules::ResetForTests();
  SaveLoadData::ResetForTests();
  ASSERT_TRUE(zv::KeyValueStore::Main().Open((dir / "profile.sqlite").string()));
  Modules::LoadDataSave();
  // The five purchases cost 5300 of the 10000 coins. The magnet level, which was not bought, must
  // still be 0, which shows that the levels are not mixed up when stored.
  EXPECT_EQ(Modules::totalCoin, 4700);
  EXPECT_EQ(Modules::levelUpgradeRocket, 2);
  EXPECT_EQ(Modules::levelUpgradeSkis, 1);
  EXPECT_EQ(Modules::levelUpgradeMagnet, 0);
  EXPECT_EQ(Modules::totalScoreBooster, 1);
  EXPECT_EQ(Modules::totalSkis, skis);
}

}  // namespace
