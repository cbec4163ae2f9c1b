// The program itself against hostile configuration, flags and scripts: each stops
// with exit status 2 and one line naming the file, field, flag or line.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/program_run.h"
#include "platform/store/kv_store.h"

namespace fs = std::filesystem;

namespace {

using zvtest::Outcome;
using zvtest::RunProgram;


// Gives each test an empty folder named by process id. Tests in one process share that name, so it
// is wiped before as well as after, and a profile left by an earlier test cannot leak in.
class HostileProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("zv-hostile-program-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A copy of the shipped content with config.json replaced.
  std::string ContentWithConfig(const std::string& config) {
    const fs::path content = dir_ / "content";
    // Called once per case in a loop: a recursive copy without an overwrite option fails on files
    // that already exist, so the previous copy has to go first.
    fs::remove_all(content);
    fs::copy(ZV_CONTENT_DIR, content, fs::copy_options::recursive);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // program starts.
    std::ofstream(content / "config.json") << config;
    return content.string();
  }
  std::string Data() const { return "--data-dir " + (dir_ / "data").string(); }
  fs::path dir_;
};

TEST_F(HostileProgram, ABadConfigurationFieldStopsTheStartNamingIt) {
  // Each config is well-formed JSON with a single bad field, so the name in the message can only
  // come from that field.
  struct Case {
    const char* config;
    const char* field;
  } cases[] = {
      {R"({"storeFileName": 5, "saveKeyDefault": "wr4nzb"})", "storeFileName"},
      {R"({"storeFileName": null, "saveKeyDefault": "wr4nzb"})", "storeFileName"},
      {R"({"storeFileName": "../escaped.sqlite", "saveKeyDefault": "wr4nzb"})", "storeFileName"},
      {R"({"storeFileName": "/tmp/escaped.sqlite", "saveKeyDefault": "wr4nzb"})", "storeFileName"},
      {R"({"applicationIdentifier": ["x"], "saveKeyDefault": "wr4nzb"})", "applicationIdentifier"},
      {R"({"scores": "http://127.0.0.1:1", "saveKeyDefault": "wr4nzb"})", "scores"},
      {R"({"scores": {"url": 8787}, "saveKeyDefault": "wr4nzb"})", "scores.url"},
      {R"({"scores": {"url": "file:///etc/passwd"}, "saveKeyDefault": "wr4nzb"})", "scores.url"},
      {R"({"geocode": {"host": "maps.example.org", "key": 12}, "saveKeyDefault": "wr4nzb"})", "geocode.key"},
  };
  for (const Case& c : cases) {
    const Outcome o = RunProgram("ZORVANE_CONTENT_DIR=" + ContentWithConfig(c.config), "--headless --seed 1 " + Data());
    // RunProgram gives -1 when the program dies on a signal, so a 2 also tells a refusal from a
    // crash.
    EXPECT_EQ(o.status, 2) << c.config << "\n" << o.said;
    EXPECT_NE(o.said.find("config.json"), std::string::npos) << o.said;
    EXPECT_NE(o.said.find(c.field), std::string::npos) << o.said;
    // "../escaped.sqlite" taken from the data folder would land here, one level up.
    EXPECT_FALSE(fs::exists(dir_ / "escaped.sqlite"));
  }
  EXPECT_FALSE(fs::exists("/tmp/escaped.sqlite"));
}

// Every dialog pops in and closes by the animation in content/anim: the game plays
// what that file says, so a broken one stops the start naming it.
TEST_F(HostileProgram, ABrokenDialogAnimationStopsTheStartNamingIt) {
  // The shipped config.json is written back unchanged, which leaves the animation file as the only
  // difference from the shipped content.
  std::ifstream shipped(std::string(ZV_CONTENT_DIR) + "/config.json");
  std::stringstream config;
  config << shipped.rdbuf();
  const std::string content = ContentWithConfig(config.str());
  std::ofstream(fs::path(content) / "anim" / "dialog.controller.json")
      << R"({"name": "Dialog", "states": [{"name": "Open", "clip": "DialogOpen"}]})";
  // A script with nothing to do: had the broken animation been accepted, the run would end with
  // status 0, as it does in the --fresh test below.
  std::ofstream(dir_ / "empty.zvs") << "# nothing\n";
  const Outcome o = RunProgram("ZORVANE_CONTENT_DIR=" + content,
                               "--headless --seed 1 --script " + (dir_ / "empty.zvs").string() + " " + Data());
  EXPECT_EQ(o.status, 2) << o.said;
  EXPECT_NE(o.said.find("dialog.controller.json: states[0].clip"), std::string::npos) << o.said;
}

TEST_F(HostileProgram, BadFlagsAndScriptLinesExitWithStatusTwo) {
  std::ofstream(dir_ / "bad.zvs") << "# a comment\nwait 0.1\nwait nan\n";
  struct Case {
    std::string args;
    std::string named;
  } cases[] = {
      {"--headless --seed 1e300", "--seed"},
      {"--headless --scores ftp://127.0.0.1:21", "--scores"},
      {"--headless --dt nan", "--dt"},
      {"--demo track --headless --scene 4e9", "--scene"},
      {"--screenshot x.png --screenshot-frame 1e20", "--screenshot-frame"},
      {"--headless --script " + dir_.string(), "--script"},
      {"--headless --seed 1 --script " + (dir_ / "bad.zvs").string(), "bad.zvs:3:"},
      {"--headless --seed 1 --data-dir ''", "--data-dir"},
  };
  for (const Case& c : cases) {
    // Data() comes after the case's own flags, so the last case passes --data-dir twice: the empty
    // one must be refused even though a good one follows.
    const Outcome o = RunProgram("", c.args + " " + Data());
    EXPECT_EQ(o.status, 2) << c.args << "\n" << o.said;
    EXPECT_NE(o.said.find(c.named), std::string::npos) << c.args << "\n" << o.said;
  }
}

TEST_F(HostileProgram, ShortFramesInsideTheRangeBringUpTheMenuAndARun) {
  std::ofstream(dir_ / "play.zvs") << "expect page == ContainMainGame\nclick ButtonPlay\nwait 2.2\n"
                                       "expect statusGame == play\n";
  // At 0.0001 s a frame, 2.2 s is 22000 frames; at 0.002 s it is 1100. The three runs share one
  // data folder, so the later ones start on what the first left there.
  for (const char* dt : {"0.0001", "0.0005", "0.002"}) {
    const Outcome o = RunProgram("", std::string("--headless --seed 1 --dt ") + dt + " --script " +
                                         (dir_ / "play.zvs").string() + " " + Data());
    EXPECT_EQ(o.status, 0) << "--dt " << dt << "\n" << o.said;
  }
}

TEST_F(HostileProgram, FreshKeepsTheOldProfileWithItsLatestCommits) {
  // A profile whose last commit is still in its journal, as after a crash.
  const fs::path data = dir_ / "data";
  // The store is built outside the data folder and copied in, so the program gets files that no
  // open connection holds.
  const std::string live = (dir_ / "live.sqlite").string();
  zv::KeyValueStore writer;
  ASSERT_TRUE(writer.Open(live));
  writer.SetString("SaveCoin", "777");
  ASSERT_TRUE(writer.Flush());
  // Guards the setup: without a journal on disk the copies below would not show what a crash
  // leaves.
  ASSERT_TRUE(fs::exists(live + "-wal"));
  // Copied while the writer is still open, because closing the last connection to an SQLite
  // database normally folds the journal into the main file and deletes it. The journal must keep
  // the database's name plus "-wal" to be found again.
  fs::copy_file(live, data / "profile.sqlite");
  fs::copy_file(live + "-wal", data / "profile.sqlite-wal");
  writer.Close();
  std::ofstream(dir_ / "empty.zvs") << "# nothing\n";
  const Outcome o = RunProgram("", "--headless --seed 1 --fresh --script " + (dir_ / "empty.zvs").string() + " " + Data());
  ASSERT_EQ(o.status, 0) << o.said;
  zv::KeyValueStore kept;
  // The 777 was last committed to the journal, so it can be read here only if --fresh carried the
  // journal's content along with the main file.
  ASSERT_TRUE(kept.Open((data / "profile.sqlite.old").string()));
  EXPECT_EQ(kept.GetString("SaveCoin"), "777");
}

}  // namespace
