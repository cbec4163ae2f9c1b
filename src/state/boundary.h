// The boundary table: every call a lower part of the game makes into something
// built above it (the runner into the track's obstacles and the run flow, the run
// flow into the pages, the state record into the main page's buttons), as one
// plain struct of calls. It lives here, at the bottom of the game, so every part
// sees it; the scene builder fills all of it in one place (scenes/boundary_fill.cpp)
// and installs it once. Install refuses a table with an empty entry and a second,
// different table, and reading the table before it is installed stops the
// program: no call ever silently does nothing. Tests may install a table of
// their own for a part they run alone.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "state/modules.h"

namespace zv {
class GameObject;
}

// What the runner reads from an obstacle's BarrierInformation.
struct BarrierFacts {
  bool supportSkis = false;
  TypeBarrier typeBarrier = TypeBarrier::normal;
  TypeFalling typeFalling = TypeFalling::front;
  bool isWallLeft = false;
  bool isWallRight = false;
  bool neverDestroy = false;
  zv::GameObject* parentBarrier = nullptr;  // carries the BarrierController
};

struct Boundary {
  // ---- The runner asks the track and its pickups. These few reach downward; they
  // stay in the table so that a test of the runner alone stands in obstacles and
  // scene switches of its own.
  // BarrierInformation of an object: false when it has none.
  std::function<bool(const zv::GameObject*, BarrierFacts&)> readBarrier;
  // BarrierController.ResetBarrier() on an obstacle's root.
  std::function<void(zv::GameObject*)> resetBarrier;
  // A pickup near a hoverboard crash: reset and hide it unless it is a gate or a
  // tunnel marker. False when the object is no pickup.
  std::function<bool(zv::GameObject*)> clearPickup;
  // The track stream on the main camera: TerrainController.SetBonusScene() and SetNewScene(index).
  std::function<void()> setBonusScene;
  std::function<void(int)> setNewScene;

  // ---- The runner's pickups: the mission and challenge rules, the shared reward.
  // The mission-progress rule for one missions pickup.
  std::function<void()> missionPickup;
  // The letter rule; true when it showed the challenge banner, which the runner
  // then hides 2.0 s later ("AudoHideChallenge").
  std::function<bool(const std::string& letter, int index)> challengePickup;
  // Modules.BonusMissionsChallenge(kind, title, amount, pointShow).
  std::function<void(int, const std::string&, int, zv::Vec3)> bonusMissionsChallenge;

  // ---- The runner asks the run flow, the pages and the dialogs.
  // The run flow: ModulesRun::SetAllowHoverbike and ModulesRun::HandleGameOver.
  std::function<void(bool)> setAllowHoverbike;
  std::function<void()> handleGameOver;
  // The camera's ChangeHeightFog back to its start.
  std::function<void()> resetHeightFog;
  // Main page: ShowMissionsChallenge after the tutorial.
  std::function<void()> showMissionsChallenge;
  // The revive offer (MessageSaveMe.StartShowMessage) on its dialog.
  std::function<void(zv::GameObject* saveMeBox)> startSaveMe;

  // ---- The track asks the runner, the run flow and its own sky pickups.
  // HeroController.GetGroundNear(): height of the ground under the middle lane.
  std::function<float()> groundNear;
  // True while the coin magnet pulls this pickup (it carries the pull component).
  std::function<bool(zv::GameObject*)> isMagnetPulled;
  // ModulesRun::ShowMessageBonusRoad(type).
  std::function<void(int)> showMessageBonusRoad;
  // HighItemsController.PlayEffectCoin(pickup).
  std::function<void(zv::GameObject*)> playEffectCoin;

  // ---- The run flow and the state record ask the pages.
  // The main page's ResetGame (the menu back after a run).
  std::function<void()> resetMainPage;
  // The keys-needed dialog's StartShowMessage.
  std::function<void(zv::GameObject* buyKeysBox)> startBuyKeys;
  // The head-start button's lock on the main page's item buttons.
  std::function<void(bool locked)> lockHeadStart;
  // The missions and challenge dialogs on the main page: their StartShowMessage and language.
  std::function<void(bool show)> missionsStartShowMessage;
  std::function<void()> missionsUpdateLanguage;
  std::function<void()> challengeUpdateLanguage;
  // The main page's ReCreateButtonItemBuys (after a reward changed an item count).
  std::function<void()> recreateItemButtons;

  // The installed table. Stops the program with a message when none is installed.
  static const Boundary& Get();
  // Installs `table`, which must outlive its use (the filler keeps it for the
  // whole process). Stops the program naming the empty entries when one is
  // empty, and when a different table is already installed; installing the same
  // table again (the main scene built anew) changes nothing.
  static void Install(const Boundary& table);
  static bool Installed();
  // The names of the empty entries of `table` (none for a table fit to install).
  static std::vector<std::string> Unfilled(const Boundary& table);
  // Tests of one part without the scenes: installs `table` in place of any other
  // (the same checks for empty entries). The game's own Install replaces it.
  static void InstallForTests(const Boundary& table);
  // Forgets the installed table.
  static void ResetForTests();
};
