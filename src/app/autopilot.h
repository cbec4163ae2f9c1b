// A small built-in player for headless runs: it starts a run from the menu,
// looks ahead along the three lanes for obstacles and steers into the clearest
// one, and takes the end-of-run pages back to the menu.
#pragma once
#include <string>

#include "app/game_host.h"

struct AutopilotResult {
  float score = 0;
  int coins = 0;
  float distance = 0;  // game seconds run
  std::string ending;  // how the run ended
  int frames = 0;
};

// Plays one run of at most maxSeconds of game time.
AutopilotResult RunAutopilot(GameHost& host, double maxSeconds);
