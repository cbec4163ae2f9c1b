// Fixture for the track tests: a fresh record and engine, small hand-made
// segment templates and a pool built step by step.
#pragma once
#include <string>
#include <vector>

#include "common/game_fixture.h"
#include "state/modules.h"
#include "track/create_pool_terrains.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"

namespace zvtest {

class TrackTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Modules::ResetForTests();
    Modules::gameGuide = "NO";
    templates_ = Create("Templates");
    templates_->SetActive(false);
  }
  void TearDown() override {
    Modules::ResetForTests();
    GameTest::TearDown();
  }
  // A template segment with only its identity.
  zv::GameObject* Template(const std::string& code, float length = 10.0f, bool supportMenu = true,
                           std::vector<std::string> variants = {}, int percentRan = 0) {
    zv::GameObject* go = Create(code.c_str(), &templates_->transform);
    auto* info = go->AddComponent<TerrainInformation>();
    info->codeTerrain = code;
    info->lengthTerrain = length;
    info->supportMenu = supportMenu;
    info->listTerrainRan = std::move(variants);
    info->percentRan = percentRan;
    list_.push_back(go);
    return go;
  }
  // The pool over the templates made so far, built to the end (one step per frame).
  CreatePoolTerrains* Pool(std::vector<std::vector<std::string>> scenes) {
    zv::GameObject* go = Create("Pool");
    auto* pool = go->AddComponent<CreatePoolTerrains>();
    pool->listTypeTerrain = list_;
    for (auto& s : scenes) pool->listSceneTerrain.emplace_back(s);
    Modules::poolTerrains = go;
    pool->CallStart();
    while (!pool->Done()) Frames(1, 0.02);
    return pool;
  }
  TerrainController* Controller(int front = 4) {
    zv::GameObject* cam = Create("MainCamera");
    auto* c = cam->AddComponent<TerrainController>();
    c->maxShowTerrainFront = front;
    c->maxShowTerrainBack = front;
    c->numEditSpeed = 30.0f;
    c->Bind();
    return c;
  }
  static std::vector<std::string> ShownCodes(const TerrainController& c) {
    std::vector<std::string> out;
    for (auto& s : c.listShowTerrain) out.push_back(SegmentInfo(s.get())->codeTerrain);
    return out;
  }
  zv::GameObject* templates_ = nullptr;
  std::vector<zv::Ref<zv::GameObject>> list_;
};

}  // namespace zvtest
