// Numbers from outside the program: flags and script arguments that are not
// finite, or far out of range, stop with a message naming the flag or the line
// (exit status 2) instead of being cast into nonsense.
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"
#include "app/script.h"

namespace {

// Feeds bad and ordinary numbers to ParseOptions and RunScript inside the test process and checks
// what they answer. The flag tests go through Parse, which puts a program name before the
// arguments and builds the argv array. The script tests run short texts against a host that only
// counts frames and taps, so a refused line that still had an effect would show in the counts.
bool Parse(std::vector<std::string> args, AppOptions& o, std::string& error) {
  args.insert(args.begin(), "zorvane");
  std::vector<char*> argv;
  // The pointers are taken after the insert, which may move the strings and would leave earlier
  // pointers dangling.
  for (std::string& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(HostileFlags, NonFiniteAndFarOutNumbersAreRefusedNamingTheFlag) {
  // Some values are finite and fail on range or form alone: 1e-300 is above zero yet too small a
  // time step, 4e9 is beyond a 32-bit int, and 540x960junk begins with a valid size, so the whole
  // text must count.
  const std::vector<std::vector<std::string>> refused = {
      {"--seed", "1e300"},          {"--seed", "nan"},       {"--seed", "-3"},
      {"--seed", "99999999999999999999999"},                 {"--dt", "nan"},
      {"--dt", "inf"},              {"--dt", "1e-300"},      {"--dt", "0"},
      {"--seconds", "nan"},         {"--seconds", "1e300"},  {"--seconds", "-inf"},
      {"--scene", "4e9"},           {"--scene", "4000000000"}, {"--scene", "nan"},
      {"--screenshot-frame", "1e20"}, {"--screenshot-frame", "inf"},
      {"--size", "99999999999x960"}, {"--size", "540x960junk"}, {"--size", "nanxnan"},
  };
  for (const auto& args : refused) {
    // Options and message are new for each pair, so text left by one refusal cannot satisfy the
    // check of the next.
    AppOptions o;
    std::string error;
    EXPECT_FALSE(Parse(args, o, error)) << args[0] << " " << args[1];
    EXPECT_NE(error.find(args[0]), std::string::npos) << "the message names the flag: " << error;
  }
}

TEST(HostileFlags, OrdinaryValuesStillWork) {
  AppOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--seed", "7", "--dt", "0.02", "--seconds", "12.5", "--scene", "2", "--screenshot-frame", "90",
                     "--size", "720x1280"},
                    o, error))
      << error;
  EXPECT_EQ(o.seed, 7);
  EXPECT_DOUBLE_EQ(o.dt, 0.02);
  EXPECT_DOUBLE_EQ(o.seconds, 12.5);
  EXPECT_EQ(o.scene, 2);
  EXPECT_EQ(o.screenshotFrame, 90);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
}

TEST(HostileFlags, AScriptThatIsAFolderIsRefused) {
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  const std::string dir = testing::TempDir() + "/zv-script-folder-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  AppOptions o;
  std::string error;
  EXPECT_FALSE(Parse({"--headless", "--script", dir}, o, error));
  EXPECT_NE(error.find("--script"), std::string::npos) << error;
  EXPECT_TRUE(Parse({"--headless", "--script", "-"}, o, error)) << error;  // standard input stays allowed
  std::filesystem::remove_all(dir);
}

// Counts the frames a script asks for; nothing else.
class FrameCounter : public ScriptHost {
 public:
  long long frames = 0;
  int taps = 0;
  void Frames(int count) override { frames += count; }
  // This length turns waits into frames: at 1/60 of a second, wait 0.5 asks for 30 frames.
  double frameSeconds() const override { return 1.0 / 60.0; }
  std::string Swipe(const std::string&) override { return ""; }
  std::string DoubleTap() override { return ""; }
  std::string Tap(float, float) override {
    ++taps;
    return "";
  }
  std::string Key(const std::string&) override { return ""; }
  std::string Click(const std::string&) override { return ""; }
  nlohmann::json Dump() override { return {{"speedGame", 0.5}}; }
};

TEST(HostileScript, NonFiniteAndFarOutArgumentsStopNamingTheLine) {
  // wait 1e9 is finite but would ask for 60 billion frames. 0x1p2000 is a hexadecimal float beyond
  // the range of a double, which ends just below 2 to the power 1024.
  const char* lines[] = {"wait nan", "wait inf", "wait -nan", "wait 1e9", "wait 1e300", "frames 1e300",
                         "frames nan", "frames 1e12", "tap nan nan", "tap inf 10", "tap 10 -inf", "wait 0x1p2000"};
  for (const char* line : lines) {
    FrameCounter host;
    std::istringstream in(std::string("wait 0.5\n") + line + "\n");
    testing::internal::CaptureStderr();
    const int status = RunScript(in, "bad.zvs", host);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << line;
    EXPECT_NE(message.find("bad.zvs:2:"), std::string::npos) << line << " -> " << message;
    EXPECT_EQ(host.frames, 30) << line << ": only the first line ran";
    EXPECT_EQ(host.taps, 0) << line;
  }
}

TEST(HostileScript, LongButSaneWaitsStillRun) {
  FrameCounter host;
  // The tap is at the far corner of the 480 x 800 area, so the limits themselves must be accepted.
  std::istringstream in("wait 60\nframes 3600\ntap 480 800\n");
  EXPECT_EQ(RunScript(in, "ok.zvs", host), 0);
  // 60 seconds at 60 frames each give 3600, and the frames line adds another 3600.
  EXPECT_EQ(host.frames, 7200);
  EXPECT_EQ(host.taps, 1);
}

}  // namespace
