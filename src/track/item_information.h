// ItemInformation: a pickup on a segment (coin, key, power-up, mission or letter
// pickup, gate and tunnel markers). Decides at set-up whether it shows, shows its
// alternative or hides; hides itself behind the runner; reveals coins in reach.
#pragma once
#include <string>

#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "state/modules.h"

class ItemInformation : public zv::ComponentT<ItemInformation> {
 public:
  TypeItems typeItem = TypeItems::coin;
  int percentShow = 100;
  zv::Ref<zv::GameObject> objectOther;
  zv::Ref<zv::GameObject> pointFllow;  // gates: what the camera follows through the gate
  zv::Ref<zv::GameObject> meshShow;    // mission and challenge pickups: the spinning model
  float speedRotate = 50.0f;
  bool heightItem = false;             // hangs in the air for the flying power-ups
  std::string valueText;
  int indexText = -1;
  bool checkShowItems = false;
  bool startNow = false;

  void CallStart();
  void ResetItem();
  void UpdateShowItems();
  void FixedUpdate() override;

  // True for the air pickups and coins whose children wait to be revealed.
  bool HidesChildrenUntilNear() const { return typeItem == TypeItems::coin || heightItem; }

 private:
  void ReplaceMesh(const zv::GameObject* model);
};

// Shows an alternative: activates it and sets it up as an obstacle, a pickup, or
// (a group) each of its direct children as a pickup.
void SetUpAlternative(zv::GameObject* other);
// The rules shared by obstacles and pickups at set-up: the run is being entered
// or the scenery replaced, so nothing is placed within reach of the runner.
bool EnteringRun();
