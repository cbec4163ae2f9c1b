// Tells the player, on the scene's short notice, each time saving stops working
// (a full, locked or read-only disk): the game plays on from memory and the
// store tries again at every save, so one notice per stop is enough.
#pragma once
#include "platform/object/component.h"

class NotSavedNotice : public zv::ComponentT<NotSavedNotice> {
 public:
  void Update() override;
};
