// Shared test fixtures: a fresh engine for every test and a tick helper with an
// exact clock. Tests of the game start from GameTest (game_fixture.h).
#pragma once
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/object/engine.h"

namespace zvtest {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::SetLogQuiet(true);
    zv::Engine::ResetForTests();
    zv::Random::Seed(1);
  }
  void TearDown() override {
    zv::Engine::ResetForTests();
  }
  zv::Engine& engine() { return zv::Engine::Get(); }
  zv::GameObject* Create(const char* name, zv::Transform* parent = nullptr) {
    return engine().CreateGameObject(name, parent);
  }
  // Runs frames of dt seconds until `seconds` of unscaled time have passed.
  void Run(double seconds, double dt = 1.0 / 60.0) {
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) engine().Tick(dt);
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine().Tick(dt);
  }
};

}  // namespace zvtest
