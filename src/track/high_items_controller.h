// HighItemsController: while the runner flies it lays a line of coins in the air
// ahead of it, switching lanes now and then with the odd power-up beside the line;
// it also owns the three small pools of pickup effects. It sits on the object held
// by Modules.poolOthers, which survives scene loads.
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "state/modules.h"

class TerrainController;

class HighItemsController : public zv::ComponentT<HighItemsController> {
 public:
  float heighItems = 27.0f;       // y of the air line
  float farMaxItems = 50.0f;      // z at which air pickups are placed
  zv::Vec2 rangeChange{15, 30};   // bounds of the number of coins in one lane
  int percentItems = 5;           // chance of power-ups at the middle of a lane run
  std::vector<zv::Ref<zv::GameObject>> listCoins;
  std::vector<zv::Ref<zv::GameObject>> listItems;
  std::vector<zv::Ref<zv::GameObject>> listParCoins;
  std::vector<zv::Ref<zv::GameObject>> listParEatCoins;
  std::vector<zv::Ref<zv::GameObject>> listParEatItems;
  bool lockAllItem = true;
  int oldIndexCoins = 0;
  int runCoinLane = 0;
  int totalCoinLane = 15;
  int indexLane = 0;
  int oldLane = 0;
  float distance = 5.0f;

  void Awake() override;
  void FixedUpdate() override;

  void ResetAllItems();
  void PlayEffectCoin(zv::GameObject* parent);
  void PlayEffectEatCoins(zv::Vec3 pointShow);
  void PlayEffectEatItems(zv::Vec3 pointShow);
  // The same burst in the colour of the kind taken.
  void PlayEffectEatItems(zv::Vec3 pointShow, TypeItems kind);
  static zv::Color BurstColour(TypeItems kind);

  // The track stream on the main camera; air pickups ride with its frontmost
  // shown segment (set when the scene is built).
  zv::Ref<TerrainController> terrainStream;


 private:
  void LayCoin(zv::GameObject* coin, float x);
  void LayPowerUps();
  void StartLaneRun();
  void PlaceAirPickup(zv::GameObject* pickup, float x);
  zv::GameObject* FrontSegment() const;
  std::vector<int> candidates_;  // reused by LayPowerUps
};
