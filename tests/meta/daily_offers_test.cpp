// The day's offers: drawn from the date alone (the same day gives the same offers,
// the next day others), every code parses against the content and can be done on
// the track it ships with, the dialogs walk the day's list without offering a taken
// one twice, and a saved or offered code that does not parse is refused with
// nothing saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "meta/daily_offers.h"
#include "meta/flow_fixture.h"
#include "meta/missions_content.h"
#include "meta/missions_controller.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/store/kv_store.h"
#include "platform/ui/graphic.h"
#include "state/boundary.h"
#include "state/profile_codec.h"
#include "state/save_load_data.h"
#include "track/track_content.h"

namespace {

using profile_codec::SplitList;

// What an offer asks and pays, without its date and place in the list.
std::string Body(const std::string& code) {
  const std::vector<std::string> f = SplitList(code);
  std::string out;
  for (size_t i = 2; i < f.size(); ++i) out += f[i] + ";";
  return out;
}

zv::LocalDateTime Day(int year, int month, int day) { return {year, month, day, 12, 0, 0}; }

// Every day from 2026-01-01 on, n of them, through month and year ends.
std::vector<zv::LocalDateTime> Days(int n) {
  static const int kMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::vector<zv::LocalDateTime> out;
  zv::LocalDateTime d = Day(2026, 1, 1);
  for (int i = 0; i < n; ++i) {
    out.push_back(d);
    const bool leap = d.year % 4 == 0 && (d.year % 100 != 0 || d.year % 400 == 0);
    if (++d.day > kMonth[d.month - 1] + (d.month == 2 && leap)) {
      d.day = 1;
      if (++d.month > 12) d.month = 1, ++d.year;
    }
  }
  return out;
}

class DailyOffersTest : public zvtest::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    zv::SetLogQuiet(true);
    std::string error;
    ASSERT_TRUE(MissionsContent::Load(error)) << error;
    ASSERT_TRUE(LoadTrackContent(std::string(ZV_CONTENT_DIR) + "/track", track, error)) << error;
  }
  void TearDown() override {
    zv::Device::SetClock(nullptr);
    FlowTest::TearDown();
  }
  TrackContent track;
};

TEST_F(DailyOffersTest, TheSameDateGivesTheSameOffersAndOtherDatesOthers) {
  const OfferTables& t = DailyOffers::tables;
  // Pinned for one date: the draw is fully specified, so every machine agrees.
  const std::vector<std::string> christmasMissions = DailyOffers::Missions(t, Day(2026, 12, 25));
  const std::vector<std::string> christmasChallenges = DailyOffers::Challenges(t, Day(2026, 12, 25));
  EXPECT_EQ(christmasMissions.front(), "M20261225;0;1;3;3;1");
  EXPECT_EQ(christmasChallenges.front(), "C20261225;0;RUN;3;1,2");
  // The hour does not matter, only the day.
  EXPECT_EQ(DailyOffers::Missions(t, {2026, 12, 25, 0, 0, 1}), christmasMissions);
  EXPECT_EQ(DailyOffers::Challenges(t, {2026, 12, 25, 23, 59, 59}), christmasChallenges);

  std::set<std::string> firstMissions, firstWords;
  std::vector<std::string> previous;
  for (const zv::LocalDateTime& d : Days(400)) {
    SCOPED_TRACE(DailyOffers::DayTag(d));
    const std::vector<std::string> missions = DailyOffers::Missions(t, d);
    const std::vector<std::string> challenges = DailyOffers::Challenges(t, d);
    ASSERT_EQ(missions.size(), static_cast<size_t>(t.perDay));
    ASSERT_EQ(challenges.size(), static_cast<size_t>(t.perDay));
    EXPECT_EQ(DailyOffers::Missions(t, d), missions);
    // A day's offers are all different from each other...
    std::set<std::string> bodies, words;
    for (const std::string& m : missions) bodies.insert(Body(m));
    for (const std::string& c : challenges) words.insert(SplitList(c)[2]);
    EXPECT_EQ(bodies.size(), missions.size());
    EXPECT_EQ(words.size(), challenges.size());
    // ...and from the day before's.
    std::vector<std::string> today;
    for (const std::string& m : missions) today.push_back(Body(m));
    EXPECT_NE(today, previous);
    previous = today;
    firstMissions.insert(Body(missions.front()));
    firstWords.insert(SplitList(challenges.front())[2]);
  }
  // Over a year the day's first offer is not stuck on a few.
  EXPECT_GT(firstMissions.size(), 40u);
  EXPECT_EQ(firstWords.size(), t.words.size());
}

// The pickups of each kind one pass over a scenery's segment list lays.
int PickupsInScene(const TrackContent& track, const TrackSceneSpec& scene, const std::string& item) {
  int n = 0;
  for (const std::string& code : scene.codes)
    if (const TrackSegmentSpec* s = track.FindSegment(code))
      for (const auto* list : {&s->objects, &s->coins})
        for (const TrackObjectSpec& o : *list) n += o.kind == "item" && o.item == item;
  return n;
}

TEST_F(DailyOffersTest, EveryCodeParsesAndCanBeDoneWithTheContent) {
  const OfferTables& t = DailyOffers::tables;
  const std::vector<std::string> letters = MissionsContent::Letters();
  int mostPickups = 0;
  size_t longestWord = 0;
  for (const zv::LocalDateTime& d : Days(400)) {
    for (const std::string& m : DailyOffers::Missions(t, d)) {
      SCOPED_TRACE(m);
      ASSERT_EQ(MissionsContent::CheckMissionCode(m, Modules::listMissions.size()), "");
      const std::vector<std::string> f = SplitList(m);
      EXPECT_TRUE(Modules::listMissions[Modules::IntParseFast(f[2])].model);
      mostPickups = std::max(mostPickups, Modules::IntParseFast(f[3]));
      // A coin reward is paid as the dialog shows it: already a whole hundred.
      if (f[4] == "0") {
        EXPECT_EQ(Modules::IntParseFast(f[5]) % 100, 0);
        EXPECT_GE(Modules::IntParseFast(f[5]), 100);
      }
    }
    for (const std::string& c : DailyOffers::Challenges(t, d)) {
      SCOPED_TRACE(c);
      ASSERT_EQ(MissionsContent::CheckChallengeCode(c, letters), "");
      const std::string word = SplitList(c)[2];
      longestWord = std::max(longestWord, word.size());
      for (char letter : word) {
        auto has = [&](const ListChallengeClass& l) { return l.value == std::string(1, letter) && l.model; };
        EXPECT_TRUE(std::any_of(Modules::listChallenge.begin(), Modules::listChallenge.end(), has)) << letter;
      }
    }
  }
  // Every normal scenery lays enough mission and letter pickups in one pass of its
  // segments for the largest count and the longest word (a pickup shows whichever
  // kind is active, a letter pickup the next letter of the word).
  ASSERT_GE(track.NormalSceneIndices().size(), 3u);
  for (int i : track.NormalSceneIndices()) {
    const TrackSceneSpec& scene = track.scenes[i];
    SCOPED_TRACE(scene.name);
    EXPECT_GE(PickupsInScene(track, scene, "missions"), mostPickups);
    EXPECT_GE(PickupsInScene(track, scene, "challenge"), static_cast<int>(longestWord));
  }
}

TEST(DailyOffersNextTest, TheOfferAfterTheOneTakenToday) {
  const std::vector<std::string> day = {"M20261225;0;0;3;1;2", "M20261225;1;1;4;0;300", "M20261225;2;2;5;2;1"};
  struct Case {
    const char* taken;
    const char* offered;
  } cases[] = {
      {"", "M20261225;0;0;3;1;2"},                      // nothing taken yet
      {"M20261224;2;0;3;1;2", "M20261225;0;0;3;1;2"},   // taken yesterday
      {"M20261225;0;0;3;1;2", "M20261225;1;1;4;0;300"}, // the first taken today
      {"M20261225;1;1;4;0;300", "M20261225;2;2;5;2;1"},
      {"M20261225;2;2;5;2;1", ""},                      // the day's list used up
      {"garbage", "M20261225;0;0;3;1;2"},
  };
  for (const Case& c : cases) EXPECT_EQ(DailyOffers::Next(day, c.taken), c.offered) << c.taken;
}


// The real main scene on a profile that is loaded again at every start, with the
// clock held on a chosen day.
class DailyOffersFlowTest : public zvtest::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    zv::SetLogQuiet(true);
    zv::Input::EnsureSystem();
    zv::Input::Clear();
    SetDay(Day(2026, 12, 25));
  }
  void TearDown() override {
    zv::Device::SetClock(nullptr);
    FlowTest::TearDown();
  }
  void SetDay(zv::LocalDateTime d) {
    today = d;
    zv::Device::SetClock([d] { return d; });
  }
  // One start of the game as in a new process: the profile load, then the scene,
  // whose main page resets into the menu (preparing both dialogs).
  void Start() {
    zv::Engine::ResetForTests();
    Modules::ResetForTests();
    SaveLoadData::ResetForTests();
    Modules::UpdateTotalUseGame();
    Modules::LoadDataSave();
    Modules::gameGuide = "NO";
    scenes::BuildMainScene(engine().activeScene());
    ASSERT_NE(MainPage(), nullptr);
    Frames(2);
    missions = MainPage()->gameObject()->GetComponent<MissionsController>();
    challenge = MainPage()->gameObject()->GetComponent<ChallengeController>();
    ASSERT_NE(missions, nullptr);
    ASSERT_NE(challenge, nullptr);
  }
  void CompleteMission() {
    Modules::ResetMissions();
    for (int i = Modules::totalItemMissions; i > 0; --i) Modules::TakeMissionsItem();
  }
  void CompleteChallenge() {
    Modules::ResetChallenge();
    for (size_t i = 0; i < Modules::listTextRequire.size() && !Modules::dataChallengeUse.empty();)
      Modules::TakeChallengeLetter(Modules::listTextRequire[i], static_cast<int>(i)), i = Modules::listTextColect.size();
  }
  static std::string Saved(const char* key) { return SaveLoadData::LoadData(key, true); }
  zv::LocalDateTime today;
  MissionsController* missions = nullptr;
  ChallengeController* challenge = nullptr;
};

TEST_F(DailyOffersFlowTest, TheDialogsWalkTheDaysListAndANewDayStartsAgain) {
  Start();
  const std::vector<std::string> offers = DailyOffers::Missions(DailyOffers::tables, today);
  const std::vector<std::string> words = DailyOffers::Challenges(DailyOffers::tables, today);
  ASSERT_EQ(offers.size(), 5u);
  EXPECT_EQ(Modules::dataMissionsNew, offers[0]);
  EXPECT_EQ(Modules::dataChallengeNew, words[0]);

  // Taken and completed: the next offer is the day's second.
  missions->ButtonApplyCancelClick();
  challenge->ButtonApplyCancelClick();
  EXPECT_EQ(Saved("SaveDataMissions"), offers[0]);
  EXPECT_EQ(Saved("SaveChallengeTaken"), words[0]);
  CompleteMission();
  CompleteChallenge();
  EXPECT_EQ(Saved("SaveDataMissionsOld"), offers[0]);
  EXPECT_EQ(Saved("SaveDataChallengeOld"), words[0]);
  missions->StartShowMessage(false);
  challenge->StartShowMessage(false);
  EXPECT_EQ(Modules::dataMissionsNew, offers[1]);
  EXPECT_EQ(Modules::dataChallengeNew, words[1]);

  // Taken and dropped: not offered again, even after a restart the same day.
  missions->ButtonApplyCancelClick();
  missions->ButtonApplyCancelClick();
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(Modules::dataMissionsNew, offers[2]);
  Start();
  EXPECT_EQ(Modules::dataMissionsNew, offers[2]);
  EXPECT_EQ(Modules::dataChallengeNew, words[1]);

  // The rest of the day's list, then nothing until tomorrow.
  for (size_t i = 2; i < offers.size(); ++i) {
    EXPECT_EQ(Modules::dataMissionsNew, offers[i]);
    missions->ButtonApplyCancelClick();  // take
    missions->ButtonApplyCancelClick();  // drop
  }
  EXPECT_EQ(Modules::dataMissionsNew, "");
  EXPECT_TRUE(missions->textNoContent->gameObject()->activeSelf());
  Start();
  EXPECT_TRUE(missions->textNoContent->gameObject()->activeSelf());
  missions->ButtonApplyCancelClick();  // with nothing on offer it only closes
  EXPECT_EQ(Modules::dataMissionsUse, "");

  // The first start of the next day: the new day's list from its first offer.
  SetDay(Day(2026, 12, 26));
  Start();
  EXPECT_TRUE(Modules::newMissions);
  EXPECT_EQ(Modules::dataMissionsNew, DailyOffers::Missions(DailyOffers::tables, today)[0]);
  EXPECT_EQ(Modules::dataChallengeNew, DailyOffers::Challenges(DailyOffers::tables, today)[0]);
}

TEST_F(DailyOffersFlowTest, ACodeThatDoesNotParseIsRefusedWithNothingSaved) {
  struct Case {
    const char* key;
    const char* code;
  } cases[] = {
      {"SaveDataMissions", "M20261225;0;9;3;0;300"},   // no such pickup kind
      {"SaveDataMissions", "M20261225;0;1;x;0;300"},   // a count that is no number
      {"SaveDataMissions", "M20261225;0;1;3"},         // fields missing
      {"SaveDataMissions", "M20261225;0;1;3;8;300"},   // no such reward
      {"SaveDataChallenge", "C20261225;0;RU7;0;1,2"},  // a letter without a model
      {"SaveDataChallenge", "C20261225;0;RUN;0;1-2"},  // a range that is no range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    zv::KeyValueStore::Main().DeleteAll();
    Start();  // a first start writes the device key the profile is checked with
    SaveLoadData::SaveData(c.key, c.code, true);
    Start();
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(Modules::dataChallengeUse, "");
    EXPECT_EQ(Saved(c.key), c.code);  // left as it was
    // The dialogs offer the day's codes instead, and the run lays no pickups for it.
    EXPECT_EQ(Modules::dataMissionsNew, DailyOffers::Missions(DailyOffers::tables, today)[0]);
    EXPECT_FALSE(Modules::panelMissions->activeSelf());
  }
  // An offer that does not parse is not adopted, and nothing is saved.
  zv::KeyValueStore::Main().DeleteAll();
  Start();
  Modules::dataMissionsNew = "M20261225;0;7;3;0;300";
  Modules::dataChallengeNew = "C20261225;0;R?N;0;1,2";
  missions->GetNewMissions();
  challenge->GetNewChallenge();
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(Modules::dataChallengeUse, "");
  for (const char* key : {"SaveDataMissions", "SaveDataChallenge", "SaveMissionsTaken", "SaveChallengeTaken"})
    EXPECT_EQ(Saved(key), "") << key;
  EXPECT_EQ(ui::GetText(missions->textApplyCancel), "Apply");
}

}  // namespace
