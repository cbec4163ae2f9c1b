// What the service reads of a run record (the file `zorvane --record` writes; its
// format is in the game's src/state/run_record.md): enough to check a post
// before a verifier replays it — the content it names, the result it claims, and
// whether the run ended and fits a record, and the run's identity (which account
// first posted it is kept by it). The frames and inputs are left to the verifier;
// only their framing is checked here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scores {

struct RecordedRun {
  std::string build;      // "desktop" or "browser"
  std::uint64_t content = 0;
  float score = 0;
  std::int64_t coins = 0;
  float distance = 0;
  float seconds = 0;      // game seconds in play
  bool ended = false;
  bool verifiable = false;
  // Where the game's random generator stood at the menu's reset and at the run's start.
  std::uint64_t roadSeed = 0, roadDraws = 0, runSeed = 0, runDraws = 0;
  // The starting profile, key = value as text (whole numbers written out); values
  // the game would read as missing (a failed check) are left out.
  std::vector<std::pair<std::string, std::string>> profile;
};

// Records larger than this are not taken (a verifiable record is far smaller).
inline constexpr std::size_t kMaxRecordBytes = 128 * 1024;

// False with the reason for a file that is not a whole record of the known format.
bool ReadRunRecord(std::string_view file, RecordedRun& out, std::string& error);

// What makes a run this run and no other (32 hex digits): the content, where the
// random generator stood (which lays the road and everything drawn in the run)
// and the exact result. A replay must reproduce all of them, so a copy of a record
// keeps its identity whatever else is edited (inputs after the end, menu frames,
// the profile's text, the clocks). The result is part of it because a launch's
// seed alone is weak: the browser's clock is coarse and `--seed` repeats one, so
// two players may start from the same generator; they never end with the same
// score, coins, distance and seconds to the last bit.
std::string RunIdentity(const RecordedRun& run);

}  // namespace scores
