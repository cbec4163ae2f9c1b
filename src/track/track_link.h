// The track's narrow links to parts written elsewhere: the runner (its ground
// probe, the magnet pull on a pickup), the run flow (the bonus-road banner) and the
// sky pickups (the coin-appear effect). Each side fills its hook when it starts;
// an empty hook means that side is not in the scene, and the track carries on
// without it (ground height 0, no banner, no effect, no pickup pulled).
#pragma once
#include <functional>

namespace zv {
class GameObject;
}

struct TrackLink {
  // HeroController.GetGroundNear(): height of the ground under the middle lane.
  static inline std::function<float()> groundNear;
  // True while the coin magnet pulls this pickup (it carries the pull component).
  static inline std::function<bool(zv::GameObject*)> isMagnetPulled;
  // Modules.ShowMessageBonusRoad(type).
  static inline std::function<void(int)> showMessageBonusRoad;
  // HighItemsController.PlayEffectCoin(pickup).
  static inline std::function<void(zv::GameObject*)> playEffectCoin;

  static float GroundNear() { return groundNear ? groundNear() : 0.0f; }
  static bool IsMagnetPulled(zv::GameObject* pickup) { return isMagnetPulled && isMagnetPulled(pickup); }
  static void ResetForTests() {
    groundNear = nullptr;
    isMagnetPulled = nullptr;
    showMessageBonusRoad = nullptr;
    playEffectCoin = nullptr;
  }
};
