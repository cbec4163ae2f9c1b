// Profile load and save: the first launch, the language choice, the new day, the
// track progress and the save-format change, and the exact keys and encodings of
// every save operation.
#include <map>

#include "state/profile_codec.h"
#include "state/state_fixture.h"

namespace {

using zvtest::StateTest;

// Drives the profile through whole start-ups: a test sets the device language, date or stored
// entries, calls Launch, and compares the Modules fields and the store with what that start should
// produce. The store survives from one Launch to the next within a test, which is how saving,
// reloading and once-only decisions are observed. Most values are stored as text beside a
// companion entry, and LoadChecked reads a value through that pair. The key helpers list the known
// names, so that a first launch can be compared with an exact set.
class ProfileTest : public StateTest {
 protected:
  // Only names from AllKeyNames can appear here, so a key missing from that list goes unnoticed
  // unless the store's size is compared as well.
  std::set<std::string> Keys() {
    std::set<std::string> keys;
    for (const std::string& k : AllKeyNames())
      if (store().HasKey(k)) keys.insert(k);
    return keys;
  }
  // Every key the profile may write, with its companion.
  static std::vector<std::string> AllKeyNames() {
    // These two are plain integers without a companion, as are the date parts added at the end.
    std::vector<std::string> names = {"SaveVersionCode", "SaveTotalUseGame"};
    for (const char* k : {"SaveScore", "SaveCoin", "SaveKey", "SaveSkis", "SaveHeadStart", "SaveScoreBooster",
                          "SaveBodyHero", "SaveSkisHero", "SaveLevelRocket", "SaveLevelPower", "SaveLevelMagnet",
                          "SaveLevelXPoint", "SaveLevelCable", "SaveLevelSkis", "SaveHeroUnlock", "SaveSkisUnlock",
                          "SaveBonusFacebook", "SaveCheckLanguage", "SaveSetLanguage", "SaveSetVolumeBG",
                          "SaveSetVolumeAT", "SaveReducedEffect", "SaveSkyEffect", "SaveSensitivity",
                          "SaveCountryEnemy", "SaveCurvedWorld", "SaveRateGame", "SaveReturnReminder", "SaveCheckInviteFB",
                          "SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain",
                          "SavePointHeroTerrain", "SaveCodeRunTerrain", "SaveGameGuide", "SaveOldDay",
                          "SaveDataMissions", "SaveDataChallenge", "SaveDataMissionsOld", "SaveDataChallengeOld",
                          "NetworkNamePlay", "NetworkNameRoom", "SaveBonusWinFirst", "CodeCountry"}) {
      names.push_back(k);
      // The companion's key is the value's key with "mh" appended.
      names.push_back(std::string(k) + "mh");
    }
    // Two stamps of six parts each, 12 names in all.
    for (const char* prefix : {"GetSkis", "GetKey"})
      for (const char* part : {"Year", "Month", "Day", "Hour", "Minute", "Second"})
        names.push_back(std::string(prefix) + part);
    return names;
  }
};

TEST_F(ProfileTest, FirstLaunchGivesTheFirstRunProfile) {
  EXPECT_EQ(Modules::totalKey, 10);  // before the load; nothing may rely on it
  Launch();
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::totalKey, 0);
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_EQ(Modules::totalHeadStart, 3);
  EXPECT_EQ(Modules::totalScoreBooster, 0);
  EXPECT_EQ(Modules::totalScore, 100.0f);
  for (int level : {Modules::levelUpgradePower, Modules::levelUpgradeMagnet, Modules::levelUpgradeRocket,
                    Modules::levelUpgradeXPoint, Modules::levelUpgradeCable, Modules::levelUpgradeSkis})
    EXPECT_EQ(level, 0);
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::codeSkisUse, "001");
  EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::gameGuide, "YES");
  EXPECT_EQ(Modules::indexLanguage, 0);
  EXPECT_EQ(Modules::autoCheckLang, 1);  // an English device decides nothing
  EXPECT_EQ(Modules::volumeBackground, 1);
  EXPECT_EQ(Modules::volumeAction, 1);
  EXPECT_EQ(Modules::valueSensitivity, 60);
  EXPECT_EQ(Modules::coinMaxInvite, 5000);
  EXPECT_EQ(Modules::totalUseGame, 1);
  EXPECT_TRUE(Modules::newMissions);
  EXPECT_TRUE(Modules::newChallenge);
  // The placeholder name ends with the code of the chosen language, so it also shows which
  // language was picked.
  EXPECT_EQ(Modules::fbName, "topNoName EN");
  EXPECT_EQ(Modules::bonusFirst + Modules::bonusWin + Modules::totalWin, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
  // name is left open.
  EXPECT_EQ(Modules::namePlayOnline.rfind("Play", 0), 0u);
  EXPECT_EQ(Modules::nameRoomOnline.rfind("Room", 0), 0u);

  // The store holds exactly these keys.
  const std::set<std::string> expected = {
      "SaveOldDay", "SaveOldDaymh", "SaveCheckInviteFB", "SaveCheckInviteFBmh", "SaveVersionCode",
      "SaveTotalUseGame", "GetSkisYear", "GetSkisMonth", "GetSkisDay", "GetSkisHour", "GetSkisMinute",
      "GetSkisSecond", "GetKeyYear", "GetKeyMonth", "GetKeyDay", "GetKeyHour", "GetKeyMinute", "GetKeySecond"};
  EXPECT_EQ(Keys(), expected);
  // The size check catches any entry whose name AllKeyNames does not know.
  EXPECT_EQ(store().size(), expected.size());
  // The day comes first and nothing is padded with zeros, so 17 May 2024 is "17;5;2024".
  EXPECT_EQ(LoadChecked("SaveOldDay"), "17;5;2024");
  EXPECT_EQ(LoadChecked("SaveCheckInviteFB"), "5000");
  EXPECT_EQ(store().GetInt("SaveVersionCode"), 2);
  EXPECT_EQ(store().GetInt("SaveTotalUseGame"), 1);
  const std::map<std::string, int> stamp = {{"Year", 2024}, {"Month", 5}, {"Day", 17},
                                            {"Hour", 9},    {"Minute", 30}, {"Second", 15}};
  for (const auto& [part, value] : stamp) {
    // The default of -1 cannot be a date part, so a missing entry fails instead of passing by
    // accident.
    EXPECT_EQ(store().GetInt("GetSkis" + part, -1), value) << part;
    EXPECT_EQ(store().GetInt("GetKey" + part, -1), value) << part;
  }
}

TEST_F(ProfileTest, FirstLaunchOnARecognisedLanguageAlsoSavesTheChoice) {
  SetDeviceLanguage("fr_FR.UTF-8");
  Launch();
  EXPECT_EQ(Modules::indexLanguage, 2);
  // 0 means the device language has been decided and later starts no longer consult it.
  EXPECT_EQ(Modules::autoCheckLang, 0);
  EXPECT_EQ(Modules::fbName, "topNoName FR");
  EXPECT_EQ(LoadChecked("SaveCheckLanguage"), "0");
  EXPECT_EQ(LoadChecked("SaveSetLanguage"), "FR");
  EXPECT_EQ(store().size(), 22u);  // the 18 keys of an English first launch and these two pairs
}

// The starts of one case share a store, so their order matters. A recognised language other than
// English is saved and ends the checking: after fr_FR, a start in ja_JP still gives index 2.
// English or an unknown locale leaves autoCheckLang at 1, so a later de_DE can still switch to
// index 3.
TEST_F(ProfileTest, DeviceLanguageDecidesOnceOrKeepsRetrying) {
  struct Start {
    const char* locale;
    int index;
    int autoCheck;
  };
  struct Case {
    const char* what;
    std::vector<Start> starts;
  };
  const std::vector<Case> cases = {
      {"French lands in French once", {{"fr_FR.UTF-8", 2, 0}, {"en_US.UTF-8", 2, 0}, {"ja_JP.UTF-8", 2, 0}}},
      {"English keeps EN and retries", {{"en_GB.UTF-8", 0, 1}, {"en_US.UTF-8", 0, 1}, {"de_DE.UTF-8", 3, 0}}},
      {"unknown language keeps EN", {{"xx_XX.UTF-8", 0, 1}, {"C", 0, 1}, {"en_US.UTF-8", 0, 1}}},
      {"traditional Chinese is CN", {{"zh_TW.UTF-8", 9, 0}}},
      {"Arabic", {{"ar_EG.UTF-8", 6, 0}}},
      {"Vietnamese", {{"vi_VN.UTF-8", 10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a first launch of its own, as a language decided in the previous case would
    // block this one.
    store().DeleteAll();
    store().Flush();
    for (const Start& s : c.starts) {
      SCOPED_TRACE(s.locale);
      SetDeviceLanguage(s.locale);
      Launch();
      EXPECT_EQ(Modules::indexLanguage, s.index);
      EXPECT_EQ(Modules::autoCheckLang, s.autoCheck);
    }
  }
}

TEST_F(ProfileTest, LateLanguageChoiceKeepsTheOtherSettings) {
  Launch();
  Modules::volumeBackground = 0;
  Modules::valueSensitivity = 35;
  Modules::indexLanguage = 4;
  // This writes the language with the other settings but not the autoCheckLang flag, which is
  // still 1 after an English first launch. A recognised device language can therefore still
  // replace the saved choice below.
  Modules::SaveSettingValue();
  Launch();  // English device: the saved Spanish stays
  EXPECT_EQ(Modules::indexLanguage, 4);
  SetDeviceLanguage("ru_RU.UTF-8");
  Launch();
  EXPECT_EQ(Modules::indexLanguage, 1);
  // The language decision must rewrite only the language: volume 0 and sensitivity 35 differ from
  // the defaults of 1 and 60, so a settings reset would show.
  EXPECT_EQ(Modules::volumeBackground, 0);
  EXPECT_EQ(Modules::valueSensitivity, 35);
}

TEST_F(ProfileTest, SavedLanguageCodeThatIsNotInTheTableFallsBackToEnglish) {
  Launch();
  // SaveChecked writes a matching companion, so the entry counts as intact and it is the code
  // lookup that has to fall back.
  SaveChecked("SaveSetLanguage", "XX");
  // English is index 0 and was already set by the first launch, so move away from it to prove that
  // the next start assigns it.
  Modules::indexLanguage = 5;
  Launch();
  EXPECT_EQ(Modules::indexLanguage, 0);
}

TEST_F(ProfileTest, ANewCalendarDayRefreshesMissionsAndTheInviteAllowance) {
  struct Case {
    const char* what;
    int year, month, day;
    bool newDay;
  };
  // The month and year cases keep the day number at 17, so comparing only the day would miss them.
  const std::vector<Case> cases = {
      {"same day", 2024, 5, 17, false},
      {"next day", 2024, 5, 18, true},
      {"same day of another month", 2024, 6, 17, true},
      {"same date a year later", 2025, 5, 17, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store().DeleteAll();
    store().Flush();
    // The previous case moved the date, so set it back before its first launch writes the day.
    SetToday(2024, 5, 17);
    Launch();
    // A partly used allowance, different from the full 5000, shows whether the start kept it or
    // refilled it.
    Modules::coinMaxInvite = 1200;
    Modules::SaveCheckInviteFB();
    SetToday(c.year, c.month, c.day);
    Launch();
    EXPECT_EQ(Modules::newMissions, c.newDay);
    EXPECT_EQ(Modules::newChallenge, c.newDay);
    EXPECT_EQ(Modules::coinMaxInvite, c.newDay ? 5000 : 1200);
    EXPECT_EQ(LoadChecked("SaveCheckInviteFB"), c.newDay ? "5000" : "1200");
    // The stored day follows the current one. If it stayed behind, every later start would count
    // as a new day and refill the allowance again.
    EXPECT_EQ(LoadChecked("SaveOldDay"), std::to_string(c.day) + ";" + std::to_string(c.month) + ";" +
                                             std::to_string(c.year));
  }
}

TEST_F(ProfileTest, TrackPositionsAreSavedInThousandths) {
  struct Case {
    float value;
    const char* text;
  };
  // Values are multiplied by 1000 and rounded: 12.3456 becomes 12345.6 and is saved as "12346".
  const std::vector<Case> cases = {{-1.5f, "-1500"}, {0.25f, "250"}, {0.0f, "0"}, {12.3456f, "12346"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Launch();
    Modules::pointRunTerrain = c.value;
    Modules::pointHeroTerrain = c.value;
    Modules::SavePointRunTerrain();
    Modules::SavePointHeroTerrain();
    EXPECT_EQ(LoadChecked("SavePointRunTerrain"), c.text);
    EXPECT_EQ(LoadChecked("SavePointHeroTerrain"), c.text);
    Launch();
    // The text keeps only thousandths, so 12.3456 comes back as 12.346 and must be compared with
    // the rounded value, not the original.
    const float expected = static_cast<float>(zv::mathf::RoundToInt(c.value * 1000.0f)) / 1000.0f;
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, expected);
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, expected);
  }
  // Read rule: a leading "-" negates after every "-" is removed.
  EXPECT_FLOAT_EQ(profile_codec::ParseMilliText("-1500"), -1.5f);
  EXPECT_FLOAT_EQ(profile_codec::ParseMilliText("250"), 0.25f);
  // Removing the dashes leaves 1500, and the leading one negates it once, giving -1.5; two dashes
  // do not cancel out.
  EXPECT_FLOAT_EQ(profile_codec::ParseMilliText("--1-500"), -1.5f);
}

TEST_F(ProfileTest, VersionChangeDiscardsTheTrackButKeepsTheRunnerPosition) {
  Launch();
  Modules::indexTypeTerrain = 2;
  Modules::indexRunTerrain = 7;
  Modules::pointRunTerrain = 3.5f;
  Modules::pointHeroTerrain = 1.25f;
  Modules::listCodeTerrain = "A01;B02";
  Modules::SaveIndexTypeTerrain();
  Modules::SaveIndexRunTerrain();
  Modules::SavePointRunTerrain();
  Modules::SavePointHeroTerrain();
  Modules::SaveCodeRunTerrain();

  // A start with an unchanged version first proves that the values load, so their later absence is
  // due to the version alone.
  Launch();  // same version: all kept
  EXPECT_EQ(Modules::indexTypeTerrain, 2);
  EXPECT_EQ(Modules::indexRunTerrain, 7);
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 3.5f);
  EXPECT_EQ(Modules::listCodeTerrain, "A01;B02");

  // Pretend the profile was written by format 1, while the current version is 2.
  store().SetInt("SaveVersionCode", 1);
  store().Flush();
  Launch();
  // Value and companion must go together. The runner's position, SavePointHeroTerrain, is
  // deliberately not in this list.
  for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"}) {
    EXPECT_FALSE(store().HasKey(key)) << key;
    EXPECT_FALSE(store().HasKey(std::string(key) + "mh")) << key;
  }
  // Writing the current version back makes the discard happen once; otherwise each start would
  // throw away newly saved progress.
  EXPECT_EQ(store().GetInt("SaveVersionCode"), 2);
  EXPECT_EQ(Modules::indexTypeTerrain, 0);
  EXPECT_EQ(Modules::indexRunTerrain, 0);
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 0.0f);
  EXPECT_EQ(Modules::listCodeTerrain, "");
  // Type, index, point and codes describe the track and return to their defaults, while the
  // runner's own position is still read.
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 1.25f);
}

// A stored value counts only if its companion matches, and otherwise the default is used without
// an error. Both ways to break the pair are covered: the value changed under an old companion, and
// the companion missing.
TEST_F(ProfileTest, DamagedValuesFallBackToTheirDefaults) {
  Launch();
  Modules::totalCoin = 777;
  Modules::totalSkis = 12;
  Modules::SaveCoin();
  Modules::SaveSkis();
  store().SetString("SaveCoin", "99999");  // hand edit, companion unchanged
  store().DeleteKey("SaveSkismh");         // lost companion
  Launch();
  EXPECT_EQ(Modules::totalCoin, 0);
  // The fallback is the field's own default, 5 boards, and not zero.
  EXPECT_EQ(Modules::totalSkis, 5);
}

// Sky effects are saved and read back like every other setting; a
// fresh profile starts with them off.
TEST_F(ProfileTest, SkyEffectIsReadBackAtStartUp) {
  Launch();
  EXPECT_EQ(Modules::skyEffect, 0);
  Modules::skyEffect = 1;
  Modules::SaveSettingValue();
  EXPECT_EQ(LoadChecked("SaveSkyEffect"), "1");
  Launch();
  EXPECT_EQ(Modules::skyEffect, 1);
  // Saving 0 over a stored 1 shows that switching the effect off is also written and not skipped
  // for being the default.
  Modules::skyEffect = 0;
  Modules::SaveSettingValue();
  Launch();
  EXPECT_EQ(Modules::skyEffect, 0);
}

// The list is split at each ";" and an empty piece keeps its place, so "001;;003" yields three
// entries. Code that walks the list must cope with an empty code.
TEST_F(ProfileTest, CodeListsKeepEmptyPieces) {
  Launch();
  SaveChecked("SaveHeroUnlock", "001;;003");
  Launch();
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "", "003"}));
}

TEST_F(ProfileTest, LaunchCounterStopsAtAThousand) {
  // The new count is the stored one plus 1, capped at 1000: 999 gives 1000, 1000 stays, and 5000
  // is pulled down to 1000.
  const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 2}, {999, 1000}, {1000, 1000}, {5000, 1000}};
  for (const auto& [stored, after] : cases) {
    store().SetInt("SaveTotalUseGame", stored);
    Modules::UpdateTotalUseGame();
    EXPECT_EQ(Modules::totalUseGame, after) << stored;
    EXPECT_EQ(store().GetInt("SaveTotalUseGame"), after) << stored;
  }
}

TEST_F(ProfileTest, EverySaveOperationWritesItsKeyAndEncoding) {
  Launch();
  // The values are set after Launch, which would otherwise overwrite them with the loaded profile.
  // Most differ from their defaults, so a save that writes a default or another field's value is
  // caught.
  Modules::totalScore = 1234.5f;  // halves go to the even neighbour
  Modules::totalCoin = 17;
  Modules::totalKey = -3;
  Modules::totalSkis = 9999;
  Modules::totalHeadStart = 10;
  Modules::totalScoreBooster = 7;
  Modules::codeHeroUse = "004";
  Modules::codeSkisUse = "010";
  Modules::levelUpgradeRocket = 1;
  Modules::levelUpgradePower = 2;
  Modules::levelUpgradeMagnet = 3;
  Modules::levelUpgradeXPoint = 4;
  Modules::levelUpgradeCable = 5;
  Modules::levelUpgradeSkis = 6;
  Modules::listHeroUnlock = {"001", "002", "005"};
  Modules::listSkisUnlock = {"001", "003"};
  Modules::gameGuide = "NO";
  Modules::dataMissionsUse = "1;2;3";
  Modules::dataChallengeUse = "RUN;0";
  Modules::dataMissionsOld = "4;5";
  Modules::dataChallengeOld = "JUMP";
  Modules::clickRate = 1;
  // With the decision marked as made, the start at the end keeps the saved language whatever the
  // device reports.
  Modules::autoCheckLang = 0;
  Modules::coinMaxInvite = 4700;
  Modules::indexTypeTerrain = 3;
  Modules::indexRunTerrain = 12;
  Modules::pointRunTerrain = 0.25f;
  Modules::pointHeroTerrain = -1.5f;
  Modules::listCodeTerrain = "T1;T2";
  // These three share one entry, written in this order as "1;2;30".
  Modules::bonusFirst = 1;
  Modules::bonusWin = 2;
  Modules::totalWin = 30;
  Modules::bonusFacebook = "Yes";
  Modules::namePlayOnline = "Play42";
  Modules::nameRoomOnline = "Room7";
  // The language is stored as its code and not its index: 8 is written as "KR" and turned back
  // into 8 on loading.
  Modules::indexLanguage = 8;
  Modules::volumeBackground = 0;
  Modules::volumeAction = 0;
  Modules::reducedEffect = 2;
  Modules::skyEffect = 1;
  Modules::valueSensitivity = 80;
  Modules::countryEnemy = 0;
  Modules::curvedWorld = 0;

  // A save operation with the keys and texts it must produce. Plain function pointers are enough
  // because the saves are static and take their data from Modules.
  struct Case {
    void (*save)();
    std::vector<std::pair<const char*, const char*>> written;
  };
  const std::vector<Case> cases = {
      {Modules::SaveScore, {{"SaveScore", "1234"}}},
      {Modules::SaveCoin, {{"SaveCoin", "17"}}},
      {Modules::SaveKey, {{"SaveKey", "-3"}}},
      {Modules::SaveSkis, {{"SaveSkis", "9999"}}},
      {Modules::SaveHeadStart, {{"SaveHeadStart", "10"}}},
      {Modules::SaveScoreBooster, {{"SaveScoreBooster", "7"}}},
      {Modules::SaveBodyHero, {{"SaveBodyHero", "004"}}},
      {Modules::SaveSkisHero, {{"SaveSkisHero", "010"}}},
      {Modules::SaveLevelRocket, {{"SaveLevelRocket", "1"}}},
      {Modules::SaveLevelPower, {{"SaveLevelPower", "2"}}},
      {Modules::SaveLevelMagnet, {{"SaveLevelMagnet", "3"}}},
      {Modules::SaveLevelXPoint, {{"SaveLevelXPoint", "4"}}},
      {Modules::SaveLevelCable, {{"SaveLevelCable", "5"}}},
      {Modules::SaveLevelSkis, {{"SaveLevelSkis", "6"}}},
      {Modules::SaveListHeroUnlock, {{"SaveHeroUnlock", "001;002;005"}}},
      {Modules::SaveListSkisUnlock, {{"SaveSkisUnlock", "001;003"}}},
      {Modules::SaveGameGuide, {{"SaveGameGuide", "NO"}}},
      {Modules::SaveDataMissions, {{"SaveDataMissions", "1;2;3"}}},
      {Modules::SaveDataChallenge, {{"SaveDataChallenge", "RUN;0"}}},
      {Modules::SaveDataMissionsOld, {{"SaveDataMissionsOld", "4;5"}}},
      {Modules::SaveDataChallengeOld, {{"SaveDataChallengeOld", "JUMP"}}},
      {Modules::SaveRateGame, {{"SaveRateGame", "1"}}},
      {Modules::SaveCheckLanguage, {{"SaveCheckLanguage", "0"}}},
      {Modules::SaveCheckInviteFB, {{"SaveCheckInviteFB", "4700"}}},
      {Modules::SaveIndexTypeTerrain, {{"SaveIndexTypeTerrain", "3"}}},
      {Modules::SaveIndexRunTerrain, {{"SaveIndexRunTerrain", "12"}}},
      {Modules::SavePointRunTerrain, {{"SavePointRunTerrain", "250"}}},
      {Modules::SavePointHeroTerrain, {{"SavePointHeroTerrain", "-1500"}}},
      {Modules::SaveCodeRunTerrain, {{"SaveCodeRunTerrain", "T1;T2"}}},
      {Modules::SaveBonusWinFirst, {{"SaveBonusWinFirst", "1;2;30"}}},
      {Modules::SaveBonusFacebook, {{"SaveBonusFacebook", "Yes"}}},
      {Modules::SaveNetworkNamePlay, {{"NetworkNamePlay", "Play42"}}},
      {Modules::SaveNetworkNameRoom, {{"NetworkNameRoom", "Room7"}}},
      {Modules::SaveSettingValue,
       {{"SaveSetLanguage", "KR"}, {"SaveSetVolumeBG", "0"}, {"SaveSetVolumeAT", "0"}, {"SaveReducedEffect", "2"},
        {"SaveSkyEffect", "1"}, {"SaveSensitivity", "80"}, {"SaveCountryEnemy", "0"}, {"SaveCurvedWorld", "0"}}},
  };
  for (const Case& c : cases) {
    // Taken before each save, so that the growth can be put down to that one operation.
    const size_t before = store().size();
    c.save();
    for (const auto& [key, text] : c.written) {
      // The raw text is compared first, to pin the stored encoding itself; LoadChecked then tests
      // it together with its companion.
      EXPECT_EQ(store().GetString(key), text) << key;
      EXPECT_EQ(LoadChecked(key), text) << key;  // the companion matches
    }
    // Nothing else is written (a key the first launch did not have adds two entries).
    EXPECT_LE(store().size(), before + 2 * c.written.size()) << c.written[0].first;
  }

  // The next start reads back what was saved.
  Launch();
  // The half was rounded away when saving: 1234.5 lies between 1234 and 1235 and goes to the even
  // 1234.
  EXPECT_EQ(Modules::totalScore, 1234.0f);
  EXPECT_EQ(Modules::totalCoin, 17);
  EXPECT_EQ(Modules::totalSkis, 9999);
  EXPECT_EQ(Modules::codeHeroUse, "004");
  EXPECT_EQ(Modules::levelUpgradeSkis, 6);
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "002", "005"}));
  EXPECT_EQ(Modules::gameGuide, "NO");
  EXPECT_EQ(Modules::dataChallengeOld, "JUMP");
  EXPECT_EQ(Modules::clickRate, 1);
  EXPECT_EQ(Modules::indexLanguage, 8);
  EXPECT_EQ(Modules::volumeAction, 0);
  EXPECT_EQ(Modules::reducedEffect, 2);
  EXPECT_EQ(Modules::skyEffect, 1);
  EXPECT_EQ(Modules::countryEnemy, 0);
  EXPECT_EQ(Modules::curvedWorld, 0);
  // The date has not changed since the first launch, so the allowance is not refilled to 5000.
  EXPECT_EQ(Modules::coinMaxInvite, 4700);
  EXPECT_EQ(Modules::indexRunTerrain, 12);
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, -1.5f);
  EXPECT_EQ(Modules::bonusFirst, 1);
  EXPECT_EQ(Modules::totalWin, 30);
  EXPECT_EQ(Modules::bonusFacebook, "Yes");
  EXPECT_EQ(Modules::namePlayOnline, "Play42");
  EXPECT_EQ(Modules::nameRoomOnline, "Room7");
}

TEST_F(ProfileTest, DateTimeStampsReadBackPartByPart) {
  // A moment just before the year ends, so that none of its parts equals the same part of the
  // later clock below.
  SetToday(2024, 12, 31, 23, 59, 58);
  Modules::SaveNewDateTime("GetKey");
  // The clock moves on before reading, so a loader that returned the current time instead of the
  // saved parts would fail.
  SetToday(2025, 1, 2, 8, 0, 0);
  const zv::LocalDateTime saved = Modules::LoadOldDateTime("GetKey");
  EXPECT_EQ(std::vector<int>({saved.year, saved.month, saved.day, saved.hour, saved.minute, saved.second}),
            std::vector<int>({2024, 12, 31, 23, 59, 58}));
  // Missing parts read as the current local time.
  store().DeleteKey("GetKeyHour");
  store().DeleteKey("GetKeySecond");
  const zv::LocalDateTime partial = Modules::LoadOldDateTime("GetKey");
  EXPECT_EQ(std::vector<int>({partial.year, partial.hour, partial.second}), std::vector<int>({2024, 8, 0}));
  // No GetSkis stamp was written, as this test never launches, so the whole date is the current
  // one, 2 January 2025.
  const zv::LocalDateTime none = Modules::LoadOldDateTime("GetSkis");
  EXPECT_EQ(std::vector<int>({none.year, none.month, none.day}), std::vector<int>({2025, 1, 2}));
}

}  // namespace
