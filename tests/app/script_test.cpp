/*
 * Runs short scripts through RunScript and checks both its return code and what it asks of the
 * host. RunText wraps the text in a stream under the name t.zvs, and RecordingHost takes the
 * game's place, logging commands and answering Dump with fixed values. The tests pin three
 * results: 0 when the script holds, 1 when an expectation is false, and 2 when a line cannot be
 * carried out.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/script.h"

namespace {

// Records what the script asked for; its dump is a fixed small state.
class RecordingHost : public ScriptHost {
 public:
  // Holds accepted commands in the order they arrive; frame requests are summed in `frames`
  // instead, so waits leave no entry here.
  std::vector<std::string> calls;
  int frames = 0;
  void Frames(int count) override { frames += count; }
  double frameSeconds() const override { return 0.02; }
  std::string Swipe(const std::string& d) override { calls.push_back("swipe " + d); return ""; }
  std::string DoubleTap() override { calls.push_back("doubletap"); return ""; }
  std::string Tap(float x, float y) override {
    calls.push_back("tap " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    return "";
  }
  std::string Key(const std::string& k) override { calls.push_back("key " + k); return ""; }
  std::string Click(const std::string& n) override {
    // A non-empty return is how a host refuses a command. The refusal comes before the push, so a
    // refused click is not recorded.
    if (n == "Missing") return "no active button named Missing";
    calls.push_back("click " + n);
    return "";
  }
  std::string SetClock(long long at) override {
    calls.push_back("clock at " + std::to_string(at));
    return "";
  }
  std::string MoveClock(long long by) override {
    calls.push_back("clock by " + std::to_string(by));
    return "";
  }
  std::string Restart() override {
    calls.push_back("restart");
    return "";
  }
  std::string Autopilot(double seconds) override {
    calls.push_back("autopilot " + std::to_string(int(seconds)));
    return "";
  }
  nlohmann::json Dump() override {
    // Numbers stay numbers and `hero` is a nested object, so that both numeric comparisons and the
    // dotted name hero.lane have something to resolve.
    return {{"statusGame", "play"}, {"scorePlayer", 120}, {"speedGame", 0.5}, {"hero", {{"lane", -1}}}};
  }
};

int RunText(const std::string& text, RecordingHost& host) {
  std::istringstream in(text);
  return RunScript(in, "t.zvs", host);
}

TEST(ScriptTest, CommandsReachTheHost) {
  RecordingHost h;
  EXPECT_EQ(RunText("# a run\nwait 1\nframes 10\nswipe left\ndoubletap\ntap 240 400\nkey escape\nclick ButtonPlay  # go\n", h), 0);
  // At 0.02 seconds a frame, `wait 1` is 50 frames, and `frames 10` brings the sum to 60.
  EXPECT_EQ(h.frames, 60);
  EXPECT_EQ(h.calls, (std::vector<std::string>{"swipe left", "doubletap", "tap 240 400", "key escape", "click ButtonPlay"}));
}

TEST(ScriptTest, TheClockRestartAndAutopilotReachTheHost) {
  RecordingHost h;
  EXPECT_EQ(RunText("clock 2026-12-25 10:00:00\nclock +20\nclock -7200\nclock 2028-02-29 23:59:59\n"
                    "restart\nautopilot 90\n",
                    h),
            0);
  // A date is turned into Unix seconds with no time zone offset: 10:00 on 25 December 2026 read as
  // UTC is 1798192800. Signed values are passed on as relative seconds.
  EXPECT_EQ(h.calls, (std::vector<std::string>{"clock at 1798192800", "clock by 20", "clock by -7200",
                                               "clock at 1835481599", "restart", "autopilot 90"}));
}

TEST(ScriptTest, Expectations) {
  struct Case {
    const char* line;
    int result;
  };
  // Result 1 means the comparison was made and is false; an unknown field or operator gives 2,
  // since nothing could be compared.
  for (Case c : {Case{"expect statusGame == play", 0}, Case{"expect statusGame != over", 0},
                 Case{"expect scorePlayer >= 120", 0}, Case{"expect scorePlayer > 120", 1},
                 Case{"expect speedGame < 0.6", 0}, Case{"expect hero.lane == -1", 0},
                 Case{"expect hero.lane <= -2", 1}, Case{"expect nothing == 1", 2},
                 Case{"expect scorePlayer ~ 1", 2}}) {
    RecordingHost h;
    EXPECT_EQ(RunText(c.line, h), c.result) << c.line;
  }
}

TEST(ScriptTest, BadLinesStopWithTheirLine) {
  for (const char* text : {"jump\n", "wait\n", "wait -1\n", "frames 1.5\n", "swipe sideways\n", "tap 500 10\n",
                           "key f1\n", "click\n", "click Missing\n", "dump extra\n", "clock\n",
                           "clock 2026-02-29 10:00:00\n", "clock 2026-12-25 24:00:00\n", "clock 2026-13-01 10:00:00\n",
                           "clock 20\n", "clock +1.5\n", "clock +nan\n", "clock +999999999999\n",
                           "clock 2026-12-25T10:00:00\n", "restart now\n", "autopilot\n", "autopilot 0\n",
                           "autopilot 601\n"}) {
    RecordingHost h;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunText(std::string("frames 1\n") + text, h), 2) << text;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("t.zvs:2:"), std::string::npos) << err;
  }
}

}  // namespace
