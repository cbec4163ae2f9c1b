// The bounds of a record's starting profile (see profile_bounds.h).
#include "profile_bounds.h"

#include <charconv>
#include <cstdint>

namespace scores {
namespace {

// Checks a recorded profile against a table of inclusive ranges, one per key, and reports the
// first entry that lies outside its range or is not a plain integer; keys absent from the table
// pass unchecked.
struct Bound {
  const char* key;
  std::int64_t low, high;
};

constexpr Bound kBounds[] = {
    {"SaveLevelRocket", 0, 10}, {"SaveLevelPower", 0, 10},     {"SaveLevelMagnet", 0, 10},
    {"SaveLevelXPoint", 0, 10}, {"SaveLevelCable", 0, 10},     {"SaveLevelSkis", 0, 10},
    {"SaveScoreBooster", 0, 7}, {"SaveHeadStart", 0, 10},      {"SaveSkis", 0, 9999},
    {"SaveCoin", 0, INT32_MAX}, {"SaveKey", 0, INT32_MAX},
};

}  // namespace

std::string OutOfBoundsValue(const RecordedRun& run) {
  for (const auto& [key, value] : run.profile) {
    for (const Bound& b : kBounds) {
      if (key != b.key) continue;
      std::int64_t n = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // "12x" parses as 12 but stops before the x, so the end test refuses it; an empty value or
      // one too large for 64 bits fails through ec.
      if (ec != std::errc() || end != value.data() + value.size() || n < b.low || n > b.high)
        return key + " = " + value.substr(0, 32);
    }
  }
  return "";
}

}  // namespace scores
