// The allocation counts' play-through (see play_through.h).
#include "app/play_through.h"

#include <algorithm>
#include <string>

#include "app/autopilot.h"
#include "meta/page_main_game.h"
#include "platform/object/engine.h"
#include "runflow/modules_run.h"
#include "runner/hero_controller.h"
#include "track/hero_items_content.h"
#include "state/modules.h"

namespace {

void StartPowerUp(TypeItems item) {
  zv::GameObject* runner = Modules::mainCharacter.get();
  HeroController* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
  if (hero && Modules::statusGame == StatusGame::play) hero->RunFunctionItem(item, runner->transform.position().x, true);
}

// A copy of a pickup where the runner is, taken in the next physics step (the
// bonus road starts only from its pickup).
void PlacePickupOnRunner(const char* name) {
  zv::GameObject* runner = Modules::mainCharacter.get();
  zv::GameObject* pickup = HeroItemsContent::Pickup(name);
  if (!runner || !pickup || Modules::statusGame != StatusGame::play) return;
  zv::GameObject* copy = zv::Instantiate(pickup, runner->transform.position() + zv::Vec3{0, 1, 0}, zv::Quat::Identity());
  copy->SetActive(true);
  zv::Destroy(copy, 3.0f);
}

bool PowerUpOn() {
  return Modules::usePower || Modules::useMagnet || Modules::useRocket || Modules::useCable || Modules::useSkis ||
         Modules::useXPoint || Modules::useJumper || Modules::useBonus;
}

// A crash before the run is through is revived with keys (given for it), so that
// every run meets every power-up whatever the road it was laid on.
bool Revive(GameHost& host) {
  for (int i = 0; i < 180 && !(Modules::mesSaveMeBox && Modules::mesSaveMeBox->activeSelf()); ++i) host.Frames(1);
  if (!Modules::mesSaveMeBox || !Modules::mesSaveMeBox->activeSelf()) return false;
  Modules::totalKey = std::max(Modules::totalKey, ModulesRun::ReviveCost());
  if (!host.Click("ButtonSaveMe").empty()) return false;
  for (int i = 0; i < 180 && Modules::statusGame != StatusGame::play; ++i) host.Frames(1);
  return Modules::statusGame == StatusGame::play;
}

// Steers through the run for that long, or while `more` holds; stops when the
// runner is no longer playing.
void SteerFor(GameHost& host, double seconds, bool (*more)() = nullptr) {
  const int frames = static_cast<int>(seconds / host.frameSeconds());
  for (int i = 0; i < frames && (!more || more()); ++i) {
    if (Modules::statusGame == StatusGame::over && !Revive(host)) return;
    if (Modules::statusGame != StatusGame::play) return;
    SteerAroundObstacles(host);
    host.Frames(1);
  }
}

void PlayOneRun(GameHost& host) {
  RunAutopilot(host, 5);  // play from the menu, the intro, the first seconds of the run
  SteerFor(host, 5);
  // Each timed power-up on its own, steered through to its end (a pickup on the
  // way may start another).
  for (TypeItems item :
       {TypeItems::magnet, TypeItems::sneaker, TypeItems::jetpack, TypeItems::xpoint, TypeItems::hoverbike}) {
    StartPowerUp(item);
    SteerFor(host, 60, PowerUpOn);
    SteerFor(host, 1);
  }
  StartPowerUp(TypeItems::mysteryBox);  // its page comes after the run
  if (Modules::statusGame == StatusGame::play && MainPage()) {
    MainPage()->ButtonPauseGameClick();
    host.Frames(240);
    host.Click("ButtonResume");
    SteerFor(host, 5);
  }
  SteerFor(host, 60, PowerUpOn);  // the run ends with nothing worn
  // A best of nothing: the run ends on the new-high-score page.
  Modules::totalScore = 0;
  // No more steering: the runner crashes, the revive prompt runs out.
  for (int i = 0; i < 6000 && GameHost::ActivePage() == "ContainMainGame"; ++i) {
    host.Frames(1);
    if (Modules::bonusFirstBox && Modules::bonusFirstBox->activeSelf() && i % 120 == 119)
      host.Click("ButtonCloseBonus");
  }
  // Each end-of-run page for a while, then on.
  for (int i = 0; i < 10 && GameHost::ActivePage() != "ContainMainGame"; ++i) {
    host.Frames(300);
    const std::string page = GameHost::ActivePage();
    if (page == "ContainAchievement") host.Click("ButtonGoHome");
    else if (page == "ContainOpenBox") host.Click("ButtonTapBox");
    else if (page == "ContainHighScore") host.Click("ButtonTapContinue");
  }
  host.Frames(300);  // the menu again, after the reset
}

}  // namespace

void PlayThroughTheGame(GameHost& host, int runs, const std::function<void(int run)>& beforeRun) {
  host.Frames(300);  // the menu
  for (int run = 0; run < runs; ++run) {
    if (beforeRun) beforeRun(run);
    PlayOneRun(host);
  }
  RunAutopilot(host, 5);
  SteerFor(host, 5);
  PlacePickupOnRunner("roadBonus");
  host.Frames(600);
}
