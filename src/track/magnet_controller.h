// The coin magnet: MagnetController looks for revealed coins around its object ten
// times a second and starts each one's MoveToMagnet (every track coin carries an
// idle one), which flies the coin to its target in fixed steps and counts it when
// it arrives.
#pragma once
#include <vector>

#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "state/modules.h"

namespace zv {
class Collider;
}

class MoveToMagnet : public zv::ComponentT<MoveToMagnet> {
 public:
  zv::Ref<zv::GameObject> myMagnet;  // the target the coin flies to
  float speedMove = 0.1f;            // distance per fixed step
  float radiusEnd = 0.1f;            // distance at which the coin counts as taken
  zv::Ref<zv::Transform> oldParent;  // the coin's segment before the pull

  // Every track coin carries one from its building on, idle (disabled) until a
  // magnet pulls it, so a pull allocates nothing.
  static void AddTo(zv::GameObject* coin);
  // Whether a magnet is pulling this object now.
  static bool Pulling(const zv::GameObject* object);
  // Starts the pull: the coin leaves its segment and its collider.
  void Begin(zv::GameObject* target, float speed, float radius);
  void FixedUpdate() override;
  // Gives the coin back to its segment, reset and hidden; the pull stays, idle.
  void DestroyMe();

 private:
  bool pulling_ = false;
};

class MagnetController : public zv::ComponentT<MagnetController> {
 public:
  float radiusMagnet = 10.0f;
  float speedMove = 0.1f;
  float radiusEnd = 0.1f;
  TypeMagnet typeMagnet = TypeMagnet::magnet;
  float oldTime = 0.0f;  // game time of the latest search

  void FixedUpdate() override;
  void SetupCoins(zv::GameObject* coinSet, zv::GameObject* objectFollow);

  // Whether a magnet of this kind pulls now: the magnet power-up's own magnet
  // first, then the sneakers', then the board's.
  static bool KindActive(TypeMagnet kind);

 private:
  std::vector<zv::Collider*> found_;  // reused by every search
};
