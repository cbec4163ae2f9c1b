// The boundary table (state/boundary.h) for tests that run one part of the game
// without the scenes. Every EngineTest starts with the quiet table installed; a
// test sets the entries its part needs on zvtest::Calls(), which stays installed
// until the test ends or the game's own scene builder installs the real table.
#pragma once
#include "state/boundary.h"

namespace zvtest {

// Each entry does the least a missing part would: queries answer "no", the
// ground is at height 0, nothing is shown or played, and the hoverbike flag
// alone is kept.
Boundary QuietBoundary();
// The table installed for this test (set to the quiet one by InstallQuietBoundary).
Boundary& Calls();
// Calls() = QuietBoundary(), installed.
void InstallQuietBoundary();
// The entries the runner's pickups answer, filled as the game fills them: the
// mission and letter rules and the shared reward.
void AddRunnerEntries(Boundary& b);

}  // namespace zvtest
