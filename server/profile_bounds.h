// What a player's saved values can hold: the game's shop stops every upgrade at
// level 10 and keeps at most 7 score boosters, 10 head starts and 9999 hoverboards,
// and no count goes below zero. A record whose starting profile holds more was
// not played from a profile a player can have, however exactly it replays.
// (If the game's content or shop changes these limits, change them here too.)
#pragma once

#include <string>

#include "run_record_reader.h"

namespace scores {

// "" when every bounded value is within its bounds, else which one is not.
std::string OutOfBoundsValue(const RecordedRun& run);

}  // namespace scores
