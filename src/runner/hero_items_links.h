// The runner's pickups reach the mission and challenge rules and the shared reward
// routine through these hooks; the meta-game fills them when it starts. An empty
// hook means that part is not in this build: the pickup is then taken and counts
// for nothing more.
#pragma once
#include <functional>
#include <string>

#include "platform/core/math.h"

struct HeroItemsLinks {
  // The mission-progress rule for one missions pickup.
  static inline std::function<void()> missionPickup;
  // The letter rule; true when it showed the challenge banner, which the runner
  // then hides 2.0 s later ("AudoHideChallenge").
  static inline std::function<bool(const std::string& letter, int index)> challengePickup;
  // Modules.BonusMissionsChallenge(kind, title, amount, pointShow).
  static inline std::function<void(int, const std::string&, int, zv::Vec3)> bonusMissionsChallenge;

  // Fills the runner's hooks (hero_world.h) that the timer panels, the particle
  // effects and the bonus road answer; the air line installs them when it wakes.
  static void InstallRunnerHooks();

  static void ResetForTests() {
    missionPickup = nullptr;
    challengePickup = nullptr;
    bonusMissionsChallenge = nullptr;
  }
};
