// Profile load at start-up: the launch counter, LoadDataSave with its three
// start-up decisions (language, new day, save-format change), and the stored
// date-time stamps of the free-reward timers.
#include <algorithm>

#include "localisation/all_languages.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/store/kv_store.h"
#include "state/country_codes.h"
#include "state/modules.h"
#include "state/player_name.h"
#include "state/profile_codec.h"
#include "state/save_load_data.h"
#include "state/saved_keys.h"

using profile_codec::IntText;
using profile_codec::SplitList;

namespace {

// Checked load; the default when the value is absent, tampered or empty.
std::string LoadOr(const std::string& key, const std::string& fallback) {
  std::string value = SaveLoadData::LoadData(key, true);
  return value.empty() ? fallback : value;
}

int LoadInt(const std::string& key, const std::string& fallback) {
  return Modules::IntParseFast(LoadOr(key, fallback));
}

// Piece i of a ";"-joined value, parsed; 0 when there are fewer pieces.
int Piece(const std::vector<std::string>& pieces, size_t i) {
  return i < pieces.size() ? Modules::IntParseFast(pieces[i]) : 0;
}

int IndexOfCode(const std::string& code) {
  const auto& codes = AllLanguages::listLangShort;
  auto it = std::find(codes.begin(), codes.end(), code);
  return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

bool Supported(int index) {
  return index >= 0 && index < static_cast<int>(AllLanguages::listSupport.size()) &&
         AllLanguages::listSupport[index];
}

// An online name: the saved one without spaces, else the prefix and 0-999.
std::string OnlineName(const std::string& key, const char* prefix) {
  std::string name = SaveLoadData::LoadData(key, true);
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  if (name.empty()) name = prefix + std::to_string(zv::Random::Range(0, 1000));
  return name;
}

const char* const kDateParts[6] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};

}  // namespace

void Modules::UpdateTotalUseGame() {
  zv::KeyValueStore& store = zv::KeyValueStore::Main();
  totalUseGame = store.GetInt("SaveTotalUseGame", 0);
  if (totalUseGame == 0) {
    // First launch: the free-reward timers start now.
    SaveNewDateTime("GetSkis");
    SaveNewDateTime("GetKey");
  }
  // The count stays within 0-1000 whatever the file held (no overflow at the limit).
  totalUseGame = std::clamp(totalUseGame, 0, 999) + 1;
  store.SetInt("SaveTotalUseGame", totalUseGame);
  store.Flush();
}

void Modules::LoadDataSave() {
  // 1. Every later load and save of this process uses the device key.
  SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(zv::Device::deviceUniqueIdentifier());

  // 2-7. Stock, choices, levels, unlocks.
  totalScore = static_cast<float>(LoadInt("SaveScore", profile_codec::RoundedIntText(totalScore)));
  // A profile from before the best run was kept: a best above the first target
  // of 100 can only come from a run (a new best must beat it); below it, the
  // runs were not kept and the next one sets it.
  bestRun = static_cast<float>(LoadInt("SaveBestRun", totalScore > 100.0f ? profile_codec::RoundedIntText(totalScore)
                                                                          : std::string("0")));
  bestRunSeconds = static_cast<float>(LoadInt("SaveBestRunSeconds", "0"));
  bestRunPosted = static_cast<float>(LoadInt("SaveBestRunPosted", "0"));
  totalCoin = LoadInt("SaveCoin", "0");
  totalKey = LoadInt("SaveKey", "0");
  totalSkis = LoadInt("SaveSkis", "5");
  totalHeadStart = LoadInt("SaveHeadStart", "3");
  totalScoreBooster = LoadInt("SaveScoreBooster", "0");
  codeHeroUse = LoadOr("SaveBodyHero", "001");
  codeSkisUse = LoadOr("SaveSkisHero", "001");
  levelUpgradeRocket = LoadInt("SaveLevelRocket", "0");
  levelUpgradePower = LoadInt("SaveLevelPower", "0");
  levelUpgradeMagnet = LoadInt("SaveLevelMagnet", "0");
  levelUpgradeXPoint = LoadInt("SaveLevelXPoint", "0");
  levelUpgradeCable = LoadInt("SaveLevelCable", "0");
  levelUpgradeSkis = LoadInt("SaveLevelSkis", "0");
  listHeroUnlock = SplitList(LoadOr("SaveHeroUnlock", "001"));
  listSkisUnlock = SplitList(LoadOr("SaveSkisUnlock", "001"));
  bonusFacebook = LoadOr("SaveBonusFacebook", "No");

  // 8. Language: the device language decides once, when the table offers it.
  autoCheckLang = LoadInt("SaveCheckLanguage", "1");
  bool decided = false;
  if (autoCheckLang == 1) {
    int index = IndexOfCode(CountryCodes::ToCountryCode(zv::Device::systemLanguage()));
    if (Supported(index)) {
      indexLanguage = index;
      autoCheckLang = 0;
      SaveCheckLanguage();
      SaveLoadData::SaveData("SaveSetLanguage", AllLanguages::listLangShort[index], true);
      decided = true;
    }
  }
  if (!decided) {
    int index = std::max(0, IndexOfCode(LoadOr("SaveSetLanguage", "EN")));
    if (Supported(index)) indexLanguage = index;
  }
  if (indexLanguage < 0) indexLanguage = 0;

  // 9. The name the player chose (kept only when it is one); a player without a
  // name is shown the no-name text of the language, and keeps an empty name.
  const std::string chosen = SaveLoadData::LoadData("SavePlayerName", false);
  playerName = player_name::IsValid(chosen) ? chosen : std::string();
  if (!playerName.empty())
    fbName = playerName;
  else if (fbName == "Null" && indexLanguage < static_cast<int>(AllLanguages::topNoName.size()))
    fbName = AllLanguages::topNoName[indexLanguage];

  // 10. Settings.
  volumeBackground = LoadInt("SaveSetVolumeBG", "1");
  volumeAction = LoadInt("SaveSetVolumeAT", "1");
  reducedEffect = LoadInt("SaveReducedEffect", "0");
  skyEffect = LoadInt("SaveSkyEffect", "0");
  valueSensitivity = LoadInt("SaveSensitivity", "60");
  countryEnemy = LoadInt("SaveCountryEnemy", "1");
  curvedWorld = LoadInt("SaveCurvedWorld", "1");
  clickRate = LoadInt("SaveRateGame", "0");
  returnReminder = LoadInt("SaveReturnReminder", "0");
  coinMaxInvite = LoadInt("SaveCheckInviteFB", "5000");

  // 11. A save-format change discards the track progress (the runner's own
  // position, "SavePointHeroTerrain", is kept).
  zv::KeyValueStore& store = zv::KeyValueStore::Main();
  if (store.GetInt("SaveVersionCode", 0) != versionCode) {
    store.SetInt("SaveVersionCode", versionCode);
    store.Flush();
    for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
      SaveLoadData::DeleteVar(key);
  }

  // 12-13. Track progress and tutorial.
  indexTypeTerrain = LoadInt("SaveIndexTypeTerrain", "0");
  indexRunTerrain = LoadInt("SaveIndexRunTerrain", "0");
  pointRunTerrain = profile_codec::ParseMilliText(LoadOr("SavePointRunTerrain", "0"));
  pointHeroTerrain = profile_codec::ParseMilliText(LoadOr("SavePointHeroTerrain", "0"));
  listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);
  gameGuide = LoadOr("SaveGameGuide", "YES");

  // 14. A new calendar day brings new missions and challenges and a fresh
  // invitation allowance.
  const std::vector<std::string> oldDay = SplitList(LoadOr("SaveOldDay", "1;1;2000"));
  const zv::LocalDateTime now = zv::Device::Now();
  if (Piece(oldDay, 0) == now.day && Piece(oldDay, 1) == now.month && Piece(oldDay, 2) == now.year) {
    newMissions = newChallenge = false;
  } else {
    newMissions = newChallenge = true;
    SaveLoadData::SaveData("SaveOldDay", IntText(now.day) + ";" + IntText(now.month) + ";" + IntText(now.year), true);
    // A new day's offers start at the first of its list.
    for (const char* taken : {saved_keys::kMissionTaken, saved_keys::kChallengeTaken})
      if (!SaveLoadData::LoadData(taken, true).empty()) SaveLoadData::SaveData(taken, "", true);
    coinMaxInvite = 5000;
    SaveCheckInviteFB();
  }

  // 15-17. Missions, online names, first-loss bonus and race results.
  dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
  dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
  dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
  dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);
  namePlayOnline = OnlineName("NetworkNamePlay", "Play");
  nameRoomOnline = OnlineName("NetworkNameRoom", "Room");
  const std::vector<std::string> bonus = SplitList(LoadOr("SaveBonusWinFirst", "0;0;0"));
  bonusFirst = Piece(bonus, 0);
  bonusWin = Piece(bonus, 1);
  totalWin = Piece(bonus, 2);
}

void Modules::SaveNewDateTime(const std::string& prefix) {
  const zv::LocalDateTime now = zv::Device::Now();
  const int values[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
  zv::KeyValueStore& store = zv::KeyValueStore::Main();
  for (int i = 0; i < 6; ++i) store.SetInt(prefix + kDateParts[i], values[i]);
  store.Flush();
}

zv::LocalDateTime Modules::LoadOldDateTime(const std::string& prefix) {
  const zv::LocalDateTime now = zv::Device::Now();
  const zv::KeyValueStore& store = zv::KeyValueStore::Main();
  zv::LocalDateTime stamp;
  stamp.year = store.GetInt(prefix + kDateParts[0], now.year);
  stamp.month = store.GetInt(prefix + kDateParts[1], now.month);
  stamp.day = store.GetInt(prefix + kDateParts[2], now.day);
  stamp.hour = store.GetInt(prefix + kDateParts[3], now.hour);
  stamp.minute = store.GetInt(prefix + kDateParts[4], now.minute);
  stamp.second = store.GetInt(prefix + kDateParts[5], now.second);
  return stamp;
}
