// The runner's narrow door to the parts of the game that other subsystems own
// (obstacle descriptions, bonus-road tiles, timer panels, run flow, dialogs, the
// track stream). Each hook is filled by the subsystem that owns the thing once it
// exists; an empty hook means "that part is not in this build" and the runner then
// does the least it can: it never pretends that the missing part acted.
#pragma once
#include <functional>
#include <string>

#include "state/modules.h"

namespace zv {
class GameObject;
}
class HeroController;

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

struct HeroWorld {
  // BarrierInformation of an object: false when it has none.
  static inline std::function<bool(const zv::GameObject*, BarrierFacts&)> readBarrier;
  // BarrierController.ResetBarrier() on an obstacle's root.
  static inline std::function<void(zv::GameObject*)> resetBarrier;
  // A pickup near a hoverboard crash: reset and hide it unless it is a gate or a
  // tunnel marker. False when the object is no pickup.
  static inline std::function<bool(zv::GameObject*)> clearPickup;
  // BonusRoadDown on the hit object: false when it carries none; trapOpen is its
  // GetStatusTrap().
  static inline std::function<bool(const zv::GameObject*, bool& trapOpen)> readBonusRoadTile;
  // Closing the timer panels of a kind (PanelShowUseItem.RemovePanel(true), which
  // also ends the power-up).
  static inline std::function<void(TypeItems)> removePanels;
  // Run flow: Modules.SetAllowHoverbike and Modules.HandleGameOver.
  static inline std::function<void(bool)> setAllowHoverbike;
  static inline std::function<void()> handleGameOver;
  // Main page: ShowMissionsChallenge after the tutorial.
  static inline std::function<void()> showMissionsChallenge;
  // Dialogs: an animation controller's current state name on layer 0, the revive
  // offer (MessageSaveMe.StartShowMessage).
  static inline std::function<bool(zv::GameObject*, const char* state)> animatorInState;
  static inline std::function<void(zv::GameObject* saveMeBox)> startSaveMe;
  // World look: the runner's ShadowFixed, the camera's ChangeHeightFog reset.
  static inline std::function<void(zv::GameObject* hero, bool on)> setShadow;
  static inline std::function<void()> resetHeightFog;
  // The track stream on the camera: TerrainController.SetBonusScene() and
  // SetNewScene(index); the camera's ChangeHeightFog switched on.
  static inline std::function<void()> setBonusScene;
  static inline std::function<void(int)> setNewScene;
  static inline std::function<void()> enableHeightFog;
  // The bonus road's own ending (CheckEffectBonusDone polling and the drop back
  // onto the normal track), started once the runner has ended the road.
  static inline std::function<void(HeroController&)> bonusRoadEnding;
  // Particle effect objects: play from the start, stop.
  static inline std::function<void(zv::GameObject*)> playParticle;
  static inline std::function<void(zv::GameObject*)> stopParticle;

  // Empties every hook (tests).
  static void ResetForTests();

  // Safe calls: an empty hook does nothing (a query answers "no").
  static void SetAllowHoverbike(bool allow);
  // A timer panel of that kind is shown under Modules.containMesItems.
  static bool HasPanel(TypeItems item);
  static void RemovePanels(TypeItems item) { if (removePanels) removePanels(item); }
  static bool AnimatorInState(zv::GameObject* g, const char* state) {
    return g && animatorInState && animatorInState(g, state);
  }
  static void PlayParticle(zv::GameObject* g) { if (g && playParticle) playParticle(g); }
  static void StopParticle(zv::GameObject* g) { if (g && stopParticle) stopParticle(g); }
};
