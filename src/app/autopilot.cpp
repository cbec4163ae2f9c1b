// The built-in autopilot of headless runs.
#include "app/autopilot.h"

#include "platform/time/time.h"
#include "runflow/run_parts.h"
#include "state/modules.h"

namespace {

constexpr float kLaneX[3] = {-5, 0, 5};

int CurrentLane() {
  if (!Modules::mainCharacter) return 1;
  float x = Modules::mainCharacter->transform.position().x;
  return x < -2.5f ? 0 : (x > 2.5f ? 2 : 1);
}

// Steers one lane towards the lane with the most free road ahead, when the
// current lane is blocked soon.
void Steer(GameHost& host) {
  int lane = CurrentLane();
  float here = runparts::LaneClearance(kLaneX[lane]);
  float danger = 18.0f + 12.0f * Modules::speedGame;
  if (here > danger) return;
  int best = lane;
  float bestClear = here;
  for (int l = 0; l < 3; ++l) {
    float c = runparts::LaneClearance(kLaneX[l]);
    if (c > bestClear + 1.0f) {
      best = l;
      bestClear = c;
    }
  }
  if (best < lane) host.Swipe("left");
  else if (best > lane) host.Swipe("right");
  else host.Swipe("up");  // nowhere better: jump
}

}  // namespace

AutopilotResult RunAutopilot(GameHost& host, double maxSeconds) {
  AutopilotResult r;
  host.Click("ButtonPlay");
  double start = zv::Time::time;
  bool crashed = false;
  while (zv::Time::time - start < maxSeconds) {
    host.Frames(1);
    ++r.frames;
    if (Modules::statusGame == StatusGame::play) {
      r.score = Modules::scorePlayer;
      r.coins = Modules::coinPlayer;
      r.distance = static_cast<float>(zv::Time::time - start);
      if (r.frames % 4 == 0) Steer(host);
    } else if (Modules::statusGame == StatusGame::over) {
      crashed = true;
      break;
    }
  }
  if (!crashed) {
    r.ending = "still running at the time limit";
    return r;
  }
  r.ending = Modules::distanceEnemy == 0 ? "caught by the pursuer" : "crashed";
  // Let the revive prompt run out and take the end-of-run pages back to the menu.
  for (int i = 0; i < 600 && host.ActivePage() == "ContainMainGame"; ++i) {
    host.Frames(1);
    host.Click("ButtonCloseBonus");
  }
  for (int i = 0; i < 20 && host.ActivePage() != "ContainMainGame"; ++i) {
    if (host.ActivePage() == "ContainAchievement") host.Click("ButtonGoHome");
    else if (host.ActivePage() == "ContainOpenBox") host.Click("ButtonTapBox");
    else if (host.ActivePage() == "ContainHighScore") host.Click("ButtonTapContinue");
    host.Frames(70);
  }
  return r;
}
