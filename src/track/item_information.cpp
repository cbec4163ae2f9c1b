// Pickup set-up, hiding behind the runner and the reveal of coins in reach.
#include "track/item_information.h"

#include "platform/object/engine.h"
#include "platform/core/random.h"
#include "platform/time/time.h"
#include "track/barrier_controller.h"
#include "state/boundary.h"

// Decides at set-up whether a pickup appears, and runs it while it does. CallStart hides it, hands
// its place to an alternative or sets startNow, without which FixedUpdate does nothing. From then
// on FixedUpdate spins the model, switches the pickup off once it is far enough back and, for
// coins and air pickups, calls UpdateShowItems to switch on the children that CallStart hid.
bool EnteringRun() {
  StatusGame s = Modules::statusGame;
  return s == StatusGame::menu || s == StatusGame::start || s == StatusGame::flyScene ||
         (s == StatusGame::bonusEffect && !Modules::useBonus);
}

void SetUpAlternative(zv::GameObject* other) {
  if (!other) return;
  other->SetActive(true);
  if (BarrierController* b = other->GetComponent<BarrierController>()) {
    b->CallStart();
  } else if (ItemInformation* i = other->GetComponent<ItemInformation>()) {
    // This pickup makes its own roll and may pass on to its own objectOther, so alternatives can
    // form a chain.
    i->CallStart();
  } else {
    for (zv::Transform* child : other->transform.children()) {
      zv::GameObject* go = child->gameObject();
      go->SetActive(true);
      if (ItemInformation* item = go->GetComponent<ItemInformation>()) item->CallStart();
    }
  }
}

void ItemInformation::CallStart() {
  zv::GameObject* self = gameObject();
  StatusGame s = Modules::statusGame;
  // These checks come before the roll, so a pickup refused here does not bring up its alternative.
  bool hide = Modules::gameGuide == "YES" || s == StatusGame::pause || s == StatusGame::over ||
              s == StatusGame::stop || (EnteringRun() && transform()->position().z <= Modules::rangeTakeOff) ||
              ((Modules::useRocket || Modules::useCable) && !heightItem) ||
              (typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
              (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty());
  if (hide) {
    self->SetActive(false);
    return;
  }
  // A roll at or above percentShow loses: at 30, a roll of 29 shows the pickup and one of 30 gives
  // way to objectOther.
  if (zv::Random::Percent() >= percentShow) {
    if (objectOther) SetUpAlternative(objectOther.get());
    self->SetActive(false);
    return;
  }
  if (HidesChildrenUntilNear()) {
    for (zv::Transform* child : transform()->children()) child->gameObject()->SetActive(false);
    checkShowItems = true;
  }
  if (typeItem == TypeItems::challenge) {
    // The number of texts collected is the index of the next one needed: with two collected,
    // listTextRequire[2]. With none left, or no model for it, the pickup hides.
    size_t n = Modules::listTextColect.size();
    const ListChallengeClass* match = nullptr;
    if (n < Modules::listTextRequire.size()) {
      valueText = Modules::listTextRequire[n];
      indexText = static_cast<int>(n);
      for (const ListChallengeClass& c : Modules::listChallenge)
        if (c.value == valueText) {
          match = &c;
          break;
        }
    }
    if (!match || !match->model) {
      self->SetActive(false);
      return;
    }
    ReplaceMesh(match->model.get());
  } else if (typeItem == TypeItems::missions) {
    // Unlike a challenge, a mission with no valid index or model still shows, with the mesh it
    // already has.
    int i = Modules::indexItemMissions;
    if (i >= 0 && i < static_cast<int>(Modules::listMissions.size()) && Modules::listMissions[i].model)
      ReplaceMesh(Modules::listMissions[i].model.get());
  }
  startNow = true;
}

void ItemInformation::ReplaceMesh(const zv::GameObject* model) {
  if (meshShow) zv::Destroy(meshShow.get());
  zv::GameObject* copy = zv::Instantiate(model, transform());
  copy->transform.localPosition = zv::Vec3{0, 0, 0};
  copy->SetActive(true);
  meshShow = copy;
}

void ItemInformation::ResetItem() {
  startNow = false;
  if (meshShow) meshShow->transform.localRotation = zv::Quat{};
}

void ItemInformation::FixedUpdate() {
  if (!startNow) return;
  if (zv::GameObject* mesh = meshShow.get(); mesh && mesh->activeSelf())
    mesh->transform.Rotate(zv::Vec3{0, speedRotate * zv::Time::fixedDeltaTime, 0});
  if (Modules::statusGame == StatusGame::play && transform()->position().z <= -Modules::rangeHireBack) {
    gameObject()->SetActive(false);
    return;
  }
  if (HidesChildrenUntilNear()) UpdateShowItems();
}

// The early returns leave checkShowItems as it is, so a reveal put off by flight, a magnet or
// distance is tried again on the next step.
void ItemInformation::UpdateShowItems() {
  if (!startNow || !checkShowItems) return;
  if (Boundary::Get().isMagnetPulled(gameObject())) return;
  bool flying = Modules::useRocket || Modules::useCable;
  if (!heightItem && flying) return;
  if (heightItem && !(Modules::useJumper || flying)) return;
  float z = transform()->position().z;
  float heroZ = Modules::mainCharacter ? Modules::mainCharacter->transform.position().z : 0.0f;
  if (z > Modules::rangeShowCoin || z <= heroZ) return;
  if (Modules::reducedEffect <= 1 && Modules::statusGame == StatusGame::play)
    Boundary::Get().playEffectCoin(gameObject());
  for (zv::Transform* child : transform()->children()) child->gameObject()->SetActive(true);
  checkShowItems = false;
}
