// Start-up milestones, measured on the steady clock from static initialisation.
#include "platform/time/startup_times.h"

#include <chrono>
#include <cstdio>

namespace zv::startup {
namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point gProgramStart = Clock::now();
// Negative means not reached; a steady clock never yields a negative span, so the sign is enough.
double gFirstFrameMs = -1;
double gTapToPlayMs = -1;

void Mark(double& slot) {
  // A filled slot is kept, so marking again is harmless.
  if (slot < 0) slot = std::chrono::duration<double, std::milli>(Clock::now() - gProgramStart).count();
}

std::string Milestone(double ms) {
  if (ms < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.0f ms", ms);
  return text;
}
}  // namespace

void MarkFirstFrame() { Mark(gFirstFrameMs); }
void MarkTapToPlay() { Mark(gTapToPlayMs); }

std::string Summary() {
  // A tap mark alone gives no line; a first frame alone ends it with "tap to play -".
  if (gFirstFrameMs < 0) return "";
  return "startup: first frame " + Milestone(gFirstFrameMs) + ", tap to play " + Milestone(gTapToPlayMs);
}
}  // namespace zv::startup
