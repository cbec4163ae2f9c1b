// The air line's boundary entries as the game fills them, for tests that run the
// track's pickups without the scenes: the magnet pull of a pickup and the
// coin-appear effect.
#pragma once
#include "common/test_boundary.h"
#include "track/high_items_controller.h"
#include "track/magnet_controller.h"

namespace zvtest {

inline void AddAirLineEntries(Boundary& b) {
  b.isMagnetPulled = [](zv::GameObject* pickup) { return MoveToMagnet::Pulling(pickup); };
  b.playEffectCoin = [](zv::GameObject* pickup) {
    zv::GameObject* pool = Modules::poolOthers.get();
    if (HighItemsController* air = pool ? pool->GetComponent<HighItemsController>() : nullptr)
      air->PlayEffectCoin(pickup);
  };
}

}  // namespace zvtest
