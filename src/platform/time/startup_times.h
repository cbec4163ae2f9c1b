// Start-up milestones for `--stats`: milliseconds from the program's start (taken
// at static initialisation, before main) to the first frame of the loading scene
// and to "Tap to play". Only the first mark of each counts.
#pragma once
#include <string>

namespace zv::startup {
void MarkFirstFrame();
void MarkTapToPlay();
// "startup: first frame 212 ms, tap to play 1480 ms" ("-" for a milestone not
// reached); empty when no frame was marked.
std::string Summary();
}  // namespace zv::startup
