// A small built-in player for headless runs: it starts a run from the menu,
// looks ahead along the three lanes for obstacles and steers into the clearest
// one, goes for mission and letter pickups on a clear road while a mission or
// challenge is active, and takes the end-of-run pages back to the menu.
#pragma once
#include <string>
#include <vector>

#include "app/game_host.h"

struct AutopilotResult {
  float score = 0;
  int coins = 0;
  float seconds = 0;   // game seconds run
  float distance = 0;  // world units the track moved past the runner
  std::string ending;  // how the run ended
  int frames = 0;
  int revives = 0;
};

// One look ahead of the autopilot during a run: a lane change, jump or roll
// through the host when an obstacle is close (for tests that run for a while).
void SteerAroundObstacles(GameHost& host);

// Plays one run of at most maxSeconds of game time (revives it can pay for
// included); with `script`, writes down each step as a line of the headless driver.
AutopilotResult RunAutopilot(GameHost& host, double maxSeconds, std::vector<std::string>* script = nullptr);

// One whole run from the menu back to it: the autopilot steers for at most
// steerSeconds, then steers no more until the runner crashes; the revive prompt
// runs out and the end-of-run pages are passed.
AutopilotResult PlayWholeRun(GameHost& host, double steerSeconds);
