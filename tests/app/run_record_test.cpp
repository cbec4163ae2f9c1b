// Runs that can be checked: the program records a run (`--record`) and replays it
// (`--verify`). Every autopilot seed and every whole-run script verifies, and so
// does every run of a launch that plays several in a row; a record whose score,
// input, frame length or content was changed does not.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "app/program_run.h"
#include "app/run_check.h"
#include "common/boot_fixture.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/store/kv_store.h"
#include "services/house_ads.h"
#include "state/modules.h"
#include "state/run_record.h"
#include "state/run_recorder.h"

namespace fs = std::filesystem;

namespace {

using zvtest::Outcome;
using zvtest::RunProgram;


// A folder of its own for each test, removed after.
class RecordFolder {
 public:
  explicit RecordFolder(const std::string& name)
      : dir_(fs::path(testing::TempDir()) / ("zv-record-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~RecordFolder() { fs::remove_all(dir_); }
  std::string operator/(const std::string& file) const { return (dir_ / file).string(); }
  Outcome Run(const std::string& environment, const std::string& args) const {
    return RunProgram(environment, args, true, dir_.string());
  }

 private:
  fs::path dir_;
};

// Records one autopilot run of the seed, steering at most 30 s so the runs stay short.
std::string RecordAutopilot(const RecordFolder& dir, int seed) {
  const std::string record = dir / "run.zvr";
  const Outcome made = dir.Run("", "--headless --seconds 30 --seed " + std::to_string(seed) + " --data-dir " +
                                       dir / "data" + " --fresh --record " + record);
  EXPECT_EQ(made.status, 0) << made.said;
  return record;
}

class AutopilotSeed : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotSeed, ItsRecordVerifies) {
  RecordFolder dir("seed" + std::to_string(GetParam()));
  const std::string record = RecordAutopilot(dir, GetParam());
  const Outcome check = dir.Run("", "--verify " + record);
  EXPECT_EQ(check.status, 0) << check.said;
  EXPECT_NE(check.said.find("the same run"), std::string::npos) << check.said;
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutopilotSeed, ::testing::Range(1, 21));

// The scripts that play a run to its end (a crash, or home from the pause
// dialog), each with the configuration it plays under ("" the game's own).
struct ScriptCase {
  const char* name;
  const char* config;
};

class WholeRunScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(WholeRunScript, ItsRecordVerifies) {
  RecordFolder dir(GetParam().name);
  const std::string record = dir / "run.zvr";
  const std::string script = std::string("tests/scripts/") + GetParam().name + ".zvs";
  const std::string config =
      *GetParam().config ? std::string("ZORVANE_CONFIG=tests/scripts/") + GetParam().config : std::string();
  const Outcome made = dir.Run(config, "--headless --seed 7 --data-dir " + dir / "data" + " --fresh --script " +
                                           script + " --record " + record);
  ASSERT_EQ(made.status, 0) << made.said;
  const Outcome check = dir.Run(config, "--verify " + record);
  EXPECT_EQ(check.status, 0) << check.said;
}

INSTANTIATE_TEST_SUITE_P(Scripts, WholeRunScript,
                         ::testing::Values(ScriptCase{"crash_revive_pages", "ads_off.config.json"},
                                           ScriptCase{"pause_resume_home", "ads_off.config.json"},
                                           // its recorded run ends after the house network's videos
                                           ScriptCase{"double_coins_once", ""}),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// One launch of the game playing runs one after another, the way a player does:
// home and play, play again from the end card, a revive with keys or a video.
// Every run's record replays from a fresh boot to the same run, not only the
// first: whatever the earlier runs left in the scene must not change a later one.
class LaunchOfRuns : public zvtest::GameBootTest, public ::testing::WithParamInterface<int> {
 protected:
  void BeforeBoot() override {
    zv::Random::Seed(static_cast<uint64_t>(GetParam()));
    RunRecorder::SetIdentity(ContentIdentity(zv::Device::contentFolder()), "desktop");
  }

  enum class Revive { None, Keys, Video };

  // From the start of a run to its crash: steers round obstacles for `steer`
  // seconds of play, then runs straight on until something stops the runner.
  void RunUntilCrash(double steer) {
    const int frames = static_cast<int>(std::lround(steer / host.frameSeconds()));
    for (int i = 0; i < frames && Modules::statusGame != StatusGame::over; ++i) {
      host.Frames(1);
      if (Modules::statusGame == StatusGame::play && i % 4 == 0) SteerAroundObstacles(host);
    }
    ASSERT_TRUE(WaitForCrash(120));
  }

  // Waits for the revive prompt and answers it; the runner runs on to its next crash.
  void TakeRevive(Revive way) {
    for (int i = 0; i < 180 && Dump()["dialog"] != "MesSaveMeBox"; ++i) host.Frames(1);
    ASSERT_EQ(Dump()["dialog"], "MesSaveMeBox");
    Click(way == Revive::Keys ? "ButtonSaveMe" : "ButtonVideoSaveMe");
    // A video plays to its end (the game waits under it), then the run goes on.
    for (int i = 0; i < 900 && Modules::statusGame != StatusGame::play; ++i) host.Frames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    RunUntilCrash(3);
  }
};

TEST_P(LaunchOfRuns, EveryRunsRecordVerifies) {
  // Keys for the revives, and the first-run guide already seen.
  Modules::totalKey = 10;
  Modules::SaveKey();
  zv::KeyValueStore::Main().Flush();
  SkipGuide();
  ASSERT_NE(HouseAdNetwork::Instance, nullptr);
  HouseAdNetwork::Instance->settings.fillRate = 1;  // the video revive has its video
  Wait(1);

  struct Run {
    bool fromMenu;  // begun with the menu's play button, else by the last run's play again
    double steer;
    Revive revive;
    bool playAgain;  // ended with play again from the end card, else home
  };
  const Run runs[] = {
      {true, 6, Revive::Keys, false},
      {true, 9, Revive::None, true},
      {false, 4, Revive::Video, true},
      {false, 12, Revive::None, false},
  };
  RecordFolder dir("launch" + std::to_string(GetParam()));
  std::vector<std::string> records;
  int n = 0;
  for (const Run& run : runs) {
    SCOPED_TRACE("run " + std::to_string(++n));
    if (run.fromMenu) Play();
    for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) host.Frames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    RunUntilCrash(run.steer);
    if (run.revive != Revive::None) TakeRevive(run.revive);
    ASSERT_TRUE(FinishRun(run.playAgain));
    const RunRecord* last = RunRecorder::LastRecord();
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->ended && last->verifiable);
    records.push_back(dir / ("run" + std::to_string(n) + ".zvr"));
    std::string error;
    ASSERT_TRUE(WriteLastRecord(records.back(), error)) << error;
  }
  for (size_t i = 0; i < records.size(); ++i) {
    const Outcome check = dir.Run("", "--verify " + records[i]);
    EXPECT_EQ(check.status, 0) << "run " << i + 1 << ": " << check.said;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LaunchOfRuns, ::testing::Range(1, 6));

// Where the first token of a kind starts in a record's stream, or npos.
size_t FindToken(const RunRecord& r, uint8_t token) {
  StreamReader in(r.stream.data(), r.stream.size());
  StreamItem item;
  size_t at = 0;
  while (in.Next(item)) {
    if (item.token == token) return at;
    at = in.offset();
  }
  return std::string::npos;
}

void WriteRecord(const std::string& path, const RunRecord& r) {
  const std::vector<uint8_t> bytes = EncodeRunRecord(r);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The middle frame made a tenth of a second long; the frames after keep their length.
void LengthenAFrame(RunRecord& r) {
  size_t all = 0;
  StreamItem item;
  for (StreamReader count(r.stream.data(), r.stream.size()); count.Next(item);)
    if (item.token <= record_token::kFrameExact) ++all;
  StreamReader in(r.stream.data(), r.stream.size());
  size_t at = 0, frames = 0;
  while (in.Next(item)) {
    if (item.token <= record_token::kFrameExact && ++frames == all / 2) break;
    at = in.offset();
  }
  const double kept = item.length;
  std::vector<uint8_t> replaced = {record_token::kFrameMicros};
  AppendVarint(replaced, 100000);
  // The next frame names its length again, so "the same length" still means it.
  uint64_t bits = 0;
  std::memcpy(&bits, &kept, sizeof bits);
  std::vector<uint8_t> after = {record_token::kFrameExact};
  for (int i = 0; i < 8; ++i) after.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  StreamItem next;
  const size_t end = in.offset();
  const bool hasNext = in.Next(next) && next.token == record_token::kFrameSame;
  r.stream.erase(r.stream.begin() + static_cast<long>(at), r.stream.begin() + static_cast<long>(end + (hasNext ? 1 : 0)));
  if (hasNext) replaced.insert(replaced.end(), after.begin(), after.end());
  r.stream.insert(r.stream.begin() + static_cast<long>(at), replaced.begin(), replaced.end());
}

TEST(RunRecordCheck, ChangedRecordsOrContentDoNotVerify) {
  RecordFolder dir("changed");
  const std::string original = RecordAutopilot(dir, 3);
  RunRecord base;
  std::string error;
  ASSERT_TRUE(ReadRecordFile(original, base, error)) << error;
  ASSERT_NE(FindToken(base, record_token::kRunner), std::string::npos);

  // A copy of the content with one file changed by a byte.
  const std::string content = dir / "content";
  fs::copy(ZV_CONTENT_DIR, content, fs::copy_options::recursive);
  std::ofstream(content + "/track/segments_city.json", std::ios::app) << " ";

  struct Case {
    const char* what;
    void (*change)(RunRecord&);
    std::string environment;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"nothing changed", [](RunRecord&) {}, "", 0, "the same run"},
      {"a higher score", [](RunRecord& r) { r.result.score += 100; }, "", 1, "they part"},
      // The first runner command turned the other way (left and right, up and down).
      {"another input", [](RunRecord& r) { r.stream[FindToken(r, record_token::kRunner) + 1] ^= 1; }, "", 1,
       "they part"},
      {"a longer frame", LengthenAFrame, "", 1, "they part"},
      {"a changed content file", [](RunRecord&) {}, "ZORVANE_CONTENT_DIR=" + content, 2, "other content"},
  };
  for (const Case& c : cases) {
    RunRecord changed = base;
    c.change(changed);
    const std::string path = dir / "changed.zvr";
    WriteRecord(path, changed);
    const Outcome check = dir.Run(c.environment, "--verify " + path);
    EXPECT_EQ(check.status, c.status) << c.what << ": " << check.said;
    EXPECT_NE(check.said.find(c.says), std::string::npos) << c.what << ": " << check.said;
  }
}

TEST(RunRecordCheck, UnreadableRecordsAreRefusedWithExitTwo) {
  RecordFolder dir("unreadable");
  const std::string original = RecordAutopilot(dir, 2);
  std::ifstream in(original, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short", bytes.substr(0, bytes.size() / 2)},
      {"not a record", "hello"},
      {"another version", std::string("ZVRR\x09", 5) + bytes.substr(5)},
      {"over the size bound", bytes + std::string(RunRecord::kMaxFileBytes, 'x')},
  };
  for (const auto& c : cases) {
    const std::string path = dir / "bad.zvr";
    std::ofstream(path, std::ios::binary) << c.bytes;
    const Outcome check = dir.Run("", "--verify " + path);
    EXPECT_EQ(check.status, 2) << c.what << ": " << check.said;
    EXPECT_NE(check.said.find("bad.zvr"), std::string::npos) << c.what << ": " << check.said;
  }
  const Outcome missing = dir.Run("", "--verify " + dir / "absent.zvr");
  EXPECT_EQ(missing.status, 2) << missing.said;
}

}  // namespace
