// PlaySparksSkis: the sparks on the edges of a hoverboard, played when the runner
// rides along a wall.
#pragma once
#include "platform/object/component.h"
#include "platform/object/game_object.h"

class PlaySparksSkis : public zv::ComponentT<PlaySparksSkis> {
 public:
  zv::Ref<zv::GameObject> parLeft;   // particle effect objects
  zv::Ref<zv::GameObject> parRight;
  // Restarts the sparks of one side from the beginning.
  void PlayParticle(bool leftSide);
};
