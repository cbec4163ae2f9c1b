// Starting other programs of the desktop (a browser, a mail composer, the user's
// scheduler). Each is started directly (posix_spawnp, no shell) with every
// argument passed as it is; argv[0] is looked up on PATH. A browser build starts
// none: every start fails.
#pragma once
#include <string>
#include <vector>

namespace zv::programs {

// How a started program stands: still running, ended with status 0, or anything
// else (it could not be started, ended with another status, or was killed).
enum class End { Running, Succeeded, Failed };

// Starts a program and forgets it: programs started this way are reaped when a
// later one starts, so none lingers as a zombie. False when it could not start.
bool LaunchDetached(const std::vector<std::string>& argv);

// Starts a program whose end the caller waits for: its id, or -1 when it could
// not be started.
int Start(const std::vector<std::string>& argv);
// Whether the program has ended, without blocking.
End Poll(int id);
// Blocks until the program has ended.
End Wait(int id);

}  // namespace zv::programs
