// The headless proof that every scene can be run: walking each scene's segments
// (looping, and with each variant in place), at every point at least one lane must
// be open to a runner that can change lanes, jump low barriers and roll under high
// ones, and the runner must be able to reach such a lane in time.
#pragma once
#include <string>
#include <vector>

#include "track/track_content.h"

struct PassabilityRules {
  float step = 0.5f;            // sample spacing along z
  float laneChange = 8.0f;      // distance both lanes must be open to change lanes
  float actionSpacing = 8.0f;   // room between two jumps or rolls in one lane
  float oncomingReach = 40.0f;  // how far before its place an oncoming train may already be
};

// Each problem names the scene, the segment code and its local z.
std::vector<std::string> CheckPassable(const TrackContent& content, const PassabilityRules& rules = {});
// One walk over the given codes (the first lane state is all lanes open).
std::vector<std::string> CheckCodes(const TrackContent& content, const std::string& sceneName,
                                    const std::vector<std::string>& codes, const PassabilityRules& rules = {});
