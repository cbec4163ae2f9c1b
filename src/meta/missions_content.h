// The mission pickup kinds, the letter pickups, the reward icons and the offered
// mission and challenge codes, as content (content/missions/missions.json, format
// in its README.md). Load checks the whole file first, so a broken one builds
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

  // The entry after `after` in `codes` (wrapping round), the first when `after`
  // is not in the list, "" for an empty list.
  static std::string NextOffer(const std::vector<std::string>& codes, const std::string& after);

  static inline std::vector<std::string> missionCodes, challengeCodes;
  // Kept alive for the whole process: images hold plain pointers to them.
  static inline std::vector<std::unique_ptr<zv::Sprite>> icons;
};
