// BarrierInformation: how the runner collides with one obstacle part. Read by the
// runner's collision rules and the revive clearing; the track only authors it.
#pragma once
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "state/modules.h"

class BarrierInformation : public zv::ComponentT<BarrierInformation> {
 public:
  bool supportSkis = false;
  TypeBarrier typeBarrier = TypeBarrier::normal;
  TypeFalling typeFalling = TypeFalling::back;
  bool isWallLeft = false;
  bool isWallRight = false;
  bool neverDestroy = false;
  // The object that stands for the whole obstacle (carries its BarrierController).
  zv::Ref<zv::GameObject> parentBarrier;

  void Start() override {
    if (!parentBarrier) parentBarrier = gameObject();
  }
};
