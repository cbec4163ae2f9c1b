// The tests' boundary tables (test_boundary.h).
#include "common/test_boundary.h"

namespace zvtest {

Boundary QuietBoundary() {
  Boundary b;
  // The answer is "no" and the facts are left untouched, so a caller finds in them whatever it put
  // there.
  b.readBarrier = [](const zv::GameObject*, BarrierFacts&) { return false; };
  b.resetBarrier = [](zv::GameObject*) {};
  b.clearPickup = [](zv::GameObject*) { return false; };
  b.setBonusScene = [] {};
  b.setNewScene = [](int) {};
  b.missionPickup = [] {};
  b.challengePickup = [](const std::string&, int) { return false; };
  b.bonusMissionsChallenge = [](int, const std::string&, int, zv::Vec3) {};
  b.setAllowHoverbike = [](bool allow) { Modules::allowUseHoverbike = allow; };
  b.handleGameOver = [] {};
  b.resetHeightFog = [] {};
  b.showMissionsChallenge = [] {};
  b.startSaveMe = [](zv::GameObject*) {};
  b.groundNear = [] { return 0.0f; };
  b.isMagnetPulled = [](zv::GameObject*) { return false; };
  b.showMessageBonusRoad = [](int) {};
  b.playEffectCoin = [](zv::GameObject*) {};
  b.resetMainPage = [] {};
  b.startBuyKeys = [](zv::GameObject*) {};
  b.lockHeadStart = [](bool) {};
  b.missionsStartShowMessage = [](bool) {};
  b.missionsUpdateLanguage = [] {};
  b.challengeUpdateLanguage = [] {};
  b.recreateItemButtons = [] {};
  return b;
}

// One table serves the whole test program. Entries a test sets here last until
// InstallQuietBoundary overwrites them.
Boundary& Calls() {
  static Boundary calls;
  return calls;
}

void InstallQuietBoundary() {
  Calls() = QuietBoundary();
  Boundary::InstallForTests(Calls());
}

// Replaces three entries and leaves the others alone. Call it after InstallQuietBoundary, which
// would wipe them again.
void AddRunnerEntries(Boundary& b) {
  b.missionPickup = &Modules::TakeMissionsItem;
  b.challengePickup = &Modules::TakeChallengeLetter;
  b.bonusMissionsChallenge = &Modules::BonusMissionsChallenge;
}

}  // namespace zvtest
