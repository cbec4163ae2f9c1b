// A script played in a shown window (how scripts/measure-frames.sh times pages):
// the program draws and swaps every frame, --no-pace runs them back to back, and
// --stats times a run's frames apart from the menu's. The run it plays is the
// one a headless start plays from the same seed and script.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status = -1;
  std::string out;
};

Outcome RunProgram(const fs::path& dir, const std::string& args) {
  const fs::path out = dir / "out.txt";
  const std::string command = "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " ZV_PROGRAM " " + args + " >" +
                              out.string() + " 2>" + (dir / "err.txt").string();
  const int raw = std::system(command.c_str());
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  o.out = text.str();
  return o;
}

// The first line of the output that starts with `prefix`.
std::string LineStarting(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) return line;
  return "";
}

// The frame count of a page in a --stats line (-1 when the page is not there).
int FramesOf(const std::string& stats, const std::string& page) {
  std::smatch m;
  const std::regex pattern("(^stats: |\\| )" + page + ": ([0-9]+) frames");
  return std::regex_search(stats, m, pattern) ? std::stoi(m[2]) : -1;
}

TEST(WindowScriptTest, ASteeredRunPlaysInAShownWindowAsItDoesHeadless) {
  const fs::path dir = fs::path(testing::TempDir()) / ("zv-window-script-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A profile past the first run's guide (which waits for its lessons' swipes),
  // one copy for each way of playing.
  const fs::path first = dir / "first.zvs", script = dir / "run.zvs";
  std::ofstream(first) << "autopilot 30\n";
  std::ofstream(script) << "autopilot 4\ndump\n";
  ASSERT_EQ(RunProgram(dir, "--headless --seed 5 --fresh --data-dir " + (dir / "w").string() + " --script " +
                                first.string()).status, 0);
  fs::copy(dir / "w", dir / "h", fs::copy_options::recursive);
  const std::string common = "--seed 11 --script " + script.string() + " --stats";

  const Outcome windowed =
      RunProgram(dir, common + " --data-dir " + (dir / "w").string() + " --no-pace --size 270x480");
  ASSERT_EQ(windowed.status, 0) << windowed.out;
  const std::string stats = LineStarting(windowed.out, "stats: ");
  // Four seconds of steering at 60 frames a second, timed as the run.
  EXPECT_GE(FramesOf(stats, "Run"), 4 * 60) << stats;
  EXPECT_GT(FramesOf(stats, "ContainMainGame"), 0) << stats;

  const Outcome headless = RunProgram(dir, common + " --data-dir " + (dir / "h").string() + " --headless");
  ASSERT_EQ(headless.status, 0) << headless.out;
  const std::string windowDump = LineStarting(windowed.out, "{"), headlessDump = LineStarting(headless.out, "{");
  ASSERT_FALSE(windowDump.empty()) << windowed.out;
  for (const char* field : {"\"totalScore\":", "\"totalCoin\":"}) {
    const auto value = [field](const std::string& dump) {
      const size_t at = dump.find(field);
      return at == std::string::npos ? std::string("?") : dump.substr(at, dump.find_first_of(",}", at) - at);
    };
    EXPECT_EQ(value(windowDump), value(headlessDump));
  }
  fs::remove_all(dir);
}

}  // namespace
