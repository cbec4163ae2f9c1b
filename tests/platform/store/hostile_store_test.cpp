// The store against files it did not write: rows without a key, profiles that
// cannot be written, and the modes of the files it makes. Cases that need file
// permissions to bite run in a child process as an unprivileged user (the test
// may run as root, who may write anything).
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/store/kv_store.h"

namespace fs = std::filesystem;
using zv::KeyValueStore;

namespace {

// ASSERT_EQ needs a function returning void, and on failure it returns from this helper alone: the
// test is marked failed, but the caller still runs its next line.
void Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  // sqlite3_free takes a null pointer as a no-op, so the success path, where no message was
  // allocated, needs no check.
  sqlite3_free(err);
  sqlite3_close(db);
}

// Only the permission bits are kept, so a regular file's 0100600 compares as 0600. The -1 for a
// failed stat equals no real mode, so a missing file cannot pass a mode check.
int Mode(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

bool HasDamagedCopy(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
  return false;
}

// Runs `body` in a child process as the user "nobody" when the test runs as root;
// the body returns its failures as text (empty when all held), and so do we.
std::string RunUnprivileged(const std::function<std::string()>& body) {
  // The pipe is the only way back from the child: a gtest failure recorded there would stay in its
  // own copy of the process, which is why the body reports in text.
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // The group goes first, because once setuid has given up root the process may no longer change
    // its group. When the test is not run as root, both calls are skipped and the body runs as the
    // current user.
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    std::string failures = body();
    if (write(fds[1], failures.data(), failures.size()) < 0) _exit(4);
    // _exit skips the exit handlers and stdio buffers copied from the parent by fork, which would
    // otherwise run or be printed a second time.
    _exit(0);
  }
  // The parent must drop its own write end, or the read loop below would never see end of file and
  // would hang after the child is gone.
  close(fds[1]);
  std::string out;
  char buffer[512];
  // The pipe is drained before waitpid: a child with more text than the pipe can hold blocks in
  // write until someone reads, so waiting first could deadlock.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that crashed or gave up early may have sent nothing, which would look like success, so
  // its status is added to the text. The number is the raw wait status: on Linux _exit(3) shows as
  // 768, which is 3 * 256.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " [child ended with status " + std::to_string(status) + "]";
  return out;
}

// A profile with two values, written the way the game writes it.
void WriteProfile(const std::string& path) {
  KeyValueStore s;
  s.Open(path);
  s.SetString("SaveCoin", "1250");
  s.SetInt("SaveTotalUseGame", 7);
  s.Flush();
}

class HostileStoreTest : public ::testing::Test {
 protected:
  // The process id and test name keep concurrent runs and tests apart; the removal clears what an
  // earlier run with the same id may have left.
  void SetUp() override {
    zv::SetLogQuiet(true);
    dir_ = fs::temp_directory_path() / ("zv-hostile-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The modes are set explicitly because the umask trims what create_directories grants.
    fs::permissions(dir_, fs::perms::all);  // the unprivileged child works in here too
    path_ = (dir_ / "profile.sqlite").string();
  }
  // The error_code overloads keep a failed cleanup from throwing out of TearDown, and the owner's
  // rights come back first so that the folder can be listed and emptied.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
    zv::SetLogQuiet(false);
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(HostileStoreTest, RowsWithoutAKeyAreSkippedAndTheRestLoads) {
  WriteProfile(path_);
  // SQLite lets a TEXT primary key be NULL and counts NULLs as distinct, so both keyless rows fit
  // in the table side by side.
  Sql(path_, "INSERT INTO prefs (key, kind, ivalue, svalue) VALUES (NULL, 0, 0, 'lost');"
             "INSERT INTO prefs (key, kind, ivalue, svalue) VALUES (NULL, 1, 5, NULL);"
             "INSERT INTO prefs (key, kind, ivalue, svalue) VALUES ('SaveKey', 0, 0, NULL);");
  for (int start = 0; start < 2; ++start) {  // and again after a save
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_TRUE(s.movedAsidePath().empty());
    EXPECT_EQ(s.GetString("SaveCoin"), "1250");
    EXPECT_EQ(s.GetInt("SaveTotalUseGame"), 7);
    // The fallback "x" separates the two outcomes: it would come back if the row had been dropped,
    // while an empty result means the key was loaded.
    EXPECT_EQ(s.GetString("SaveKey", "x"), "");  // a NULL value reads as empty text
    s.SetString("SaveSkis", "4");
    EXPECT_TRUE(s.Flush());
  }
  EXPECT_FALSE(HasDamagedCopy(dir_));
}

TEST_F(HostileStoreTest, ZeroBytesInKeysAndValuesSurviveAReopen) {
  // The explicit lengths carry the zero bytes past the constructor, which would otherwise stop at
  // the first one. The value is split into two literals because "\02" would be read as a single
  // octal escape. The key `other` is what `key` becomes if cut at its zero byte, so a store that
  // truncates keys would mix the two up.
  const std::string key("a\0b", 3), value("1\0" "2\0", 4), other("a", 1);
  {
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path_));
    s.SetString(key, value);
    s.SetString(other, "plain");
    ASSERT_TRUE(s.Flush());
  }
  KeyValueStore s;
  ASSERT_TRUE(s.Open(path_));
  EXPECT_EQ(s.GetString(key), value);
  EXPECT_EQ(s.GetString(other), "plain");
  // Deleting must match the full three bytes; a key cut at the zero would remove "a" instead,
  // which the last two checks would show.
  s.DeleteKey(key);
  ASSERT_TRUE(s.Flush());
  KeyValueStore again;
  ASSERT_TRUE(again.Open(path_));
  EXPECT_FALSE(again.HasKey(key));
  EXPECT_TRUE(again.HasKey(other));
}

TEST_F(HostileStoreTest, AnIntactProfileThatCannotBeWrittenLoadsReadOnly) {
  // A read-only folder (the file itself writable) and a read-only file (the folder writable).
  for (bool readOnlyFolder : {true, false}) {
    SCOPED_TRACE(readOnlyFolder ? "read-only folder" : "read-only file");
    const std::string failures = RunUnprivileged([&] {
      std::string f;
      const fs::path dir = dir_ / (readOnlyFolder ? "folder" : "file");
      fs::create_directories(dir);
      const std::string path = (dir / "profile.sqlite").string();
      WriteProfile(path);
      // The profile is written first and locked afterwards. The child created both folder and
      // file, so it may change their modes, and as an unprivileged user it is then bound by them.
      // Without write permission on the folder, SQLite cannot create its journal or WAL files
      // beside the database.
      if (readOnlyFolder) ::chmod(dir.c_str(), 0500);
      else ::chmod(path.c_str(), 0400);
      testing::internal::CaptureStderr();
      KeyValueStore s;
      s.Open(path);
      s.SetString("SaveCoin", "0");
      const bool flushed = s.Flush();
      // The second flush gives the store a chance to repeat its warning; the count further down
      // requires that it does not.
      s.Flush();
      const std::string said = testing::internal::GetCapturedStderr();
      s.Close();
      if (s.GetString("SaveCoin") != "") f += " values stay after close;";
      KeyValueStore again;
      again.Open(path);
      // A fresh store reads from the disk, so 1250 shows both that the locked profile loads and
      // that the "0" set above never reached it.
      if (again.GetString("SaveCoin") != "1250") f += " the profile did not load or changed: '" + again.GetString("SaveCoin") + "';";
      if (flushed) f += " a flush claimed success;";
      if (!again.movedAsidePath().empty() || HasDamagedCopy(dir)) f += " the profile was treated as damaged;";
      if (said.find("damaged") != std::string::npos || said.find("kept as") != std::string::npos)
        f += " the message claims a move: " + said;
      if (said.find("will not be saved") == std::string::npos) f += " no word that progress is not saved: " + said;
      // The first and last match share a position only when the phrase does not occur twice.
      if (said.find("will not be saved") != said.rfind("will not be saved")) f += " said more than once: " + said;
      // "not an error" is SQLite's own text for SQLITE_OK, which appears when the message is
      // fetched after a later call has already succeeded.
      if (said.find("not an error") != std::string::npos) f += " the reason given is 'not an error';";
      ::chmod(dir.c_str(), 0700);
      return f;
    });
    EXPECT_EQ(failures, "");
  }
}

TEST_F(HostileStoreTest, DamagedOrMissingBehindALockedFolderPlaysInMemoryWithoutClaimingAMove) {
  // A damaged profile whose folder cannot be written, and a data folder that
  // cannot be created: the game still gets a working store for this run.
  for (bool damaged : {true, false}) {
    SCOPED_TRACE(damaged ? "damaged profile" : "folder cannot be created");
    const std::string failures = RunUnprivileged([&] {
      std::string f;
      const fs::path locked = dir_ / (damaged ? "damaged" : "locked");
      fs::create_directories(locked);
      // In the second case the profile lies one folder deeper, so opening it would mean creating
      // "zorvane" inside a folder that forbids new entries.
      const fs::path path = damaged ? locked / "profile.sqlite" : locked / "zorvane" / "profile.sqlite";
      if (damaged) std::ofstream(path) << "not a database, but something else entirely, long enough to be looked at";
      ::chmod(locked.c_str(), 0500);
      testing::internal::CaptureStderr();
      KeyValueStore s;
      s.Open(path.string());
      s.SetString("SaveCoin", "5");
      const bool flushed = s.Flush();
      const std::string said = testing::internal::GetCapturedStderr();
      if (s.GetString("SaveCoin") != "5") f += " the store does not work in memory;";
      if (flushed) f += " a flush claimed success;";
      if (said.find("kept as") != std::string::npos) f += " the message claims a move: " + said;
      if (said.find("will not be saved") == std::string::npos) f += " no word that progress is not saved: " + said;
      if (damaged && !fs::exists(path)) f += " the damaged profile is gone;";
      ::chmod(locked.c_str(), 0700);
      return f;
    });
    EXPECT_EQ(failures, "");
  }
}

// The id is read over a read-only connection so that looking cannot alter the file. It is 0 in a
// database where none was set, and -1 stands for a failed open or query.
int ApplicationId(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  int id = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "PRAGMA application_id;", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    id = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return id;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(HostileStoreTest, AnOlderProfileIsStampedAndAnythingElseIsNotOurs) {
  // Profiles saved before the application id was set have exactly the one
  // table; a file that merely resembles one belongs to someone else.
  const std::string table =
      "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT);"
      "INSERT INTO prefs VALUES ('SaveCoin', 0, 0, '1250');";
  struct Case {
    const char* name;
    std::string sql;
    bool ours;
  } cases[] = {
      {"an older profile", "PRAGMA journal_mode=WAL;" + table, true},
      {"the table and one more", table + "CREATE TABLE visits (url TEXT);", false},
      {"a table of that name, other columns", "CREATE TABLE prefs (key TEXT, value BLOB); INSERT INTO prefs VALUES ('SaveCoin', '1250');", false},
      {"another program's id on the same table", "PRAGMA application_id=1234;" + table, false},
      {"another program's id, nothing in it yet", "PRAGMA application_id=1234;", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder, so a file set aside in one case cannot be mistaken
    // for the next one's.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Sql(path_, c.sql);
    // The snapshot is taken after Sql has closed its connection, when SQLite has normally folded
    // any WAL back into the main file.
    const std::string before = Bytes(path_);
    testing::internal::CaptureStderr();
    KeyValueStore s;
    s.Open(path_);
    const std::string said = testing::internal::GetCapturedStderr();
    s.SetString("SaveKey", "2");
    // Saving has to work in either case: into the recognised profile, or into a new one at the
    // same path once the foreign file has been moved away.
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(s.GetString("SaveCoin"), c.ours ? "1250" : "");
    if (c.ours) {
      EXPECT_TRUE(s.movedAsidePath().empty());
      EXPECT_EQ(said, "");
    } else {
      ASSERT_NE(s.movedAsidePath().find(".foreign-"), std::string::npos) << said;
      EXPECT_EQ(Bytes(s.movedAsidePath()), before) << "the other program's file was written";
      EXPECT_NE(said.find("is not this program's saved data"), std::string::npos) << said;
      EXPECT_NE(said.find(s.movedAsidePath()), std::string::npos) << said;
    }
    s.Close();
    EXPECT_NE(ApplicationId(path_), 0) << "the profile in use carries the id";
    KeyValueStore again;
    again.Open(path_);
    EXPECT_TRUE(again.movedAsidePath().empty());
    EXPECT_EQ(again.GetString("SaveKey"), "2");
  }
}

TEST_F(HostileStoreTest, AFailedSaveReportsTheRealError) {
  WriteProfile(path_);
  // The trigger makes every insert into prefs fail with a known text while leaving the table
  // readable, so opening succeeds and only the save breaks.
  Sql(path_, "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'the disk refused'); END;");
  KeyValueStore s;
  ASSERT_TRUE(s.Open(path_));
  s.SetString("SaveCoin", "99");
  // SetUp silenced the log; it is switched on again so that the failure message reaches the
  // captured stderr.
  zv::SetLogQuiet(false);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(s.Flush());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the disk refused"), std::string::npos) << said;
  EXPECT_EQ(said.find("not an error"), std::string::npos) << said;
}

TEST_F(HostileStoreTest, TheDataFolderAndItsFilesAreOnlyForThisUser) {
  const fs::path folder = dir_ / "data" / "zorvane";
  zv::Device::SetDataFolder(folder.string());
  const std::string id = zv::Device::deviceUniqueIdentifier();
  {
    KeyValueStore s;
    ASSERT_TRUE(s.Open((folder / "profile.sqlite").string()));
    s.SetString("SaveCoin", "5");
    ASSERT_TRUE(s.Flush());
    // The WAL is checked while the store is still open, because SQLite normally deletes it when
    // the last connection closes.
    EXPECT_EQ(Mode(folder / "profile.sqlite-wal"), 0600);
  }
  EXPECT_EQ(Mode(folder), 0700);
  EXPECT_EQ(Mode(folder / "profile.sqlite"), 0600);
  EXPECT_EQ(Mode(folder / "device-id"), 0600);
  std::ifstream in(folder / "device-id");
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, id);
  // The data folder is static state shared by the whole process, so it must not keep pointing at a
  // directory that TearDown removes.
  zv::Device::SetDataFolder("");
}

TEST_F(HostileStoreTest, TheDeviceIdIsReplacedWholeNeverWrittenThroughALink) {
  // A torn identifier from an older write is replaced by a new file, not by
  // writing into whatever the name points at.
  const fs::path outside = dir_ / "outside.txt";
  // Five characters cannot pass for the 32-character identifier, so the device code has to make a
  // new one, and it finds this text through the link.
  std::ofstream(outside) << "short";
  fs::create_symlink(outside, dir_ / "device-id");
  zv::Device::SetDataFolder(dir_.string());
  const std::string id = zv::Device::deviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  std::ifstream untouched(outside);
  std::string text;
  std::getline(untouched, text);
  EXPECT_EQ(text, "short");
  // The link itself must have given way to a regular file; together with the unchanged text
  // outside, this shows that the name was replaced and its target left alone.
  EXPECT_FALSE(fs::is_symlink(dir_ / "device-id"));
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
  zv::Device::SetDataFolder(dir_.string());
  EXPECT_EQ(zv::Device::deviceUniqueIdentifier(), id);
  zv::Device::SetDataFolder("");
}

}  // namespace
