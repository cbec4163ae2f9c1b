// Modules: the game's one process-wide record. Every component reads and writes
// these class-wide fields directly; they exist before any scene component runs and
// survive scene changes. The record also carries the shared enumerations, the
// profile load and save operations (profile*.cpp) and the small scene helpers
// (modules_helpers.cpp).
#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/object/game_object.h"
#include "platform/ui/sprite.h"
#include "localisation/all_languages.h"

namespace zv {
class Label;
class Image;
struct LocalDateTime;
}  // namespace zv

// Values are stored and compared as the integers shown.
enum class StatusGame : int { menu = 0, start = 1, play = 2, pause = 3, flyScene = 4, over = 5, bonusEffect = 6, stop = 7 };

enum class StatusHero : int { idle = 0, run = 1, jump = 2, down = 3, left = 4, right = 5, fall = 6, fallA = 7, fallB = 8, fallC = 9 };

enum class TypeItems : int {
  coin = 0, key = 1, sneaker = 2, magnet = 3, jetpack = 4, trampoline = 5, xpoint = 6, hoverboard = 7,
  scoreBooster = 8, headStart = 9, mysteryBox = 10, hoverbike = 11, balloon = 12, missions = 13,
  challenge = 14, nextGate = 15, roadBonus = 16, boxBonus = 17, startTunner = 18, endTunner = 19
};

enum class TypeBarrier : int { normal = 0, alwaysFall = 1, neverFall = 2, slowSpeed = 3 };

enum class TypeCollider : int { top = 0, bottom = 1, right = 2, left = 3, front = 4, slower = 5 };

enum class TypeFalling : int { front = 0, back = 1, backScene = 2, policeCatch = 3 };

enum class TypeMagnet : int { magnet = 0, sneaker = 1, hoverboard = 2 };

// A mission pickup kind: the icon shown in dialogs and the model shown on the track.
struct ListMissionsClass {
  const zv::Sprite* icon = nullptr;
  zv::Ref<zv::GameObject> model;
  ListMissionsClass() = default;
  ListMissionsClass(const zv::Sprite* iconSprite, zv::Ref<zv::GameObject> modelTemplate)
      : icon(iconSprite), model(modelTemplate) {}
};

// A challenge letter: its text and the model of its pickup.
struct ListChallengeClass {
  std::string value;
  zv::Ref<zv::GameObject> model;
  ListChallengeClass() = default;
  ListChallengeClass(std::string letter, zv::Ref<zv::GameObject> modelTemplate)
      : value(std::move(letter)), model(modelTemplate) {}
};

class Modules {
 public:
#define MODULES_FIELD(type, name, ...) static inline type name{__VA_ARGS__};
#include "state/modules_fields.inc"
#undef MODULES_FIELD
  // The language shown and the invitation's coins belong to the language table,
  // which writes them into its texts; the record reads and saves them by these names.
  static inline int& indexLanguage = AllLanguages::shown;
  static inline int& coinBonusInvite = AllLanguages::coinBonusInvite;

  // Gives every field (scene references included) back its initial value.
  static void ResetForTests();

  // Profile load and save (profile.cpp, profile_save.cpp)
  // The launch counter, run by the start-up loader just before LoadDataSave.
  static void UpdateTotalUseGame();
  static void LoadDataSave();
  static void SaveScore();
  // Takes a finished run's score and length into bestRun (saved when it is higher).
  static void NoteRunScore(float score, double seconds);
  // The best the score service answered a post with (saved when it is higher).
  static void NoteBestPosted(float best);
  // Saves playerName and shows it as fbName (the no-name text when empty).
  static void SavePlayerName();
  static void SaveCoin();
  static void SaveKey();
  static void SaveSkis();
  static void SaveHeadStart();
  static void SaveScoreBooster();
  static void SaveBodyHero();
  static void SaveSkisHero();
  static void SaveLevelRocket();
  static void SaveLevelPower();
  static void SaveLevelMagnet();
  static void SaveLevelXPoint();
  static void SaveLevelCable();
  static void SaveLevelSkis();
  static void SaveSettingValue();
  static void SaveListHeroUnlock();
  static void SaveListSkisUnlock();
  static void SaveGameGuide();
  static void SaveDataMissions();
  static void SaveDataChallenge();
  static void SaveDataMissionsOld();
  static void SaveDataChallengeOld();
  static void SaveRateGame();
  static void SaveReturnReminder();
  static void SaveCheckLanguage();
  static void SaveCheckInviteFB();
  static void SaveIndexTypeTerrain();
  static void SaveIndexRunTerrain();
  static void SavePointRunTerrain();
  static void SavePointHeroTerrain();
  static void SaveCodeRunTerrain();
  static void SaveBonusWinFirst();
  static void SaveBonusFacebook();
  static void SaveNetworkNamePlay();
  static void SaveNetworkNameRoom();
  // Six plain integers under prefix + "Year", "Month", "Day", "Hour", "Minute", "Second".
  static void SaveNewDateTime(const std::string& prefix);
  // Each missing part reads as the current local value of that part.
  static zv::LocalDateTime LoadOldDateTime(const std::string& prefix);

  // Shared scene helpers (modules_helpers.cpp)
  // Decimal digits to int without sign or validation: each character adds its
  // distance from '0'; "" gives 0. Wraps instead of overflowing.
  static int IntParseFast(const std::string& value);
  // Fixed physics steps in the given seconds (ceiling, 32-bit float division).
  static int SecondsToTimePerFrame(int seconds);
  // Duration pair of a power-up at its current upgrade level.
  static zv::Vec2 GetTimeItemUse(TypeItems item);
  // Depth-first search below root (root itself not compared); nullptr when absent.
  static zv::GameObject* GetChildGameObject(const zv::GameObject* root, const std::string& name);
  // Attaches a copy of an item template to the runner's skeleton node named by the
  // template's ItemAddHero recipe for that character; nullptr when there is none.
  static zv::GameObject* SetModelUseItem(zv::Transform* hero, const std::string& codeHero,
                                         const zv::GameObject* itemTemplate, const std::string& nameItem,
                                         bool autoScale);
  static void RemoveModelUseItem(zv::Transform* hero, const std::string& nameItem);
  static zv::GameObject* HideModelUseItem(zv::Transform* hero, const std::string& nameItem);
  // An unknown layer name changes nothing (and says so in the log).
  static void SetLayer(zv::GameObject* target, const std::string& layerName, bool includeChildren);
  static void PlayAudioClipFree(const zv::AudioClip* clip, bool isCoin);
  // Music on the target's own player: the piece playing fades out and `clip`
  // fades in from its start (a piece already playing plays on).
  static void PlayAudioClipLoop(const zv::AudioClip* clip, zv::Transform* target);
  // The music setting (volumeBackground) heard at once, fading, on the music player.
  static void ApplyMusicSetting();
  // The run ends in a crash: the music makes room for it and for the revive prompt.
  static void DuckMusicUnderCrash();
  // Where the music loops play: the music player that lives for the whole game,
  // so changing page never cuts the music; `fallback` before start-up made it.
  static zv::Transform* MusicTransform(zv::Transform* fallback);

  // Missions and challenges (modules_missions.cpp)
  static void ResetMissions();
  static void ResetChallenge();
  static void UpdateValueMissions();
  static void UpdateValueChallenge();
  static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, zv::Vec3 pointShow);
  // Pays the free reward of a watched video: hoverboards when itemBonusViewAds is
  // "Skis", keys when it is "Key" (meta/cooldown_rewards.cpp).
  static void RewardKeysSkis();
  // The progress rules of a missions pickup and of a letter pickup; the letter
  // rule gives true when it showed the challenge banner (the caller hides it later).
  static void TakeMissionsItem();
  static bool TakeChallengeLetter(const std::string& letter, int index);


 private:
  // The coin-pitch rule of PlayAudioClipFree at game time `now`: false when the
  // sound is dropped; otherwise updates pitchCoin/oldTime and gives the pitch.
  static bool NextCoinPitch(float now, float& pitch);
};
