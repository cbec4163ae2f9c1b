// Runs that can be checked, from the command line: `--record FILE` writes the
// record of the last run that ended, `--verify FILE` replays a record headless
// and compares, `--replay FILE` plays one in a window. A replay never touches the
// player's profile: it boots on a fresh one in a folder of its own.
#pragma once
#include <string>

#include "app/options.h"
#include "state/run_record.h"

// Reads and decodes a record file (at most RunRecord::kMaxFileBytes).
bool ReadRecordFile(const std::string& path, RunRecord& out, std::string& error);
// Writes the record of the last run that ended; false with a message when none
// ended or the file could not be written.
bool WriteLastRecord(const std::string& path, std::string& error);

// `zorvane --verify FILE`: exit 0 when the replay gives the recorded result
// exactly, 1 when it differs (the first frame where it parts is printed), 2 when
// the record cannot be read or names other content.
int VerifyRecordFile(const AppOptions& options);
// `zorvane --replay FILE`: the recorded run in a window, then the window closes.
int ReplayRecordFile(const AppOptions& options);
