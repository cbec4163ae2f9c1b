// The profile on disks that fail and on files that are not it: a full disk, a
// read-only file system, a lock another process holds, another program's
// database, a damaged page and a file of garbage. For each: what the player
// keeps, what is said, whether the file was set aside, and that progress is
// saved once the fault is gone. Every case runs in a child process on a small
// tmpfs of its own (common/small_disk.h), so a full disk is a real one.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "common/small_disk.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"

namespace fs = std::filesystem;
using zv::KeyValueStore;

namespace {

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// Another process with its own SQLite connection holding the profile's lock
// until released. `readersToo`: an exclusive locking mode, so the file cannot
// even be read; otherwise only other writers wait (as WAL allows). The process
// is started before this one opens any database: a connection must not cross a
// fork.
class LockHolder {
 public:
  void Start(const std::string& path) {
    int commands[2], answers[2];
    if (pipe(commands) != 0 || pipe(answers) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(commands[1]);
      close(answers[0]);
      sqlite3* db = nullptr;
      for (char c; read(commands[0], &c, 1) == 1;) {
        bool ok = true;
        if (c == 'r' || c == 'w') {
          const std::string sql = std::string(c == 'r' ? "PRAGMA locking_mode=EXCLUSIVE;" : "") +
                                  "BEGIN EXCLUSIVE; UPDATE prefs SET svalue = svalue WHERE key = 'none';";
          ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        } else {
          sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);  // the profile is left as it was
          sqlite3_close(db);
          db = nullptr;
        }
        const char answer = ok ? 1 : 0;
        if (write(answers[1], &answer, 1) != 1) break;
      }
      _exit(0);
    }
    close(commands[0]);
    close(answers[1]);
    commands_ = commands[1];
    answers_ = answers[0];
  }
  bool Hold(bool readersToo) { return Ask(readersToo ? 'r' : 'w'); }
  bool Release() { return Ask('x'); }
  ~LockHolder() {
    if (pid_ <= 0) return;
    close(commands_);
    close(answers_);
    waitpid(pid_, nullptr, 0);
  }

 private:
  bool Ask(char command) {
    char answer = 0;
    return write(commands_, &command, 1) == 1 && read(answers_, &answer, 1) == 1 && answer == 1;
  }
  pid_t pid_ = -1;
  int commands_ = -1, answers_ = -1;
};

struct Disk {
  std::string root;    // the small file system
  std::string path;    // the profile on it
  std::string filler;  // what fills it
  LockHolder lock;
  std::thread releaser;
};

using Step = std::function<bool(Disk&)>;

struct Case {
  const char* name;
  Step before;  // the fault, before the game opens the profile
  Step inPlay;  // the fault, after the start and before the next save
  Step clear;   // the fault goes away
  bool keeps;   // the saved coins are there to play with
  const char* aside;  // "" (never set aside), ".damaged-" or ".foreign-"
  const char* said;   // a piece of what is said on stderr ("" when nothing is)
  bool notice;        // the player is told that progress is not being saved
};

// The profile as the game writes it, with enough values to fill several pages.
bool WriteProfile(const std::string& path) {
  KeyValueStore s;
  if (!s.Open(path)) return false;
  s.SetString("SaveCoin", "5256");
  for (int i = 0; i < 60; ++i) s.SetString("SaveMission" + std::to_string(100 + i), std::string(200, 'm'));
  return s.Flush();
}

std::string SetAside(const fs::path& folder) {
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if ((name.find(".damaged-") != std::string::npos || name.find(".foreign-") != std::string::npos) &&
        name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
      return e.path().string();
  }
  return "";
}

// The case on a small disk of its own; "skip: …" when none can be made here.
std::string Play(const Case& c) {
  Disk d;
  d.root = testing::TempDir() + "/zv-failing-disk-" + std::to_string(getpid());
  d.path = d.root + "/profile.sqlite";
  d.filler = d.root + "/filler";
  bool skipped = false;
  const std::string failures = zvtest::OnSmallDisk(d.root, 512 * 1024, [&] {
    std::string failures;
    d.lock.Start(d.path);
    if (!WriteProfile(d.path)) return std::string("the profile could not be written");
    if (c.before && !c.before(d)) return std::string("the fault could not be made");
    const std::string original = Bytes(d.path);

    testing::internal::CaptureStderr();
    KeyValueStore s;
    s.Open(d.path);
    const std::string coins = s.GetString("SaveCoin");
    if (d.releaser.joinable()) d.releaser.join();
    if (c.inPlay && !c.inPlay(d)) failures += " the fault in play could not be made;";
    s.SetString("SaveCoin", "5300");
    const bool first = s.Flush();
    s.SetString("SaveSkis", "7");
    const bool second = s.Flush();
    const std::string said = testing::internal::GetCapturedStderr();
    const bool told = s.TakeNotSavedNotice();
    const bool toldAgain = s.TakeNotSavedNotice();
    const std::string aside = SetAside(d.root);
    const std::string asideBytes = aside.empty() ? "" : Bytes(aside);

    if (c.clear && !c.clear(d)) failures += " the fault could not be cleared;";
    testing::internal::CaptureStderr();
    s.SetString("SaveKey", "3");
    const bool afterwards = s.Flush();
    const std::string saidAfterwards = testing::internal::GetCapturedStderr();
    s.Close();
    KeyValueStore again;
    again.Open(d.path);

    auto fail = [&](bool ok, const std::string& what) {
      if (!ok) failures += " " + what + ";";
    };
    fail(coins == (c.keeps ? "5256" : ""), "coins at the start: '" + coins + "'");
    fail(told == c.notice, std::string("the player was ") + (told ? "" : "not ") + "told that progress is not saved");
    fail(!toldAgain, "the player was told twice");
    fail(first == !c.notice && second == !c.notice, "the saves said " + std::to_string(first) + std::to_string(second) + ": " + said);
    if (c.said[0] == '\0') fail(said.empty(), "something was said: " + said);
    else fail(said.find(c.said) != std::string::npos, "it did not say '" + std::string(c.said) + "': " + said);
    if (c.notice) fail(Count(said, "will not be saved") == 1, "not said exactly once: " + said);
    fail(said.find("not an error") == std::string::npos, "the reason given is 'not an error'");
    if (c.aside[0] == '\0') {
      fail(aside.empty() && s.movedAsidePath().empty(), "the profile was set aside as " + aside);
      fail(said.find("damaged") == std::string::npos && said.find("kept as") == std::string::npos, "called damage: " + said);
    } else {
      fail(aside.find(c.aside) != std::string::npos, "the file was not set aside as " + std::string(c.aside) + ": '" + aside + "'");
      fail(!aside.empty() && asideBytes == original, "the file set aside is not the file that was there");
    }
    fail(afterwards, "the save after the fault cleared failed: " + saidAfterwards);
    if (c.notice) fail(saidAfterwards.find("works again") != std::string::npos, "no word that saving works again");
    fail(again.GetString("SaveCoin") == "5300" && again.GetString("SaveSkis") == "7" && again.GetString("SaveKey") == "3",
         "progress was not saved once the fault cleared: coins '" + again.GetString("SaveCoin") + "'");
    fail(again.movedAsidePath().empty() && again.notSavedReason().empty(), "the next start is not clean");
    return failures;
  }, skipped);
  fs::remove(d.root);  // the mount point, empty once the child is gone
  return skipped ? "skip: " + failures : failures;
}

const Step kFill = [](Disk& d) { return zvtest::FillDisk(d.filler); };
const Step kFree = [](Disk& d) { return fs::remove(d.filler); };

TEST(FailingDisks, APlayerKeepsAnIntactProfileAndOnlyDamageIsSetAside) {
  zv::SetLogQuiet(true);
  const Case cases[] = {
      {"full disk at the start", kFill, nullptr, kFree, true, "", "disk I/O error", true},
      {"full disk after a crash",
       [](Disk& d) {
         // The last commit is only in the WAL, whose shared index is gone.
         if (const pid_t pid = fork(); pid == 0) {
           sqlite3* db = nullptr;
           sqlite3_open(d.path.c_str(), &db);
           sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET svalue = '1000' WHERE key = 'SaveCoin';"
                        "PRAGMA wal_checkpoint(TRUNCATE); UPDATE prefs SET svalue = '5256' WHERE key = 'SaveCoin';",
                        nullptr, nullptr, nullptr);
           _exit(0);  // no close: the commit stays in the WAL
         } else {
           waitpid(pid, nullptr, 0);
         }
         return fs::remove(d.path + "-shm") && zvtest::FillDisk(d.filler);
       },
       nullptr, kFree, true, "", "disk I/O error", true},
      {"disk fills during play", nullptr, kFill, kFree, true, "", "database or disk is full", true},
      {"read-only file system", [](Disk& d) { return zvtest::SetDiskReadOnly(d.root, true); }, nullptr,
       [](Disk& d) { return zvtest::SetDiskReadOnly(d.root, false); }, true, "", "read-only", true},
      {"locked past the wait", [](Disk& d) { return d.lock.Hold(true); }, nullptr,
       [](Disk& d) { return d.lock.Release(); }, true, "", "another program holds its lock", true},
      {"locked for a moment",
       [](Disk& d) {
         if (!d.lock.Hold(true)) return false;
         d.releaser = std::thread([&d] {
           std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well inside the wait
           d.lock.Release();
         });
         return true;
       },
       nullptr, nullptr, true, "", "", false},
      {"writers locked out during play", nullptr, [](Disk& d) { return d.lock.Hold(false); },
       [](Disk& d) { return d.lock.Release(); }, true, "", "another program holds its lock", true},
      {"another program's database",
       [](Disk& d) {
         fs::remove(d.path);
         return Sql(d.path, "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT, visits INTEGER);"
                            "INSERT INTO urls (url, visits) VALUES ('https://example.org/', 3);");
       },
       nullptr, nullptr, false, ".foreign-", "not this program's saved data", false},
      {"a damaged page",
       [](Disk& d) {
         // Page 3 holds table rows: its cell pointers are overwritten.
         std::fstream f(d.path, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(2 * 4096 + 8);
         f << std::string(40, '\xff');
         return f.good();
       },
       nullptr, nullptr, false, ".damaged-", "the integrity check found: On tree page 3", false},
      {"a file of garbage",
       [](Disk& d) {
         std::ofstream(d.path, std::ios::binary | std::ios::trunc) << std::string(8192, 'z');
         return true;
       },
       nullptr, nullptr, false, ".damaged-", "the file is not a database", false},
  };
  for (const Case& c : cases) {
    const std::string failures = Play(c);
    if (failures.rfind("skip: ", 0) == 0) GTEST_SKIP() << failures;
    EXPECT_EQ(failures, "") << c.name;
  }
  zv::SetLogQuiet(false);
}

}  // namespace
