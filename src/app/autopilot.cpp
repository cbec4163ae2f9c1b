// The built-in autopilot of headless runs: it keeps clear of obstacles and, while a
// mission or challenge is active, goes for mission and letter pickups on a clear road. It can also write down what it did as a
// script of the headless driver, so a run it played can be replayed exactly.
#include "app/autopilot.h"
#include "track/terrain_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/time/time.h"
#include "track/item_information.h"
#include "runflow/modules_run.h"
#include "runflow/run_parts.h"
#include "state/modules.h"

namespace {

constexpr float kLaneX[3] = {-5, 0, 5};

// Plays through the host and, when asked, writes each step as a script line.
class Pilot {
 public:
  Pilot(GameHost& host, std::vector<std::string>* script) : host_(host), script_(script) {}
  void Frame() {
    host_.Frames(1);
    ++pendingFrames_;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Swipe(const char* direction) { Act("swipe " + std::string(direction), host_.Swipe(direction)); }
  void Click(const std::string& name) { Act("click " + name, host_.Click(name)); }
  GameHost& host() { return host_; }
  // Writes down the frames run since the last step.
  void Flush() {
    if (script_ && pendingFrames_ > 0) script_->push_back("frames " + std::to_string(pendingFrames_));
    pendingFrames_ = 0;
  }
  ~Pilot() { Flush(); }

 private:
  void Act(const std::string& line, const std::string& error) {
    if (!script_ || !error.empty()) return;
    if (pendingFrames_ > 0) script_->push_back("frames " + std::to_string(pendingFrames_));
    pendingFrames_ = 0;
    script_->push_back(line);
  }
  GameHost& host_;
  std::vector<std::string>* script_;
  int pendingFrames_ = 0;
};

// With a mission or a challenge active, the lane (0-2) of the nearest mission or
// letter pickup a little ahead, or -1. The sphere list is kept between calls, so
// looking costs no allocation once it has grown.
int PickupLane() {
  if ((Modules::dataMissionsUse.empty() && Modules::dataChallengeUse.empty()) || !Modules::mainCharacter) return -1;
  static std::vector<zv::Collider*> found;
  const zv::Vec3 at = Modules::mainCharacter->transform.position();
  for (float ahead : {8.0f, 16.0f, 24.0f, 32.0f})
    for (int lane = 0; lane < 3; ++lane) {
      zv::Physics::OverlapSphere({kLaneX[lane], at.y + 1.0f, at.z + ahead}, 4.0f, zv::Physics::kAllLayers, found);
      for (zv::Collider* c : found) {
        const ItemInformation* item = c->gameObject()->GetComponent<ItemInformation>();
        if (item && item->startNow && c->gameObject()->activeInHierarchy() &&
            (item->typeItem == TypeItems::missions || item->typeItem == TypeItems::challenge))
          return lane;
      }
    }
  return -1;
}

int CurrentLane() {
  if (!Modules::mainCharacter) return 1;
  float x = Modules::mainCharacter->transform.position().x;
  return x < -2.5f ? 0 : (x > 2.5f ? 2 : 1);
}

// Looks along the lanes at knee and head height: a low obstacle ahead is jumped,
// a high one rolled under, and a lane blocked at both heights is left for the
// neighbouring lane with the most free road.
template <class SwipeFn>
void Steer(SwipeFn swipe) {
  constexpr float kLow = 0.5f, kHigh = 2.0f;
  int lane = CurrentLane();
  float low = runparts::LaneClearance(kLaneX[lane], kLow);
  float high = runparts::LaneClearance(kLaneX[lane], kHigh);
  float danger = 14.0f + 10.0f * Modules::speedGame;
  float near = std::min(low, high);
  if (near > danger) {
    // A clear road: step towards a mission or letter pickup in the next lane when
    // that lane is clear too.
    const int target = PickupLane();
    if (target < 0 || target == lane) return;
    const int next = target < lane ? lane - 1 : lane + 1;
    const float clear = std::min(runparts::LaneClearance(kLaneX[next], kLow), runparts::LaneClearance(kLaneX[next], kHigh));
    if (clear > 2.0f * danger + 10.0f) swipe(next < lane ? "left" : "right");
    return;
  }
  int best = lane;
  float bestClear = near;
  for (int l = lane - 1; l <= lane + 1; l += 2) {
    if (l < 0 || l > 2) continue;
    float c = std::min(runparts::LaneClearance(kLaneX[l], kLow), runparts::LaneClearance(kLaneX[l], kHigh));
    if (c > bestClear + 5.0f) {
      best = l;
      bestClear = c;
    }
  }
  if (best < lane) swipe("left");
  else if (best > lane) swipe("right");
  else if (high > low + 2.0f) swipe("up");
  else if (low > high + 2.0f) swipe("down");
  else swipe("up");
}

}  // namespace

void SteerAroundObstacles(GameHost& host) {
  Steer([&host](const char* direction) { host.Swipe(direction); });
}

AutopilotResult RunAutopilot(GameHost& host, double maxSeconds, std::vector<std::string>* script) {
  AutopilotResult r;
  Pilot pilot(host, script);
  pilot.Click("ButtonPlay");
  double start = zv::Time::time;
  int frame = 0;
  while (zv::Time::time - start < maxSeconds) {
    pilot.Frame();
    ++frame;
    if (Modules::statusGame == StatusGame::play) {
      r.score = Modules::scorePlayer;
      r.coins = Modules::coinPlayer;
      r.seconds = static_cast<float>(zv::Time::time - start);
      // The track moves towards the runner; its travel is the run's distance.
      if (const TerrainController* track = Modules::myCamera ? Modules::myCamera->GetComponent<TerrainController>() : nullptr)
        r.distance += track->numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * zv::Time::deltaTime;
      if (Modules::gameGuide == "YES") {
        // The first-run guide teaches left, right, up and down in that order.
        static const char* const kLessons[] = {"left", "right", "up", "down"};
        if (frame % 45 == 0 && Modules::stepGuide >= 0 && Modules::stepGuide < 4) pilot.Swipe(kLessons[Modules::stepGuide]);
      } else if (frame % 4 == 0) {
        Steer([&pilot](const char* direction) { pilot.Swipe(direction); });
      }
    } else if (Modules::statusGame == StatusGame::over) {
      // A revive it can pay for is taken; otherwise the prompt runs out.
      if (Modules::mesSaveMeBox && Modules::mesSaveMeBox->activeSelf() && Modules::totalKey >= ModulesRun::ReviveCost()) {
        ++r.revives;
        pilot.Click("ButtonSaveMe");
        continue;
      }
      if (host.ActivePage() != "ContainMainGame") break;
      if (Modules::bonusFirstBox && Modules::bonusFirstBox->activeSelf()) pilot.Click("ButtonCloseBonus");
    }
  }
  r.frames = frame;
  if (Modules::statusGame != StatusGame::over) {
    r.ending = "still running at the time limit";
    return r;
  }
  r.ending = Modules::distanceEnemy == 0 ? "caught by the pursuer" : "crashed";
  // The end-of-run pages back to the menu.
  for (int i = 0; i < 20 && host.ActivePage() != "ContainMainGame"; ++i) {
    if (host.ActivePage() == "ContainAchievement") pilot.Click("ButtonGoHome");
    else if (host.ActivePage() == "ContainOpenBox") pilot.Click("ButtonTapBox");
    else if (host.ActivePage() == "ContainHighScore") pilot.Click("ButtonTapContinue");
    pilot.Frames(70);
  }
  return r;
}

AutopilotResult PlayWholeRun(GameHost& host, double steerSeconds) {
  AutopilotResult r = RunAutopilot(host, steerSeconds);
  const int minute = static_cast<int>(std::lround(60.0 / host.frameSeconds()));
  // Still running at the limit: no more steering, so the runner meets the next obstacle.
  for (int i = 0; i < 4 * minute && Modules::statusGame != StatusGame::over && Modules::statusGame != StatusGame::menu; ++i)
    host.Frames(1);
  // The revive prompt runs out; the first-loss bonus and the end-of-run pages lead to the menu.
  for (int i = 0; i < 2 * minute; ++i) {
    const std::string& page = host.ActivePage();
    if (page == "ContainMainGame" && Modules::statusGame == StatusGame::menu) break;
    if (Modules::bonusFirstBox && Modules::bonusFirstBox->activeSelf()) host.Click("ButtonCloseBonus");
    else if (page == "ContainAchievement") host.Click("ButtonGoHome");
    else if (page == "ContainOpenBox") host.Click("ButtonTapBox");
    else if (page == "ContainHighScore") host.Click("ButtonTapContinue");
    host.Frames(10);
  }
  return r;
}
