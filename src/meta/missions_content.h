// The mission pickup kinds, the letter pickups and the reward icons
// (content/missions/missions.json) and the tables of the daily offers
// (content/missions/offers.json, see meta/daily_offers.h); formats in the README.md. Load checks the whole file first, so a broken one builds
// nothing and `error` names the file and the field.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/object/game_object.h"
#include "platform/ui/sprite.h"

class MissionsContent {
 public:
  static bool Load(std::string& error, zv::Transform* parent = nullptr);
  static bool LoadFrom(const std::string& contentFolder, std::string& error, zv::Transform* parent = nullptr);

  // Checks a code of the mission / challenge format against the loaded kinds and
  // letters; "" when it is sound, else what is wrong.
  static std::string CheckMissionCode(const std::string& code, size_t kinds);
  static std::string CheckChallengeCode(const std::string& code, const std::vector<std::string>& letters);

  // The loaded kinds' letters, as the checks above take them.
  static std::vector<std::string> Letters();

  // Refuses an active code that does not parse against the loaded content (a
  // profile written by other content, or a damaged one): the code is no longer
  // active, one line says why, and the stored value is left as it is.
  static void RefuseDamagedCodes();

  // Kept alive for the whole process: images hold plain pointers to them.
  static inline std::vector<std::unique_ptr<zv::Sprite>> icons;
};
