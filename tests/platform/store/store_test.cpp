/*
 * Checks what the key-value store keeps on disk by writing through one store object and reading
 * through a fresh one on the same path. Inner blocks end the first store before the second opens,
 * so values cannot come from memory. Only flushed changes are expected back, even when the writing
 * process is killed in the middle of a save. The device cases change a process-wide data folder
 * and clock, and so put them back at the end.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/store/kv_store.h"

namespace fs = std::filesystem;
using zv::KeyValueStore;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::SetLogQuiet(true);
    dir_ = fs::temp_directory_path() / ("zv-store-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "profile.sqlite").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string path_;
};

TEST_F(StoreTest, ValuesSurviveReopen) {
  {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path_));
    s.SetString("SaveCoin", "1250");
    s.SetInt("CountOpen", 3);
    s.SetString("unicode", "Tiếng Việt");
    s.SetString("notFlushed", "x");
    ASSERT_TRUE(s.Flush());
    s.SetString("afterFlush", "lost");  // never flushed: not kept
  }
  KeyValueStore s;
  ASSERT_TRUE(s.Open(path_));
  EXPECT_EQ(s.GetString("SaveCoin"), "1250");
  EXPECT_EQ(s.GetInt("CountOpen"), 3);
  EXPECT_EQ(s.GetString("unicode"), "Tiếng Việt");
  EXPECT_FALSE(s.HasKey("afterFlush"));
  // Kinds do not mix: an int read of a text value gives the fallback.
  EXPECT_EQ(s.GetInt("SaveCoin", -1), -1);
  EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
}

TEST_F(StoreTest, DeleteAndDeleteAll) {
  {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path_));
    s.SetString("a", "1");
    s.SetString("b", "2");
    s.SetInt("c", 3);
    s.Flush();
    // Deleted after a flush, so the row is already on disk and the second flush has to remove it
    // there.
    s.DeleteKey("a");
    s.Flush();
  }
  {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("b"));
    // The wipe and the new value go out in one flush, so their order matters: "b" and "c" must go
    // while "d" stays, leaving a size of 1.
    s.DeleteAll();
    s.SetString("d", "4");  // written after the wipe: kept
    s.Flush();
  }
  KeyValueStore s;
  ASSERT_TRUE(s.Open(path_));
  EXPECT_EQ(s.size(), 1u);
  EXPECT_EQ(s.GetString("d"), "4");
}

TEST_F(StoreTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
  {
    std::ofstream f(path_, std::ios::binary);
    f << "this is not a database, it is a damaged profile file with some bytes";
    // Fills the file with a fixed pattern of bytes, the same on every run.
    for (int i = 0; i < 4096; ++i) f.put(static_cast<char>(i * 37));
  }
  KeyValueStore s;
  ASSERT_TRUE(s.Open(path_));
  EXPECT_EQ(s.size(), 0u);
  ASSERT_FALSE(s.movedAsidePath().empty());
  EXPECT_TRUE(fs::exists(s.movedAsidePath()));  // the old file is kept, never deleted
  // The first 12 bytes show that the moved file is the old one and not a new, empty database.
  std::ifstream kept(s.movedAsidePath(), std::ios::binary);
  std::string head(12, '\0');
  kept.read(head.data(), 12);
  EXPECT_EQ(head, "this is not ");
  s.SetString("fresh", "1");
  EXPECT_TRUE(s.Flush());
}

TEST_F(StoreTest, KilledWhileSavingNeverLosesFlushedValues) {
  // The fixed seed repeats the same delays, though how many saves fit into each still depends on
  // the machine.
  std::mt19937 rng(12345);
  int nextKey = 0;
  for (int round = 0; round < 6; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int first = nextKey;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      KeyValueStore s;
      if (!s.Open(path_)) _exit(2);
      // The loop has no end: the child leaves through the kill or an _exit, and so never returns
      // into the test runner.
      for (int i = first;; ++i) {
        s.SetString("k" + std::to_string(i), "v" + std::to_string(i));
        s.SetInt("last", i);
        if (!s.Flush()) _exit(3);
        // Reported only after the commit returned.
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
      }
    }
    // With this end closed, the read loop below stops once the child is dead and the pipe is
    // empty.
    close(fds[1]);
    usleep(std::uniform_int_distribution<int>(5000, 60000)(rng));
    // SIGKILL cannot be caught, so no destructor or closing step runs in the child. Numbers
    // already written stay in the pipe and are read afterwards.
    kill(pid, SIGKILL);
    std::vector<int> reported;
    int v = 0;
    while (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) reported.push_back(v);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that left through _exit had a failed open, flush or write, so the round would prove
    // nothing about being killed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;

    KeyValueStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_TRUE(s.movedAsidePath().empty()) << "store became unreadable in round " << round;
    for (int i : reported) {
      ASSERT_EQ(s.GetString("k" + std::to_string(i)), "v" + std::to_string(i)) << i;
    }
    if (!reported.empty()) {
      // May be greater, not only equal: a child killed after committing 8 but before reporting it
      // leaves 7 as the last report and 8 in the store.
      EXPECT_GE(s.GetInt("last"), reported.back());
    }
    // Skips the number that may have been saved without a report: after a last report of 7, the
    // next round starts at 9.
    nextKey = (reported.empty() ? first : reported.back()) + 2;
  }
  EXPECT_GT(nextKey, 6);  // the children did save
}

TEST(DeviceTest, LocaleToLanguageName) {
  struct Case {
    const char* locale;
    const char* name;
  };
  // The cases cover a bare language, an encoding suffix and an "@" modifier. Chinese is the one
  // language here whose region changes the name, and an unlisted code gives "Unknown".
  for (Case c : {Case{"fr_FR.UTF-8", "French"}, Case{"en_US.UTF-8", "English"}, Case{"de", "German"},
                 Case{"zh_TW.UTF-8", "ChineseTraditional"}, Case{"zh_CN", "ChineseSimplified"},
                 Case{"vi_VN", "Vietnamese"}, Case{"xx_YY", "Unknown"}, Case{"pt_BR.UTF-8@x", "Portuguese"}}) {
    EXPECT_EQ(zv::Device::LanguageNameForLocale(c.locale), c.name) << c.locale;
  }
}

TEST(DeviceTest, DeviceIdIsKeptInTheDataFolder) {
  fs::path dir = fs::temp_directory_path() / ("zv-device-" + std::to_string(getpid()));
  fs::remove_all(dir);
  zv::Device::SetDataFolder(dir.string());
  std::string id = zv::Device::deviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  zv::Device::SetDataFolder(dir.string());  // forgets the cached id
  EXPECT_EQ(zv::Device::deviceUniqueIdentifier(), id);
  // An identifier belongs to its folder, so an unused folder must yield a different one.
  zv::Device::SetDataFolder((dir / "other").string());
  EXPECT_NE(zv::Device::deviceUniqueIdentifier(), id);
  fs::remove_all(dir);
  zv::Device::SetDataFolder("");
}

TEST(DeviceTest, InjectableClock) {
  zv::Device::SetClock([] { return zv::LocalDateTime{2027, 2, 28, 23, 59, 58}; });
  EXPECT_EQ(zv::Device::Now().day, 28);
  // Removes the injected clock, which would otherwise outlive this test.
  zv::Device::SetClock(nullptr);
  EXPECT_GE(zv::Device::Now().year, 2024);
}

}  // namespace
