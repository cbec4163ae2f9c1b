// The record: initial values, one reset for tests, and the enumerations' integers.
#include "state/state_fixture.h"

namespace {

using zvtest::StateTest;

// Pins the static starting state of Modules and the integer values of selected enumeration
// members. The reset test first changes fields of several kinds, calls ResetForTests and then
// compares them, along with fields it never touched, against their initial values. Because this
// state is static, a field left out of the reset would carry its value into whatever runs next.
class ModulesTest : public StateTest {};

TEST_F(ModulesTest, ResetForTestsGivesEveryFieldItsInitialValue) {
  zv::GameObject* hero = Create("Hero");
  // Each value set here differs from its initial one, so a field the reset misses fails below.
  Modules::totalKey = 0;
  Modules::totalScore = 5;
  Modules::listHeroUnlock = {"001", "002"};
  Modules::statusGame = StatusGame::over;
  Modules::speedGame = 1.2f;
  Modules::useMagnet = true;
  Modules::timeUseSkis = {1, 1};
  Modules::pitchCoin = 0.75f;
  Modules::fbName = "Ann";
  Modules::nextPageOpenBox = "";
  Modules::mainCharacter = hero;
  Modules::listHeroUse.push_back(hero);
  Modules::numberSkisBonus = {0, 0};
  Modules::ResetForTests();

  EXPECT_EQ(Modules::versionCode, 2);
  // These are the values before a profile is loaded; loading an empty store sets totalKey to 0
  // instead.
  EXPECT_EQ(Modules::totalKey, 10);
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_EQ(Modules::totalScore, 100.0f);
  EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_EQ(Modules::speedGame, 0.78f);
  EXPECT_FALSE(Modules::useMagnet);
  EXPECT_EQ(Modules::timeUseSkis, (zv::Vec2{10, 12}));
  EXPECT_EQ(Modules::timeUseCable, (zv::Vec2{5, 10}));
  EXPECT_EQ(Modules::pitchCoin, 0.95f);
  EXPECT_EQ(Modules::numChangePith, 0.04f);
  EXPECT_EQ(Modules::fbName, "Null");
  EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
  EXPECT_FALSE(Modules::mainCharacter);
  EXPECT_TRUE(Modules::listHeroUse.empty());
  EXPECT_EQ(Modules::numberSkisBonus, (zv::Vec2{1, 3}));
  EXPECT_EQ(Modules::numberKeyBonus, (zv::Vec2{1, 2}));
  EXPECT_EQ(Modules::KTCScenes, (zv::Vec2{480, 800}));
  EXPECT_EQ(Modules::coinMaxInvite, 5000);
  EXPECT_EQ(Modules::coinBonusInvite, 300);
  EXPECT_EQ(Modules::gameGuide, "YES");
  EXPECT_TRUE(Modules::allowUseHoverbike);
  EXPECT_TRUE(Modules::autoGetMissions);
  EXPECT_EQ(Modules::maxHoverboard, 9999);
  EXPECT_EQ(Modules::rangeShowCoin, 50.0f);
}

// Checking members further down an enumeration catches an insertion or reordering ahead of them
// that shifts their integers.
TEST_F(ModulesTest, EnumerationsHaveTheirSavedIntegers) {
  EXPECT_EQ(static_cast<int>(StatusGame::menu), 0);
  EXPECT_EQ(static_cast<int>(StatusGame::over), 5);
  EXPECT_EQ(static_cast<int>(StatusGame::stop), 7);
  EXPECT_EQ(static_cast<int>(StatusHero::fallC), 9);
  EXPECT_EQ(static_cast<int>(TypeItems::hoverboard), 7);
  EXPECT_EQ(static_cast<int>(TypeItems::hoverbike), 11);
  EXPECT_EQ(static_cast<int>(TypeItems::endTunner), 19);
  EXPECT_EQ(static_cast<int>(TypeBarrier::slowSpeed), 3);
  EXPECT_EQ(static_cast<int>(TypeCollider::slower), 5);
  EXPECT_EQ(static_cast<int>(TypeFalling::policeCatch), 3);
  EXPECT_EQ(static_cast<int>(TypeMagnet::hoverboard), 2);
}

}  // namespace
