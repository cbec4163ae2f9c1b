// Closing the window ends windowed play with the saved profile on disk.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/game_host.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "platform/window/window.h"
#include "state/modules.h"

namespace {

TEST(WindowedExitTest, ClosingTheWindowLeavesTheStoreFlushed) {
  zv::SetLogQuiet(true);
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("zorvane-window-exit-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  zv::Device::SetDataFolder(folder);
  zv::KeyValueStore& store = zv::KeyValueStore::Main();
  ASSERT_TRUE(store.Open(folder + "/profile.sqlite"));
  // A few frames into the game, a value is written but not flushed, then the
  // window is closed as the player would close it.
  int frames = 0;
  zv::Engine::Get().AddSystem(zv::Phase::EndOfFrame, [&frames] {
    if (++frames != 20) return;
    zv::KeyValueStore::Main().SetInt("WindowExitProbe", 42);
    zv::Window::RequestQuit();
  });
  AppOptions options;
  options.width = 270;
  options.height = 480;
  if (PlayGameWindowed(options) != 0) GTEST_SKIP() << "no window could be opened here";
  EXPECT_GE(frames, 20);
  store.Close();  // drops whatever was not flushed
  ASSERT_TRUE(store.Open(folder + "/profile.sqlite"));
  EXPECT_EQ(store.GetInt("WindowExitProbe", 0), 42);
  store.Close();
  Modules::ResetForTests();
  zv::Device::SetDataFolder("");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace
