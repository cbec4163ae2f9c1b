// A scripted play-through of the whole game loop for the allocation counts
// (bench_alloc and the steady-allocation test): the menu, runs with every timed
// power-up one after another (steered by the autopilot, each to its end; a crash
// on the way is revived with keys), a
// pause, the crash and the revive prompt (with a best score of nothing, so the
// new-high-score page comes), each end-of-run page, and
// at the end the bonus road (its road has no way back in a scripted run). A
// mystery box taken in each run brings its page. The second and later runs meet
// everything again with the copies the first made.
#pragma once
#include <functional>

#include "app/game_host.h"

// `beforeRun` is told the number of each run (from 0) as it is about to start.
void PlayThroughTheGame(GameHost& host, int runs, const std::function<void(int run)>& beforeRun = {});
