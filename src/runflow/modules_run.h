// The run operations of the game-state record: the reset before each run, the
// paid and the video revive, the game-over bookkeeping with the choice of the
// page shown after a run, the one-time first-loss bonus, the interstitial
// cadence, the saved track position, the head-start lock and the bonus-road
// banner. They act on the fields of Modules; they live in their own class
// because the record's class is closed to other folders.
#pragma once
#include "state/modules.h"

class ModulesRun {
 public:
  // Keys a paid revive costs now: 1, 2, 4, ... for the first, second, third revive.
  static int ReviveCost() { return 1 << (Modules::timeSaveMe < 0 ? 0 : (Modules::timeSaveMe > 30 ? 30 : Modules::timeSaveMe)); }

  static void ResetGame();
  static void SetAllowHoverbike(bool valueSet);
  static void RebornGame();
  // False (and nothing changed) when the keys do not cover the cost.
  static bool HandleReborn();
  static void RebornWithVideo();
  static void ShowBonusFirst();
  static void HandleGameOver();
  static void CheckShowAds();
  static void UpdateIndexRunTerrain();
  static void ShowMessageBonusRoad(int typeMessage);

  // The end of a run from a dialog: the first-loss bonus the first time ever,
  // otherwise the game over.
  static void EndRunFromDialog();

 private:
  static void ReviveSteps();
  static void ClearAroundRunner();
};
