// ParticleImages: draws the live particles of the ParticleSystem on its object as
// UI images, one pooled child image per particle, so a burst can play over a page
// (the world renderer then leaves that system out). The system simulates in the
// object's local space, so its units are canvas units: speeds in units a second,
// sizes in units.
#pragma once
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/ui/sprite.h"

namespace zv {

class ParticleImages : public ComponentT<ParticleImages> {
 public:
  const Sprite* sprite = nullptr;  // none: square dots

  // Makes the pool (one inactive child image for each particle the system can
  // hold) and hands the drawing over from the world renderer. Called once, when
  // the effect is built; copies of the object copy the pool.
  void Build();
  // Places, sizes and colours one image per live particle; the rest hide.
  void LateUpdate() override;

 private:
  Ref<GameObject> dots_;  // holds the pool, apart from any other children
};

}  // namespace zv
