// Crash consistency: a child process boots the game on one data folder, plays
// autopilot runs and buys in the shop, and is killed (SIGKILL) at a random moment;
// round after round on the same folder. After every kill the store opens intact,
// the next start boots, and no total that only grows (best score, upgrade levels,
// launch count) goes backwards — neither below what the last start loaded nor
// below what the child reported as saved.
//
// ZORVANE_KILL_ROUNDS sets the number of kills (a few by default, to stay fast),
// ZORVANE_KILL_SEED the seed of the kill moments and of the runs played.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "app/game_host.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/store/kv_store.h"
#include "state/modules.h"
#include "state/save_load_data.h"

namespace fs = std::filesystem;

namespace {

// The totals that never go backwards, as one fixed-size record on the pipe.
struct Totals {
  int booted = 0;  // 1 for the record sent right after start-up
  int score = 0, levels = 0, launches = 0;
};

Totals FromGame() {
  Totals t;
  t.score = static_cast<int>(Modules::totalScore);
  t.levels = Modules::levelUpgradeRocket + Modules::levelUpgradePower + Modules::levelUpgradeMagnet +
             Modules::levelUpgradeXPoint + Modules::levelUpgradeCable + Modules::levelUpgradeSkis;
  t.launches = Modules::totalUseGame;
  return t;
}

// Read from the store file alone, the way the next start will read it.
Totals FromStore(const std::string& folder, std::string& problem) {
  zv::Device::SetDataFolder(folder);
  zv::KeyValueStore& store = zv::KeyValueStore::Main();
  store.Open(folder + "/profile.sqlite");
  if (!store.movedAsidePath().empty()) problem = "the store was moved aside as damaged";
  if (!store.notSavedReason().empty()) problem = "the store cannot be written: " + store.notSavedReason();
  SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(zv::Device::deviceUniqueIdentifier());
  auto load = [](const char* key) { return Modules::IntParseFast(SaveLoadData::LoadData(key, true)); };
  Totals t;
  const std::string score = SaveLoadData::LoadData("SaveScore", true);
  t.score = score.empty() ? 100 : Modules::IntParseFast(score);  // the first-run best score
  for (const char* key :
       {"SaveLevelRocket", "SaveLevelPower", "SaveLevelMagnet", "SaveLevelXPoint", "SaveLevelCable", "SaveLevelSkis"})
    t.levels += load(key);
  t.launches = store.GetInt("SaveTotalUseGame", 0);
  store.Close();
  SaveLoadData::ResetForTests();
  zv::Device::SetDataFolder("");
  return t;
}

void Send(int fd, const Totals& t) {
  if (write(fd, &t, sizeof t) != static_cast<ssize_t>(sizeof t)) _exit(4);
}

// The child: start the game as the program does, report, then play and buy until killed.
[[noreturn]] void PlayUntilKilled(const std::string& folder, int fd, bool play, unsigned seed) {
  zv::SetLogQuiet(true);
  zv::Random::Seed(seed);  // each start plays different runs
  zv::Device::SetDataFolder(folder);
  zv::KeyValueStore::Main().Open(folder + "/profile.sqlite");
  GameHost host(1.0 / 60.0);
  std::string error;
  if (!host.Boot(error)) _exit(3);
  Totals booted = FromGame();
  booted.booted = 1;
  Send(fd, booted);
  while (play) {
    RunAutopilot(host, 20.0);
    if (host.ActivePage() == "ContainMainGame" && Modules::statusGame == StatusGame::menu) {
      // Coins as if earned over many runs, so that a purchase goes through.
      Modules::totalCoin += 4000;
      Modules::SaveCoin();
      for (const char* button : {"ButtonShop", "ButtonUpgrades", "ButBuy", "ButtonBuyItem", "ButBuy", "ButtonGoHome"})
        host.Click(button);
    }
    Send(fd, FromGame());
  }
  _exit(0);
}

std::string Describe(const Totals& t) {
  return "score " + std::to_string(t.score) + ", levels " + std::to_string(t.levels) + ", launches " +
         std::to_string(t.launches);
}

// Every total of `now` is at least that of `before`.
bool NotBehind(const Totals& now, const Totals& before) {
  return now.score >= before.score && now.levels >= before.levels && now.launches >= before.launches;
}

TEST(CrashConsistency, KilledWhilePlayingAndSavingNoTotalGoesBackwards) {
  const char* roundsText = std::getenv("ZORVANE_KILL_ROUNDS");
  const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 4;
  const std::string folder = (fs::path(testing::TempDir()) / ("zv-kill-" + std::to_string(::getpid()))).string();
  fs::remove_all(folder);
  const char* seedText = std::getenv("ZORVANE_KILL_SEED");
  std::mt19937 rng(seedText ? static_cast<unsigned>(std::atoi(seedText)) : 20261224u);
  Totals floor;  // the least every later start must load
  int reports = 0;
  for (int round = 0; round <= rounds; ++round) {
    const bool last = round == rounds;  // one more start after the last kill, left to exit by itself
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      PlayUntilKilled(folder, fds[1], !last, rng());
    }
    close(fds[1]);
    Totals booted;
    ASSERT_EQ(read(fds[0], &booted, sizeof booted), static_cast<ssize_t>(sizeof booted)) << "round " << round << ": the game did not start";
    EXPECT_EQ(booted.booted, 1);
    EXPECT_TRUE(NotBehind(booted, floor)) << "round " << round << ": loaded " << Describe(booted) << ", saved before "
                                          << Describe(floor);
    Totals saved = booted;
    if (!last) {
      usleep(std::uniform_int_distribution<int>(0, 900000)(rng));
      kill(pid, SIGKILL);
    }
    for (Totals t; read(fds[0], &t, sizeof t) == static_cast<ssize_t>(sizeof t); ++reports) saved = t;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (last) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      break;
    }
    std::string problem;
    const Totals stored = FromStore(folder, problem);
    ASSERT_EQ(problem, "") << "round " << round;
    ASSERT_TRUE(NotBehind(stored, saved)) << "round " << round << ": the store holds " << Describe(stored)
                                          << ", the child had saved " << Describe(saved);
    floor = stored;
  }
  std::printf("%d kills, %d reports of saved totals, last: %s\n", rounds, reports, Describe(floor).c_str());
  EXPECT_GT(floor.launches, 0);
  fs::remove_all(folder);
}

}  // namespace
