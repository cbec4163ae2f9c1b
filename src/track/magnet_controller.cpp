// The coin magnet and the pull of one coin (see magnet_controller.h).
#include "track/magnet_controller.h"

#include <cmath>
#include <string>

#include "platform/object/engine.h"
#include "platform/physics/physics.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "track/high_items_controller.h"
#include "track/item_information.h"
#include "widgets/coin_flights.h"

namespace {

// A coin that the runner may still take: a pickup of kind coin, not pulled yet,
// with its first child shown (ground coins stay hidden until they come in reach).
bool IsFreeRevealedCoin(const zv::GameObject* object) {
  const ItemInformation* item = object->GetComponent<ItemInformation>();
  if (!item || item->typeItem != TypeItems::coin) return false;
  if (MoveToMagnet::Pulling(object)) return false;
  const zv::Transform* first = object->transform.GetChild(0);
  return first && first->gameObject()->activeSelf();
}

// The rotation whose forward axis is the unit vector `facing` (no roll).
zv::Quat FacingRotation(zv::Vec3 facing) {
  const float yaw = std::atan2(facing.x, facing.z) * 57.29578f;
  const float pitch = -std::asin(zv::mathf::Clamp(facing.y, -1.0f, 1.0f)) * 57.29578f;
  return zv::Quat::Euler(pitch, yaw, 0.0f);
}

}  // namespace

bool MagnetController::KindActive(TypeMagnet kind) {
  switch (kind) {
    case TypeMagnet::hoverboard: return !Modules::useMagnet && !Modules::usePower;
    case TypeMagnet::sneaker: return !Modules::useMagnet;
    case TypeMagnet::magnet: return true;
  }
  return false;
}

void MagnetController::FixedUpdate() {
  if (zv::Time::time - oldTime < 0.1f) return;
  oldTime = zv::Time::time;
  if (!KindActive(typeMagnet)) return;

  zv::Physics::OverlapSphere(transform()->position(), radiusMagnet, zv::Physics::kAllLayers, found_);
  zv::GameObject* hero = Modules::mainCharacter.get();
  for (zv::Collider* collider : found_) {
    zv::GameObject* coin = collider->gameObject();
    if (!IsFreeRevealedCoin(coin)) continue;
    if (typeMagnet == TypeMagnet::magnet) {
      SetupCoins(coin, gameObject());
      continue;
    }
    // Sneakers and board only collect a coin the runner has just passed over in its lane.
    if (!hero) continue;
    const zv::Vec3 h = hero->transform.position();
    const zv::Vec3 c = coin->transform.position();
    if (std::fabs(h.x - c.x) <= 0.5f && h.y > c.y && h.z > c.z) SetupCoins(coin, hero);
  }
}

void MagnetController::SetupCoins(zv::GameObject* coinSet, zv::GameObject* objectFollow) {
  if (!coinSet || MoveToMagnet::Pulling(coinSet)) return;  // one pull per coin
  MoveToMagnet* pull = coinSet->GetComponent<MoveToMagnet>();
  if (!pull) pull = coinSet->AddComponent<MoveToMagnet>();  // a coin not built by the track
  pull->Begin(objectFollow, speedMove, radiusEnd);
}

void MoveToMagnet::AddTo(zv::GameObject* coin) {
  if (!coin || coin->GetComponent<MoveToMagnet>()) return;
  coin->AddComponent<MoveToMagnet>()->SetEnabled(false);  // idle: no fixed steps of its own
}

bool MoveToMagnet::Pulling(const zv::GameObject* object) {
  const MoveToMagnet* pull = object ? object->GetComponent<MoveToMagnet>() : nullptr;
  return pull && pull->pulling_;
}

void MoveToMagnet::Begin(zv::GameObject* target, float speed, float radius) {
  myMagnet = target;
  speedMove = speed;
  radiusEnd = radius;
  pulling_ = true;
  SetEnabled(true);
  zv::Transform* self = transform();
  oldParent = self->parent();
  // Detached, the coin no longer rides with its segment.
  self->SetParent(nullptr, true);
  if (zv::Collider* collider = gameObject()->GetComponent<zv::Collider>()) collider->SetEnabled(false);
}

void MoveToMagnet::FixedUpdate() {
  if (!pulling_) return;
  zv::GameObject* target = myMagnet.get();
  if (!target || Modules::statusGame == StatusGame::over) {
    DestroyMe();
    return;
  }
  zv::Transform* self = transform();
  const zv::Vec3 to = target->transform.position() - self->position();
  const float distance = to.Length();
  if (distance > radiusEnd) {
    // Face the target, then step along the new facing.
    const zv::Vec3 facing = to * (1.0f / distance);
    self->SetRotation(FacingRotation(facing));
    self->SetPosition(self->position() + facing * speedMove);
    return;
  }
  if (zv::GameObject* pool = Modules::poolOthers.get())
    if (HighItemsController* effects = pool->GetComponent<HighItemsController>())
      effects->PlayEffectEatCoins(self->position());
  CoinFlights::CoinTaken(self->position());
  Modules::coinPlayer += 1;
  CoinFlights::ShowCoins();
  DestroyMe();
}

void MoveToMagnet::DestroyMe() {
  if (!pulling_) return;
  pulling_ = false;
  SetEnabled(false);
  myMagnet = nullptr;
  zv::GameObject* coin = gameObject();
  coin->transform.SetParent(oldParent.get(), true);
  if (zv::Collider* collider = coin->GetComponent<zv::Collider>()) collider->SetEnabled(true);
  if (ItemInformation* item = coin->GetComponent<ItemInformation>()) item->ResetItem();
  coin->SetActive(false);
}
