// The characters and boards page in the real main scene: the fresh profile's
// labels, buying with enough and too few coins (a refusal changes nothing),
// selecting owned items, the run using the choice, the choice surviving a
// restart, the back key acting as home, and the cells and price coin without pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "meta/flow_fixture.h"
#include "meta/page_hero.h"
#include "meta/page_main_game.h"
#include "platform/input/input.h"
#include "platform/render/picture.h"
#include "platform/ui/widgets.h"
#include "runner/hero_catalogue.h"
#include "runner/hero_controller.h"
#include "runner/skis_controller.h"
#include "scenes/game_scenes.h"
#include "state/save_load_data.h"

namespace {

class HeroPageTest : public zvtest::FlowTest {
 protected:
  PageMainGame* main = nullptr;
  PageConstructHero* hero = nullptr;

  void SetUp() override {
    FlowTest::SetUp();
    zv::Input::EnsureSystem();
    zv::Input::Clear();
    Modules::gameGuide = "NO";
    // The start-up load of the (empty) profile, which also picks the store's key.
    SaveLoadData::ResetForTests();
    Modules::LoadDataSave();
    std::string error;
    ASSERT_TRUE(HeroCatalogue::Load(error)) << error;
    Modules::listHeroUse = HeroCatalogue::heroes;
    Modules::listSkisUse = HeroCatalogue::boards;
    scenes::BuildMainScene(engine().activeScene());
    main = MainPage();
    ASSERT_NE(main, nullptr);
    Frames(2);
    ASSERT_TRUE(main->containHeroConstruct);
    zv::Transform* cam = main->containHeroConstruct->transform.Find("MainCamera");
    ASSERT_NE(cam, nullptr);
    hero = cam->gameObject()->GetComponent<PageConstructHero>();
    ASSERT_NE(hero, nullptr);
  }
  void OpenPage() {
    ClickNamed(main->containUIMenu.get(), "ButtonHero");
    Frames(2);
    ASSERT_TRUE(main->containHeroConstruct->activeSelf());
  }
  // Presses a button the way a tap does, found by its object's name.
  static void ClickNamed(zv::GameObject* root, const char* name) {
    zv::GameObject* g = Modules::GetChildGameObject(root, name);
    ASSERT_NE(g, nullptr) << name;
    ASSERT_TRUE(g->activeInHierarchy()) << name;
    g->GetComponent<zv::Button>()->Click();
  }
  std::string HeroLabel() const { return ui::GetText(hero->textValueHero); }
  std::string SkisLabel() const { return ui::GetText(hero->textValueSkis); }
  static bool Owns(const std::vector<std::string>& list, const char* code) {
    return std::find(list.begin(), list.end(), code) != list.end();
  }
  static std::string MenuHeroCode() {
    auto* runner = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
    return runner ? runner->idHero : "";
  }
  static std::string MenuSkisCode() {
    auto* runner = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
    auto* skis = runner && runner->mySkis ? runner->mySkis->GetComponent<SkisController>() : nullptr;
    return skis ? skis->idSkis : "";
  }
  // A new start of the game: the record from its initial values, the profile loaded.
  static void Restart() {
    Modules::ResetForTests();
    SaveLoadData::ResetForTests();
    Modules::LoadDataSave();
    // The loading scene publishes the catalogues again.
    Modules::listHeroUse = HeroCatalogue::heroes;
    Modules::listSkisUse = HeroCatalogue::boards;
  }
};

TEST_F(HeroPageTest, WithoutPicturesEachCellShowsItsNumberAndThePriceItsCoin) {
  if (zv::Pictures::available()) GTEST_SKIP() << "GL is running: the cells show pictures";
  OpenPage();
  Run(0.5);
  const auto& cells = hero->contentHero->transform.children();
  ASSERT_EQ(cells.size(), Modules::listHeroUse.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    zv::GameObject* number = Modules::GetChildGameObject(cells[i]->gameObject(), "Number");
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->activeInHierarchy()) << i;
    EXPECT_EQ(number->GetComponent<zv::Label>()->text, std::to_string(i + 1));
  }
  // The coin stands beside a price only.
  EXPECT_FALSE(hero->iconCoinHero->activeSelf()) << "beside SELECTED";
  ClickNamed(hero->gameObject()->transform.parent()->gameObject(), "ButtonNext");
  EXPECT_TRUE(hero->iconCoinHero->activeSelf()) << "not beside the price";
  hero->ButtonCoinHeroClick();  // too few coins
  EXPECT_FALSE(hero->iconCoinHero->activeSelf()) << "beside the refusal";
  Run(1.1);
  EXPECT_TRUE(hero->iconCoinHero->activeSelf()) << "not back with the price";
}

TEST_F(HeroPageTest, FreshProfileShowsTheSelectedCharacterAndThePricesOfOthers) {
  OpenPage();
  EXPECT_EQ(hero->codeHeroChoose, "001");
  EXPECT_EQ(HeroLabel(), "SELECTED");
  EXPECT_NE(ui::GetText(hero->textNoteHero).find("Max"), std::string::npos);
  ASSERT_TRUE(hero->heroChooseShow);
  EXPECT_EQ(hero->heroChooseShow->GetComponent<HeroController>()->idHero, "001");
  ClickNamed(hero->gameObject()->transform.parent()->gameObject(), "ButtonNext");
  EXPECT_EQ(hero->codeHeroChoose, "002");
  EXPECT_EQ(HeroLabel(), "10000");
  EXPECT_NE(ui::GetText(hero->textNoteHero).find("Stella"), std::string::npos);
  EXPECT_EQ(hero->heroChooseShow->GetComponent<HeroController>()->idHero, "002");
  // The list is built a cell per fixed step, one cell per character.
  Run(0.5);
  EXPECT_EQ(hero->contentHero->transform.childCount(), Modules::listHeroUse.size());
  EXPECT_FALSE(hero->mesLoadListHero);
}

struct BuyCase {
  bool board;
  int coins;
  bool bought;
};

TEST_F(HeroPageTest, BuyingChargesTheLabelPriceOrChangesNothing) {
  const BuyCase cases[] = {{false, 12000, true}, {false, 9999, false}, {true, 10000, true}, {true, 500, false}};
  bool first = true;
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.board ? "board" : "character") << " with " << c.coins);
    if (!first) {  // a fresh scene and profile per case
      TearDown();
      SetUp();
    }
    first = false;
    Modules::totalCoin = c.coins;
    Modules::SaveCoin();
    OpenPage();
    if (c.board) hero->ButtonBuySkisClick(true);
    hero->ButtonNextClick();
    ASSERT_EQ(c.board ? hero->codeSkisChoose : hero->codeHeroChoose, "002");
    ASSERT_EQ(c.board ? SkisLabel() : HeroLabel(), "10000");
    const StatusGame before = Modules::statusGame;
    c.board ? hero->ButtonCoinSkisClick() : hero->ButtonCoinHeroClick();
    const std::vector<std::string>& owned = c.board ? Modules::listSkisUnlock : Modules::listHeroUnlock;
    const std::string& used = c.board ? Modules::codeSkisUse : Modules::codeHeroUse;
    if (c.bought) {
      EXPECT_EQ(Modules::totalCoin, c.coins - 10000);
      EXPECT_TRUE(Owns(owned, "002"));
      EXPECT_EQ(used, "002");
      EXPECT_EQ(c.board ? SkisLabel() : HeroLabel(), "SELECTED");
      EXPECT_EQ(Modules::statusGame, StatusGame::over);
    } else {
      EXPECT_EQ(c.board ? SkisLabel() : HeroLabel(), "NOT ENOUGH");
      // Taps while the error shows are ignored, even with coins given meanwhile.
      Modules::totalCoin = 100000;
      c.board ? hero->ButtonCoinSkisClick() : hero->ButtonCoinHeroClick();
      EXPECT_EQ(Modules::totalCoin, 100000);
      Modules::totalCoin = c.coins;
      EXPECT_FALSE(Owns(owned, "002"));
      EXPECT_EQ(used, "001");
      EXPECT_EQ(Modules::statusGame, before);
      Run(1.1);
      EXPECT_EQ(c.board ? SkisLabel() : HeroLabel(), "10000");
    }
    // What was saved is what the record holds.
    Restart();
    EXPECT_EQ(Modules::totalCoin, c.bought ? c.coins - 10000 : c.coins);
    EXPECT_EQ(Owns(c.board ? Modules::listSkisUnlock : Modules::listHeroUnlock, "002"), c.bought);
    EXPECT_EQ(c.board ? Modules::codeSkisUse : Modules::codeHeroUse, c.bought ? "002" : "001");
  }
}

TEST_F(HeroPageTest, SelectingAnOwnedCharacterIsFreeAndTheRunUsesTheChoice) {
  Modules::listHeroUnlock = {"001", "003"};
  Modules::listSkisUnlock = {"001", "004"};
  Modules::totalCoin = 50;
  OpenPage();
  hero->ButtonHeroClick("003");
  EXPECT_EQ(HeroLabel(), "UNLOCKED");
  hero->ButtonCoinHeroClick();
  hero->ButtonBuySkisClick(true);
  hero->ButtonSkisClick("004");
  EXPECT_EQ(SkisLabel(), "UNLOCKED");
  hero->ButtonCoinSkisClick();
  EXPECT_EQ(Modules::totalCoin, 50);
  EXPECT_EQ(Modules::codeHeroUse, "003");
  EXPECT_EQ(Modules::codeSkisUse, "004");
  // Home rebuilds the menu character with the new character and board.
  ClickNamed(hero->gameObject()->transform.parent()->gameObject(), "ButtonGoHome");
  Frames(2);
  EXPECT_TRUE(main->containMainGame->activeSelf());
  EXPECT_FALSE(main->containHeroConstruct->activeSelf());
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_EQ(MenuHeroCode(), "003");
  EXPECT_EQ(MenuSkisCode(), "004");
  // The run starts with that character.
  main->ClickPlayGame(false);
  Run(2.1);  // the half-second play transition, then the intro
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(MenuHeroCode(), "003");

  // After a restart the same character and board are chosen and shown.
  Restart();
  EXPECT_EQ(Modules::codeHeroUse, "003");
  EXPECT_EQ(Modules::codeSkisUse, "004");
  main->ResetGame();
  Frames(2);
  EXPECT_EQ(MenuHeroCode(), "003");
  EXPECT_EQ(MenuSkisCode(), "004");
}

TEST_F(HeroPageTest, TheBackKeyActsAsHome) {
  OpenPage();
  zv::Input::PressKey(zv::Key::Escape);
  Frames(2);
  EXPECT_TRUE(main->containMainGame->activeSelf());
  EXPECT_FALSE(main->containHeroConstruct->activeSelf());
  // Without a selection home only switches containers: the menu character stays.
  const zv::GameObject* before = Modules::mainCharacter.get();
  OpenPage();
  hero->ButtonHeroClick("002");
  zv::Input::PressKey(zv::Key::Escape);
  Frames(2);
  EXPECT_TRUE(main->containMainGame->activeSelf());
  EXPECT_EQ(Modules::mainCharacter.get(), before);
  EXPECT_EQ(Modules::codeHeroUse, "001");
}

TEST_F(HeroPageTest, TheBoardTabShowsTheCharacterRidingTheBoard) {
  OpenPage();
  hero->ButtonBuySkisClick(true);
  hero->ButtonSkisClick("003");
  ASSERT_TRUE(hero->heroChooseShow);
  zv::GameObject* attached = Modules::GetChildGameObject(hero->heroChooseShow.get(), "Skis");
  ASSERT_NE(attached, nullptr);
  EXPECT_TRUE(attached->activeInHierarchy());
  EXPECT_EQ(hero->heroChooseShow->GetComponent<HeroController>()->mySkis.get(), HeroCatalogue::FindBoard("003"));
  EXPECT_EQ(SkisLabel(), "15000");
  EXPECT_FALSE(ui::GetText(hero->textNoteSkis).empty());
}

}  // namespace
