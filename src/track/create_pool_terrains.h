// CreatePoolTerrains: builds every track segment once, one per fixed physics step,
// as inactive children of the pool object; the stream only shows and hides them.
#pragma once
#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/game_object.h"

struct ListCodeTerrain {
  std::vector<std::string> listTerrain;
  ListCodeTerrain() = default;
  explicit ListCodeTerrain(std::vector<std::string> codes) : listTerrain(std::move(codes)) {}
};

struct ListUseTerrain {
  std::vector<zv::Ref<zv::GameObject>> listTerrain;
  ListUseTerrain() = default;
  explicit ListUseTerrain(std::vector<zv::Ref<zv::GameObject>> segments) : listTerrain(std::move(segments)) {}
};

class CreatePoolTerrains : public zv::ComponentT<CreatePoolTerrains> {
 public:
  std::vector<zv::Ref<zv::GameObject>> listTypeTerrain;
  std::vector<ListCodeTerrain> listSceneTerrain;
  std::vector<ListUseTerrain> listUseTerrain;
  int totalObject = 0;
  int runTime = 0;
  bool mesStart = false;
  int indexI = 0;
  int indexJ = 0;
  std::vector<zv::Ref<zv::GameObject>> listTerrainNow;

  void Awake() override;
  void CallStart();
  float GetPercent() const;
  void FixedUpdate() override;
  // The pool is complete.
  bool Done() const { return mesStart && runTime >= totalObject; }
};
