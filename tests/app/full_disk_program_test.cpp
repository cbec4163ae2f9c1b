// The shipped program on a disk filled to its last byte: the player keeps the
// profile's coins and plays on, is told once that progress is not being saved,
// and the profile is never set aside as damaged. The disk is a small tmpfs of
// a child process (common/small_disk.h); the program runs inside it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/program_run.h"
#include "common/small_disk.h"
#include "platform/device/device.h"
#include "platform/store/kv_store.h"
#include "state/save_load_data.h"

namespace fs = std::filesystem;

namespace {

using zvtest::Outcome;
using zvtest::RunProgram;


int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(FullDiskProgram, ThePlayerKeepsTheCoinsAndTheProfileStays) {
  const std::string work = testing::TempDir() + "/zv-full-disk-" + std::to_string(::getpid());
  const std::string data = work + "/data";
  fs::create_directories(work);
  const std::string play = work + "/play.zvs", look = work + "/look.zvs";
  std::ofstream(play) << "expect totalCoin == 5256\nautopilot 5\nexpect totalCoin > 5256\n";
  std::ofstream(look) << "expect totalCoin == 5256\n";
  bool skipped = false;
  const std::string failures = zvtest::OnSmallDisk(data, 2 * 1024 * 1024, [&] {
    std::string f;
    // A profile with 5256 coins, saved the way the game saves them.
    zv::Device::SetDataFolder(data);
    SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(zv::Device::deviceUniqueIdentifier());
    const std::string profile = data + "/" + zv::Device::storeFileName();
    zv::KeyValueStore::Main().Open(profile);
    SaveLoadData::SaveData("SaveCoin", "5256", true);
    zv::KeyValueStore::Main().Close();
    if (!zvtest::FillDisk(data + "/filler")) return std::string("the disk could not be filled");

    const Outcome full = RunProgram("", "--headless --seed 1 --data-dir " + data + " --script " + play, false, work);
    if (full.status != 0) f += " the run on the full disk did not keep the coins: " + full.said + ";";
    if (Count(full.said, "will not be saved") != 1) f += " not said exactly once that progress is not saved: " + full.said + ";";
    if (full.said.find("damaged") != std::string::npos) f += " called damage: " + full.said + ";";
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().filename().string().find(".damaged-") != std::string::npos) f += " set aside: " + e.path().string() + ";";

    fs::remove(data + "/filler");
    const Outcome freed = RunProgram("", "--headless --seed 1 --data-dir " + data + " --script " + look, false, work);
    if (freed.status != 0) f += " after space was freed the coins are gone: " + freed.said + ";";
    if (freed.said.find("will not be saved") != std::string::npos) f += " still not saving: " + freed.said + ";";
    return f;
  }, skipped);
  fs::remove_all(work);
  if (skipped) GTEST_SKIP() << failures;
  EXPECT_EQ(failures, "");
}

}  // namespace
