// Missions and challenges in the real main scene: pickups advance the mission and
// the word, completion saves the codes and pays once, the banners show during a
// run, the dialogs adopt and drop codes that survive a restart, the track shows
// the content's models, and a broken content file is refused by name and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "meta/daily_offers.h"
#include "meta/flow_fixture.h"
#include "meta/missions_content.h"
#include "meta/missions_controller.h"
#include "meta/page_main_game.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "state/boundary.h"
#include "scenes/game_scenes.h"
#include "platform/render/camera.h"
#include "state/profile_codec.h"
#include "state/save_load_data.h"
#include "track/item_information.h"

namespace {

// Drives missions and letter challenges through the built main scene and checks the panels, the
// totals and the saved profile. A test puts a semicolon-separated code into the shared Modules
// state, starts a run, then calls the pickup callbacks in Boundary as a collected item would.
// Progress and payouts are read back from Modules, from the labels on screen and from storage.
// Codes have to be set before the run starts, because starting it resets the progress they
// describe. The last test needs no scene: it feeds damaged copies of the content files to the
// loader and checks that a refusal leaves the tables as they were.
class MissionsTest : public zvtest::FlowTest {
 protected:
  PageMainGame* page = nullptr;
  void SetUp() override {
    FlowTest::SetUp();
    zv::Input::EnsureSystem();
    zv::Input::Clear();
    Modules::gameGuide = "NO";
    Build();
  }
  // The clock outlives a single test, so the fixed one that the dialog test installs is removed
  // here before the base class cleans up.
  void TearDown() override {
    zv::Device::SetClock(nullptr);
    FlowTest::TearDown();
  }
  // Also called by Restart, where it replaces the page pointer left over from the previous scene.
  // Anything else a test fetched from the old scene has to be fetched again.
  void Build() {
    scenes::BuildMainScene(engine().activeScene());
    page = MainPage();
    ASSERT_NE(page, nullptr);
    Frames(2);
  }
  // Can be called again within one test: ResetGame first returns the page to its starting state,
  // then play is pressed. The final check makes sure later pickups happen in a run that is really
  // in play.
  void StartRun() {
    page->ResetGame();
    Frames(1);
    page->ClickPlayGame(false);
    Run(1.8);  // the half-second play transition, then the intro
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
  }
  // Looks up path0 under root and, if path1 is given, path1 under that result. An object that is
  // not found gives "(none)", so a comparison fails with a readable value; an object that is found
  // must carry a Label.
  static std::string Text(zv::GameObject* root, const char* path0, const char* path1 = nullptr) {
    zv::GameObject* g = Modules::GetChildGameObject(root, path0);
    if (path1) g = Modules::GetChildGameObject(g, path1);
    return g ? g->GetComponent<zv::Label>()->text : "(none)";
  }
  std::string MissionBanner() const { return Text(Modules::panelMissions.get(), "TextMissions", "TextMissions"); }
  // Finds the label by position, not by name: the second child of the bonus panel holds the icon
  // first and the amount second. Reordering those children breaks this helper and the icon check
  // in the rewards test.
  std::string RewardAmount() const {
    return Modules::panelBonus->transform.GetChild(1)->GetChild(1)->gameObject()->GetComponent<zv::Label>()->text;
  }
  // The letters of the challenge banner, in order, with whether each is yellow (taken).
  std::vector<std::pair<std::string, bool>> ChallengeBanner() const {
    std::vector<std::pair<std::string, bool>> out;
    zv::GameObject* content = Modules::GetChildGameObject(Modules::panelChallenge.get(), "Content");
    for (zv::Transform* c : content->transform.children()) {
      // An object marked destroyed can still be listed among the children, so letters from an
      // earlier state of the banner are left out.
      if (c->gameObject()->destroyed()) continue;
      const zv::Label* l = c->gameObject()->GetComponent<zv::Label>();
      // Only the green channel is tested: above 0.9 counts as yellow, so the colour of letters
      // still to take must stay at or below that.
      out.push_back({l->text, l->color.g > 0.9f});
    }
    return out;
  }
  // One start of the game as in a new process: the profile load, then the scene.
  void Restart() {
    // The in-memory state is wiped before the profile is loaded, so only values that were really
    // saved come back. The guide is switched off again afterwards because the reset and the load
    // may both have changed it.
    zv::Engine::ResetForTests();
    Modules::ResetForTests();
    SaveLoadData::ResetForTests();
    Modules::UpdateTotalUseGame();
    Modules::LoadDataSave();
    Modules::gameGuide = "NO";
    Build();
  }
  // Reads storage instead of Modules, so a test can tell a saved value from one that only changed
  // in memory.
  static std::string Saved(const char* key) { return SaveLoadData::LoadData(key, true); }
};

TEST_F(MissionsTest, MissionPickupsAdvanceTheBannerAndCompletionSavesAndPaysOnce) {
  // Counting fields from 0, field 2 is the index into listMissions, field 3 the pickups needed,
  // field 4 the reward kind and field 5 its amount: here three of item 2 for 250 coins.
  const std::string code = "M1;1;2;3;0;250";
  Modules::dataMissionsUse = code;
  Modules::totalCoin = 10;
  StartRun();
  ASSERT_TRUE(Boundary::Get().missionPickup);
  EXPECT_TRUE(Modules::panelMissions->activeSelf());
  EXPECT_EQ(MissionBanner(), "0/3");
  EXPECT_EQ(ui::ImageSprite(ui::ImageOf(Modules::GetChildGameObject(Modules::panelMissions.get(), "IconMissions"))),
            Modules::listMissions[2].icon);
  Boundary::Get().missionPickup();
  Boundary::Get().missionPickup();
  EXPECT_EQ(MissionBanner(), "2/3");
  EXPECT_EQ(Saved("SaveDataMissions"), "");  // nothing completed yet: the code is not touched
  EXPECT_FALSE(Modules::panelBonus->activeSelf());
  Boundary::Get().missionPickup();
  // Completed: the code moves to the old one, both saved; 250 coins pay 200.
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(Modules::dataMissionsOld, code);
  EXPECT_EQ(Saved("SaveDataMissionsOld"), code);
  EXPECT_EQ(Modules::totalCoin, 210);
  EXPECT_EQ(Saved("SaveCoin"), "210");
  EXPECT_FALSE(Modules::panelMissions->activeSelf());
  EXPECT_TRUE(Modules::panelBonus->activeSelf());
  EXPECT_EQ(RewardAmount(), "x200");
  // Pickups already on the track only raise the counter.
  Boundary::Get().missionPickup();
  // The total is still 10 + 200 = 210: a pickup after completion must not pay again.
  EXPECT_EQ(Modules::totalCoin, 210);
  EXPECT_FALSE(Modules::panelMissions->activeSelf());
}

TEST_F(MissionsTest, TheCountStartsAgainAtEveryRun) {
  // Three pickups are needed for 2 keys. Two in the first run leave it one short, so a count
  // carried into the next run would show in the banner.
  Modules::dataMissionsUse = "M1;1;0;3;1;2";
  const int keys = Modules::totalKey;
  StartRun();
  Boundary::Get().missionPickup();
  Boundary::Get().missionPickup();
  // Ends the first run by hand, without a crash, before the next one is started.
  Modules::statusGame = StatusGame::over;
  StartRun();
  EXPECT_EQ(Modules::runItemMissions, 0);
  EXPECT_EQ(MissionBanner(), "0/3");
  EXPECT_EQ(Modules::totalKey, keys);
}

// The field shown is the text on the bonus panel, which gives the amount awarded even when the cap
// lets less of it into the total.
struct RewardCase {
  int kind, amount, before, expectTotal;
  const char* shown;
};

TEST_F(MissionsTest, RewardsAreRoundedCappedAndSaved) {
  // Low caps make the limits reachable: 9 boards with 4 more stay 9, 4 head starts plus 2 stop at
  // 5, and 3 score boosters plus 7 stop at 7.
  Modules::maxHoverboard = 9;
  Modules::maxHeadstart = 5;
  Modules::maxScorebooster = 7;
  // Coins go to the nearest hundred, with halves going to the even hundred: 150 gives 200, 250
  // also gives 200 and 350 gives 400. An amount of 40 would round to nothing, yet pays 100.
  const RewardCase cases[] = {
      {0, 40, 0, 100, "x100"},   {0, 150, 0, 200, "x200"}, {0, 250, 0, 200, "x200"}, {0, 350, 0, 400, "x400"},
      {1, 3, 2, 5, "x3"},        {2, 4, 9, 9, "x4"},       {3, 2, 4, 5, "x2"},       {4, 7, 3, 7, "x7"},
  };
  // Both arrays are indexed by reward kind, so their order must match the kinds 0 to 4.
  const char* keys[] = {"SaveCoin", "SaveKey", "SaveSkis", "SaveHeadStart", "SaveScoreBooster"};
  int* totals[] = {&Modules::totalCoin, &Modules::totalKey, &Modules::totalSkis, &Modules::totalHeadStart,
                   &Modules::totalScoreBooster};
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.kind * 1000 + c.amount);
    *totals[c.kind] = c.before;
    // Taken after the starting total is set, so it shows whether another kind of reward leaks into
    // the head starts. Kind 3 is the head start itself and is left out of that check.
    const int headStarts = Modules::totalHeadStart;
    Modules::BonusMissionsChallenge(c.kind, "", c.amount, zv::Vec3::Zero());
    EXPECT_EQ(*totals[c.kind], c.expectTotal);
    EXPECT_EQ(Saved(keys[c.kind]), std::to_string(c.expectTotal));
    EXPECT_EQ(RewardAmount(), c.shown);
    if (c.kind != 3) {
      EXPECT_EQ(Modules::totalHeadStart, headStarts);
    }
    EXPECT_EQ(ui::ImageSprite(ui::ImageOf(Modules::panelBonus->transform.GetChild(1)->GetChild(0)->gameObject())),
              Modules::listIconBonus[c.kind]);
  }
}

TEST_F(MissionsTest, TakingTheLettersInOrderCompletesTheChallenge) {
  // Field 2 is the word, field 3 the reward kind, here keys, and field 4 the range the amount is
  // drawn from.
  const std::string code = "C1;1;RUN;1;5,8";
  Modules::dataChallengeUse = code;
  StartRun();
  ASSERT_TRUE(Boundary::Get().challengePickup);
  // The upper end is excluded, so 5,8 can give 5, 6 or 7. The drawn value is remembered below
  // because completion has to pay exactly that amount.
  EXPECT_GE(Modules::totalBonusChallenge, 5);
  EXPECT_LT(Modules::totalBonusChallenge, 8);
  const int reward = Modules::totalBonusChallenge, keys = Modules::totalKey;
  EXPECT_TRUE(Boundary::Get().challengePickup("R", 0));
  Frames(1);
  const std::vector<std::pair<std::string, bool>> afterR = {{"R", true}, {"U", false}, {"N", false}};
  EXPECT_EQ(ChallengeBanner(), afterR);
  EXPECT_TRUE(Modules::panelChallenge->activeSelf());
  // A letter out of order is ignored.
  EXPECT_FALSE(Boundary::Get().challengePickup("N", 2));
  EXPECT_EQ(Modules::listTextColect.size(), 1u);
  EXPECT_TRUE(Boundary::Get().challengePickup("U", 1));
  // The letter that completes the word also returns false, just like a refused one. The cleared
  // code and the added keys are what tell the two apart.
  EXPECT_FALSE(Boundary::Get().challengePickup("N", 2));
  EXPECT_EQ(Modules::dataChallengeUse, "");
  EXPECT_EQ(Saved("SaveDataChallenge"), "");
  EXPECT_EQ(Saved("SaveDataChallengeOld"), code);
  EXPECT_EQ(Modules::totalKey, keys + reward);
  EXPECT_FALSE(Modules::panelChallenge->activeSelf());
  EXPECT_TRUE(Modules::panelBonus->activeSelf());
}

TEST_F(MissionsTest, RepeatedLettersCountEachPositionAndTheRangeMayBeOneValue) {
  Modules::dataChallengeUse = "C2;1;ZOOM;1;5,5";
  const int keys = Modules::totalKey;
  StartRun();
  EXPECT_EQ(Modules::totalBonusChallenge, 5);
  // Takes Z at position 0 and the first O at position 1, leaving the second O and M.
  for (int i : {0, 1}) EXPECT_TRUE(Boundary::Get().challengePickup(Modules::listTextRequire[i], i));
  EXPECT_FALSE(Boundary::Get().challengePickup("O", 1));  // that position is taken already
  EXPECT_TRUE(Boundary::Get().challengePickup("O", 2));
  EXPECT_FALSE(Boundary::Get().challengePickup("M", 3));
  EXPECT_EQ(Modules::totalKey, keys + 5);
}

TEST_F(MissionsTest, TheBannersShowDuringARunAndTheChallengeBannerHidesAfterTwoSeconds) {
  Modules::dataMissionsUse = "M1;1;1;2;1;1";
  Modules::dataChallengeUse = "C1;1;RUN;0;200,500";
  // In the menu neither banner shows.
  page->ResetGame();
  Frames(1);
  EXPECT_FALSE(Modules::panelMissions->activeSelf());
  EXPECT_FALSE(Modules::panelChallenge->activeSelf());
  StartRun();
  ASSERT_TRUE(Modules::panelMissions->activeInHierarchy());
  EXPECT_EQ(MissionBanner(), "0/2");
  EXPECT_TRUE(Modules::panelChallenge->activeSelf());
  EXPECT_EQ(ChallengeBanner().size(), 3u);
  // Long enough to pass the two seconds of the challenge banner, while the mission banner has to
  // stay.
  Run(2.5);
  EXPECT_TRUE(Modules::panelMissions->activeSelf());
  EXPECT_FALSE(Modules::panelChallenge->activeSelf());
}

TEST_F(MissionsTest, TheDialogsAdoptAndDropCodesThatSurviveARestart) {
  // A fixed day keeps the offers the same before and after the restart. It is set before Restart
  // so that the scene is built on that day too.
  zv::Device::SetClock([] { return zv::LocalDateTime{2026, 12, 25, 10, 0, 0}; });
  Restart();
  const std::vector<std::string> missionOffers = DailyOffers::Missions(DailyOffers::tables, zv::Device::Now());
  const std::vector<std::string> challengeOffers = DailyOffers::Challenges(DailyOffers::tables, zv::Device::Now());
  // Two mission offers are needed because the end of the test cancels the first and expects the
  // second.
  ASSERT_GE(missionOffers.size(), 2u);
  ASSERT_GE(challengeOffers.size(), 1u);
  MissionsController* missions = page->gameObject()->GetComponent<MissionsController>();
  ChallengeController* challenge = page->gameObject()->GetComponent<ChallengeController>();
  ASSERT_NE(missions, nullptr);
  ASSERT_NE(challenge, nullptr);
  // The menu's buttons are shown and open their dialogs on the day's first offers.
  zv::GameObject* button = Modules::GetChildGameObject(page->containUIMenu.get(), "ButtonMissions");
  ASSERT_TRUE(button && button->activeInHierarchy());
  button->GetComponent<zv::Button>()->Click();
  Modules::GetChildGameObject(page->containUIMenu.get(), "ButtonChallenge")->GetComponent<zv::Button>()->Click();
  Frames(2);
  EXPECT_TRUE(page->missionsBox->activeSelf());
  EXPECT_EQ(ui::GetText(missions->textApplyCancel), "Apply");
  // Field 5 is the reward amount, so an offer ending in 250 would read "x250".
  EXPECT_EQ(ui::GetText(missions->numResult), "x" + profile_codec::SplitList(missionOffers[0])[5]);
  // One button does both jobs: with no code in use it adopts the offer shown, and with one in use
  // it drops it.
  missions->ButtonApplyCancelClick();
  challenge->ButtonApplyCancelClick();
  EXPECT_EQ(ui::GetText(missions->textApplyCancel), "Cancel");
  EXPECT_EQ(Saved("SaveDataMissions"), missionOffers[0]);
  EXPECT_EQ(Saved("SaveDataChallenge"), challengeOffers[0]);
  EXPECT_EQ(ui::GetText(challenge->textValueText), profile_codec::SplitList(challengeOffers[0])[2]);

  // A restart: a fresh record loads the profile and the scene is built again.
  Restart();
  EXPECT_EQ(Modules::dataMissionsUse, missionOffers[0]);
  EXPECT_EQ(Modules::dataChallengeUse, challengeOffers[0]);
  // The restart built a new scene, so the component has to be looked up again; the earlier pointer
  // belongs to the old one.
  missions = page->gameObject()->GetComponent<MissionsController>();
  EXPECT_EQ(ui::GetText(missions->textApplyCancel), "Cancel");
  EXPECT_FALSE(missions->textNoContent->gameObject()->activeSelf());
  EXPECT_EQ(Modules::totalItemMissions, Modules::IntParseFast(profile_codec::SplitList(Modules::dataMissionsUse)[3]));

  // Cancel drops the code and saves at once; the next offer is shown.
  missions->ButtonApplyCancelClick();
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(Saved("SaveDataMissions"), "");
  EXPECT_EQ(ui::GetText(missions->textApplyCancel), "Apply");
  EXPECT_EQ(Modules::dataMissionsNew, missionOffers[1]);
}

TEST_F(MissionsTest, TheTrackShowsTheContentModelsOnlyWhileActive) {
  zv::GameObject* mission = Create("missions");
  auto* item = mission->AddComponent<ItemInformation>();
  item->typeItem = TypeItems::missions;
  zv::GameObject* letter = Create("challenge");
  auto* letterItem = letter->AddComponent<ItemInformation>();
  letterItem->typeItem = TypeItems::challenge;
  Modules::statusGame = StatusGame::play;
  item->CallStart();
  letterItem->CallStart();
  EXPECT_FALSE(mission->activeSelf());  // nothing active: hidden
  EXPECT_FALSE(letter->activeSelf());
  Modules::dataMissionsUse = "M1;1;1;2;1;1";
  Modules::dataChallengeUse = "C1;1;RUN;0;200,500";
  // The codes are only text until these resets turn them into the required count and the list of
  // letters.
  Modules::ResetMissions();
  Modules::ResetChallenge();
  // With R already taken from RUN, the next letter on the track has to be U at index 1.
  Modules::listTextColect = {"R"};
  // The first CallStart hid both objects, so they are switched on again before the second.
  mission->SetActive(true);
  letter->SetActive(true);
  item->CallStart();
  letterItem->CallStart();
  EXPECT_TRUE(mission->activeSelf());
  ASSERT_TRUE(item->meshShow);
  EXPECT_NE(item->meshShow->GetComponent<zv::MeshRenderer>(), nullptr);
  EXPECT_EQ(letterItem->valueText, "U");
  EXPECT_EQ(letterItem->indexText, 1);
  ASSERT_TRUE(letterItem->meshShow);
}

struct BrokenCase {
  const char* what;
  const char* file;      // missions.json or offers.json
  std::string from, to;  // a text of the shipped file and its broken replacement
  const char* field;
};

// A file that cannot be opened gives an empty string, which the test checks for before it uses the
// text.
std::string ReadShipped(const char* file) {
  std::ifstream in(std::string(ZV_CONTENT_DIR) + "/missions/" + file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(MissionsContentTest, ABrokenFileIsRefusedNamingTheFileAndTheField) {
  zv::SetLogQuiet(true);
  zv::Engine::ResetForTests();
  const std::string shipped[2] = {ReadShipped("missions.json"), ReadShipped("offers.json")};
  ASSERT_FALSE(shipped[0].empty());
  ASSERT_FALSE(shipped[1].empty());
  const BrokenCase cases[] = {
      {"an unknown mission kind", "offers.json", "{\"item\": 0, \"count\": [3, 5]}", "{\"item\": 9, \"count\": [3, 5]}",
       "missions.items[0]"},
      {"a count range upside down", "offers.json", "{\"item\": 1, \"count\": [3, 5]}",
       "{\"item\": 1, \"count\": [5, 3]}", "missions.items[1]"},
      {"a reward kind beyond 4", "offers.json", "{\"kind\": 1, \"amount\": [1, 3]}", "{\"kind\": 7, \"amount\": [1, 3]}",
       "missions.rewards[1]"},
      {"coins the payout would round", "offers.json", "\"amount\": [200, 800], \"step\": 100",
       "\"amount\": [250, 850], \"step\": 100", "missions.rewards[0]"},
      {"a letter without a glyph", "offers.json", "\"RUN\"", "\"RU7\"", "challenges.words[0]"},
      {"a bad range", "offers.json", "\"range\": [300, 800]", "\"range\": [300]", "challenges.rewards[0]"},
      {"no offers a day", "offers.json", "\"perDay\": 5", "\"perDay\": 0", "perDay"},
      {"an unknown reward icon", "missions.json", "\"coin\"", "\"coins\"", "rewardIcons[0]"},
      {"a short glyph row", "missions.json", "\"01110\"", "\"0111\"", "letters.glyphs.A[0]"},
      {"not JSON", "missions.json", "{", "[[", "not valid JSON"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zv_missions_broken" / "missions";
    std::filesystem::create_directories(dir);
    const bool offers = std::string(c.file) == "offers.json";
    std::string text = shipped[offers ? 1 : 0];
    // Only the first match is replaced, so the expected field depends on the order of entries in
    // the shipped file. The assertion catches a shipped file that no longer contains the text.
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    // Each case breaks one file and writes the other intact, so the name in the error must be that
    // of the broken one. The temporary streams close at the end of their statements, so both files
    // are complete before the load.
    std::ofstream(dir / "missions.json") << (offers ? shipped[0] : text);
    std::ofstream(dir / "offers.json") << (offers ? text : shipped[1]);
    Modules::ResetForTests();
    // Recognisable starting values: a list of one icon and empty tables. A refused load that had
    // already stored part of its content would change the size or perDay.
    Modules::listIconBonus = {nullptr};
    DailyOffers::tables = {};
    std::string error;
    // The loader gets the parent directory and looks for the missions folder itself, which is why
    // the copies are written into a folder of that name.
    EXPECT_FALSE(MissionsContent::LoadFrom(dir.parent_path().string(), error));
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    EXPECT_EQ(Modules::listIconBonus.size(), 1u);  // nothing was replaced
    EXPECT_EQ(DailyOffers::tables.perDay, 0);
  }
  std::string error;
  // The shipped files must still load after all the refusals, giving an icon for each of the five
  // reward kinds and 26 letters.
  EXPECT_TRUE(MissionsContent::Load(error)) << error;
  EXPECT_EQ(Modules::listIconBonus.size(), 5u);
  EXPECT_EQ(Modules::listChallenge.size(), 26u);
  EXPECT_EQ(DailyOffers::tables.perDay, 5);
  Modules::ResetForTests();
  zv::Engine::ResetForTests();
}

}  // namespace
