// The segment pool, built one segment per fixed step.
#include "track/create_pool_terrains.h"

#include "platform/object/engine.h"
#include "track/terrain_information.h"

void CreatePoolTerrains::Awake() { zv::Engine::Get().DontDestroyOnLoad(gameObject()); }

void CreatePoolTerrains::CallStart() {
  indexI = 0;
  indexJ = 0;
  totalObject = 0;
  runTime = 0;
  listTerrainNow.clear();
  for (const ListCodeTerrain& scene : listSceneTerrain) totalObject += static_cast<int>(scene.listTerrain.size());
  mesStart = true;
}

float CreatePoolTerrains::GetPercent() const {
  return totalObject > 0 ? static_cast<float>(runTime) / static_cast<float>(totalObject) : 0.0f;
}

void CreatePoolTerrains::FixedUpdate() {
  if (!mesStart || runTime >= totalObject) return;
  // Skip empty scene lists so that every step creates a segment.
  while (indexI < static_cast<int>(listSceneTerrain.size()) && listSceneTerrain[indexI].listTerrain.empty()) {
    listUseTerrain.emplace_back();
    ++indexI;
  }
  if (indexI >= static_cast<int>(listSceneTerrain.size())) return;
  const std::vector<std::string>& codes = listSceneTerrain[indexI].listTerrain;
  const std::string& code = codes[indexJ];
  const zv::GameObject* found = nullptr;
  for (const zv::Ref<zv::GameObject>& t : listTypeTerrain) {
    const zv::GameObject* go = t.get();
    const TerrainInformation* info = go ? go->GetComponent<TerrainInformation>() : nullptr;
    if (info && info->codeTerrain == code) {
      found = go;
      break;
    }
  }
  if (found) {
    zv::GameObject* copy = zv::Instantiate(found, transform());
    // The sky line's coins and power-ups ride the frontmost segment: room for all
    // of them (40 coins and 6 power-ups, scenes/world.cpp) without allocating mid-run.
    copy->transform.ReserveChildren(copy->transform.childCount() + 48);
    if (TerrainInformation* info = copy->GetComponent<TerrainInformation>()) info->GetStart();
    copy->SetActive(false);
    listTerrainNow.push_back(copy);
  } else {
    listTerrainNow.emplace_back();  // keeps positions matching the code list
  }
  ++runTime;
  ++indexJ;
  if (indexJ >= static_cast<int>(codes.size())) {
    listUseTerrain.emplace_back(std::move(listTerrainNow));
    listTerrainNow.clear();
    ++indexI;
    indexJ = 0;
  }
}
