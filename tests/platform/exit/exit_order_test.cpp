// The process's end: labels and meshes still in the engine's scenes are destroyed
// with the statics, after the frames that made their GL objects. Each order in
// which the game and the benchmarks make the window, the engine and the first
// dead label plays in a child that exits normally; it must exit cleanly (the
// sanitizer build aborts on any use of a static already gone). A child's errors
// go to the terminal.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/object/engine.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/window/window.h"

namespace {

// Exit statuses of the child that say the scene could not be made.
constexpr int kNoWindow = 3, kNoLabelTexture = 4;

zv::Label* BuildFrame() {
  zv::Engine& e = zv::Engine::Get();
  zv::GameObject* camera = e.CreateGameObject("Camera");
  camera->tag = "MainCamera";
  camera->transform.localPosition = {0, 0, -10};
  camera->AddComponent<zv::Camera>();
  e.CreateGameObject("Box")->AddComponent<zv::MeshRenderer>(zv::meshes::Box({1, 1, 1}, {1, 0, 0, 1}),
                                                           std::make_shared<zv::Material>(zv::Color{1, 1, 1, 1}));
  zv::GameObject* canvas = e.CreateGameObject("Canvas");
  canvas->AddComponent<zv::Canvas>();
  zv::GameObject* text = e.CreateGameObject("Score", &canvas->transform);
  text->AddComponent<zv::RectTransform>()->sizeDelta = {200, 60};
  zv::Label* label = text->AddComponent<zv::Label>();
  label->text = "0001234";
  return label;
}

// Two engines in turn, as benchmark repetitions make them: the first one's labels
// die in the reset, the second one's stay until the process ends.
[[noreturn]] void TwoEnginesThenExit(bool windowFirst) {
  zv::SetLogQuiet(true);
  zv::Window* window = nullptr;
  const auto open = [&] {
    window = new zv::Window();  // lives for the whole program, like the game's
    if (!window->Open(270, 480, "exit", true)) std::_Exit(kNoWindow);
  };
  if (windowFirst) open();
  zv::Engine::ResetForTests();
  if (!windowFirst) open();
  for (int round = 0; round < 2; ++round) {
    if (round > 0) zv::Engine::ResetForTests();
    zv::Renderer::Get().EnsureSystem();
    zv::Label* label = BuildFrame();
    for (int i = 0; i < 3; ++i) zv::Engine::Get().Tick(1.0 / 60.0);
    if (label->texture == 0) std::_Exit(kNoLabelTexture);
  }
  std::exit(0);
}

// One order, played when this program is started again for it (see below).
TEST(ExitOrderScenario, TwoEnginesThenExit) {
  const char* order = std::getenv("ZV_EXIT_ORDER");
  if (!order) GTEST_SKIP() << "played by ExitOrder in a program of its own";
  TwoEnginesThenExit(std::string(order) == "window-first");
}

// Each order in a fresh process of this program, so that nothing made before
// (here or by other tests) changes the order in which the statics were made.
TEST(ExitOrder, LabelsAndMeshesOfTheLastEngineGoCleanlyWithTheStatics) {
  char self[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  for (const char* order : {"window-first", "engine-first"}) {
    SCOPED_TRACE(order);
    const std::string command = std::string("ZV_EXIT_ORDER=") + order + " " + self +
                                " --gtest_filter=ExitOrderScenario.TwoEnginesThenExit >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "the child died on a signal";
    ASSERT_NE(WEXITSTATUS(status), kNoWindow) << "no GL through the offscreen driver";
    ASSERT_NE(WEXITSTATUS(status), kNoLabelTexture) << "the label was never drawn";
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
