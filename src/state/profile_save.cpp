// The profile's save operations: each writes one checked key (or, for the
// settings, eight) the moment the game changes the fields, and flushes the store.
#include <cmath>

#include "localisation/all_languages.h"
#include "state/modules.h"
#include "state/profile_codec.h"
#include "state/save_load_data.h"

using profile_codec::IntText;

namespace {
// The true asks for the checked form. LoadDataSave passes true for these keys as well, and the two
// sides have to agree.
void Save(const char* key, const std::string& value) { SaveLoadData::SaveData(key, value, true); }
}  // namespace

void Modules::SaveScore() { Save("SaveScore", profile_codec::RoundedIntText(totalScore)); }
void Modules::NoteRunScore(float score, double seconds) {
  // An equal score changes nothing, so the seconds stay those of the run that reached it first.
  if (score <= bestRun) return;
  bestRun = score;
  bestRunSeconds = static_cast<float>(seconds);
  // The field keeps its fraction while the store gets a whole number: 1234.5 is saved as 1234, and
  // that is the best to beat after the next load.
  Save("SaveBestRun", profile_codec::RoundedIntText(bestRun));
  // Whole seconds, rounded up: the service's check allows a score per second of play.
  Save("SaveBestRunSeconds", IntText(static_cast<int>(std::ceil(seconds))));
}
void Modules::NoteBestPosted(float best) {
  // The posted best only rises here; a lower or equal value is neither kept nor written.
  if (best <= bestRunPosted) return;
  bestRunPosted = best;
  Save("SaveBestRunPosted", profile_codec::RoundedIntText(bestRunPosted));
}
void Modules::SavePlayerName() {
  // Kept unchecked: the check's cipher knows only ASCII letters, and a name is
  // checked as a name when it is read back.
  SaveLoadData::SaveData("SavePlayerName", playerName, false);
  // The shown name follows at once: the chosen name, else the language's no-name text, else empty
  // when the language index is outside that table.
  fbName = !playerName.empty() ? playerName
           : indexLanguage >= 0 && indexLanguage < static_cast<int>(AllLanguages::topNoName.size())
               ? AllLanguages::topNoName[static_cast<std::size_t>(indexLanguage)]
               : std::string();
}
void Modules::SaveCoin() { Save("SaveCoin", IntText(totalCoin)); }
void Modules::SaveKey() { Save("SaveKey", IntText(totalKey)); }
void Modules::SaveSkis() { Save("SaveSkis", IntText(totalSkis)); }
void Modules::SaveHeadStart() { Save("SaveHeadStart", IntText(totalHeadStart)); }
void Modules::SaveScoreBooster() { Save("SaveScoreBooster", IntText(totalScoreBooster)); }
// Hero and skis codes are saved as text, not through IntText, because "001" would lose its zeros
// as a number.
void Modules::SaveBodyHero() { Save("SaveBodyHero", codeHeroUse); }
void Modules::SaveSkisHero() { Save("SaveSkisHero", codeSkisUse); }
void Modules::SaveLevelRocket() { Save("SaveLevelRocket", IntText(levelUpgradeRocket)); }
void Modules::SaveLevelPower() { Save("SaveLevelPower", IntText(levelUpgradePower)); }
void Modules::SaveLevelMagnet() { Save("SaveLevelMagnet", IntText(levelUpgradeMagnet)); }
void Modules::SaveLevelXPoint() { Save("SaveLevelXPoint", IntText(levelUpgradeXPoint)); }
void Modules::SaveLevelCable() { Save("SaveLevelCable", IntText(levelUpgradeCable)); }
void Modules::SaveLevelSkis() { Save("SaveLevelSkis", IntText(levelUpgradeSkis)); }
// LoadDataSave splits this text at every ";", so a code must not contain one itself.
void Modules::SaveListHeroUnlock() { Save("SaveHeroUnlock", profile_codec::JoinList(listHeroUnlock)); }
void Modules::SaveListSkisUnlock() { Save("SaveSkisUnlock", profile_codec::JoinList(listSkisUnlock)); }
void Modules::SaveGameGuide() { Save("SaveGameGuide", gameGuide); }
// Empty is a real value here, meaning no active mission. The load reads this key without a
// default, so a finished mission stays finished after a restart.
void Modules::SaveDataMissions() { Save("SaveDataMissions", dataMissionsUse); }
void Modules::SaveDataChallenge() { Save("SaveDataChallenge", dataChallengeUse); }
void Modules::SaveDataMissionsOld() { Save("SaveDataMissionsOld", dataMissionsOld); }
void Modules::SaveDataChallengeOld() { Save("SaveDataChallengeOld", dataChallengeOld); }
void Modules::SaveRateGame() { Save("SaveRateGame", IntText(clickRate)); }
void Modules::SaveReturnReminder() { Save("SaveReturnReminder", IntText(returnReminder)); }
void Modules::SaveCheckLanguage() { Save("SaveCheckLanguage", IntText(autoCheckLang)); }
void Modules::SaveCheckInviteFB() { Save("SaveCheckInviteFB", IntText(coinMaxInvite)); }
void Modules::SaveIndexTypeTerrain() { Save("SaveIndexTypeTerrain", IntText(indexTypeTerrain)); }
void Modules::SaveIndexRunTerrain() { Save("SaveIndexRunTerrain", IntText(indexRunTerrain)); }
// Three decimals survive: 12.3456 is saved as "12346" and comes back as 12.346.
void Modules::SavePointRunTerrain() { Save("SavePointRunTerrain", profile_codec::MilliText(pointRunTerrain)); }
void Modules::SavePointHeroTerrain() { Save("SavePointHeroTerrain", profile_codec::MilliText(pointHeroTerrain)); }
void Modules::SaveCodeRunTerrain() { Save("SaveCodeRunTerrain", listCodeTerrain); }
void Modules::SaveBonusFacebook() { Save("SaveBonusFacebook", bonusFacebook); }
// The load takes every space out of this name and the room name, so "Play 7" comes back as
// "Play7".
void Modules::SaveNetworkNamePlay() { Save("NetworkNamePlay", namePlayOnline); }
void Modules::SaveNetworkNameRoom() { Save("NetworkNameRoom", nameRoomOnline); }

void Modules::SaveBonusWinFirst() {
  // The load reads the three numbers by position, so their order is part of the format: 1, 0 and
  // 12 become "1;0;12".
  Save("SaveBonusWinFirst", IntText(bonusFirst) + ";" + IntText(bonusWin) + ";" + IntText(totalWin));
}

void Modules::SaveSettingValue() {
  const auto& codes = AllLanguages::listLangShort;
  // The language is saved as its short code, not as its index, so the choice does not depend on
  // the order of the table. An index outside the table saves the first code, which needs the table
  // to hold at least one entry.
  const bool known = indexLanguage >= 0 && indexLanguage < static_cast<int>(codes.size());
  Save("SaveSetLanguage", known ? codes[indexLanguage] : codes[0]);
  Save("SaveSetVolumeBG", IntText(volumeBackground));
  Save("SaveSetVolumeAT", IntText(volumeAction));
  Save("SaveReducedEffect", IntText(reducedEffect));
  Save("SaveSkyEffect", IntText(skyEffect));
  Save("SaveSensitivity", IntText(valueSensitivity));
  Save("SaveCountryEnemy", IntText(countryEnemy));
  Save("SaveCurvedWorld", IntText(curvedWorld));
}
