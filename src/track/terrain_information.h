// TerrainInformation: one track segment's identity for the stream (code, length,
// variants, menu support) and the registry of its obstacles and pickups, which are
// reset to their authored places each time the segment is laid.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

class TerrainInformation : public zv::ComponentT<TerrainInformation> {
 public:
  std::string codeTerrain = "A00";
  float lengthTerrain = 5.0f;
  std::vector<std::string> listTerrainRan;
  int percentRan = 0;
  bool supportMenu = true;
  zv::Ref<zv::GameObject> objectTwoSide;
  zv::Ref<zv::GameObject> containDisplays;
  zv::Ref<zv::GameObject> containInsteads;
  zv::Ref<zv::GameObject> coinDisplays;
  zv::Ref<zv::GameObject> coinInsteads;
  std::vector<zv::Ref<zv::GameObject>> listObjectChilds;
  std::vector<zv::Ref<zv::GameObject>> listDisplays;
  std::vector<zv::Ref<zv::GameObject>> listInsteads;
  std::vector<zv::Vec3> listOriginPointDisplays;
  std::vector<zv::Vec3> listOriginPointInsteads;
  int runReset = 0;
  int typeReset = 0;  // 0 alternatives, 1 displays
  bool startReset = false;
  int handelPerTime = 10;

  void GetStart();
  void Restart(bool handleSafe);
  void Update() override;

 private:
  void ResetInstead(size_t i);
  void ResetDisplay(size_t i);
};
