// One replay of a run record by the game's own verify mode (`PROGRAM --verify
// FILE`, run on the content the service was given), as a child process with a
// deadline: past it the child and anything it started are killed.
#pragma once

#include <string>

namespace scores {

struct VerifierSetup {
  std::string program;       // the game: zorvane
  std::string contentDir;    // handed to it as ZORVANE_CONTENT_DIR
  double seconds = 30;       // one replay's bound
};

struct Verdict {
  enum Kind {
    match,       // exit 0: the replay gives the recorded result exactly
    differ,      // exit 1: it parts from the record
    unreadable,  // exit 2: the game cannot read the record, or it names other content
    timedOut,    // killed past the deadline
    failed,      // did not start, or ended another way (a crash)
  };
  Kind kind = failed;
  std::string output;  // the verifier's last words (at most a few hundred bytes)
};

// Writes `record` to a file in `folder` (the caller's own) and replays it.
Verdict VerifyRecord(const VerifierSetup& setup, const std::string& folder, const std::string& record);

}  // namespace scores
