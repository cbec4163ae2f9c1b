// Names of saved profile keys that more than one part of the game reads: the
// profile load clears them on a new day, the daily offers write them.
#pragma once

namespace saved_keys {

// The record of the missions offer and of the challenge offer last taken today (checked store).
constexpr const char* kMissionTaken = "SaveMissionsTaken";
constexpr const char* kChallengeTaken = "SaveChallengeTaken";

}  // namespace saved_keys
