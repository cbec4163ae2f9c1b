/*
 * Turns the argument list into an AppOptions and prints the help text. ParseOptions walks the
 * arguments once from left to right, passes numeric values through two strict parsers, and stops
 * at the first bad one with a message. The help comes from the kFlags table alone, while parsing
 * compares the flag names in its own chain of branches. Nothing is opened or started here; the
 * caller acts on the filled options.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Help prints these rows in this order. ParseOptions never reads the table, so a new flag needs a
// row here and a branch there.
const std::vector<FlagInfo> kFlags = {
    {"--help", nullptr, "list every flag and exit"},
    {"--headless", nullptr, "run without a window or sound and print what happened"},
    {"--seconds", "N", "length of a headless run without a script (default 3); a window closes after N seconds"},
    {"--stats", nullptr, "at exit print frames, mean and p99 frame interval and busy time, by page"},
    {"--dt", "SECONDS", "frame length of a headless run, 0.0001 to 1 (default 1/60)"},
    {"--seed", "N", "seed of the game's random generator, for repeatable runs"},
    {"--data-dir", "DIR", "folder of the saved profile (default $XDG_DATA_HOME/zorvane)"},
    {"--fresh", nullptr, "start from an empty profile (the old one is kept aside)"},
    {"--ask-consent", nullptr, "headless and screenshots: leave the first launch's consent dialog for the script to answer"},
    {"--script", "FILE", "run the commands of FILE ('-' for standard input) headless, for a screenshot, or in a window at the wall clock's pace"},
    {"--demo", "[scene|track|run|jetpack|magnet|bonus]",
     "developer views: the rendering demo, the track, a run without the menu; the last three save a PNG of a power-up (--screenshot PATH)"},
    {"--screenshot", "PATH", "save a PNG of frame --screenshot-frame and exit"},
    {"--screenshot-frame", "N", "which frame --screenshot saves (default 30)"},
    {"--scene", "N", "scenery index shown by --demo track and --demo run (default 0)"},
    {"--fullscreen", nullptr, "start in fullscreen (F11 toggles)"},
    {"--realtime", nullptr, "with --script: play the frames at the wall clock's pace (to record the sound)"},
    {"--record", "FILE", "write the record of the last run that ended to FILE at exit (headless, scripted or windowed)"},
    {"--verify", "FILE", "replay a run's record headless; exit 0 when its result matches, 1 when not, 2 when unreadable"},
    {"--replay", "FILE", "play a run's record in a window, seen from the run camera"},
    {"--no-pace", nullptr, "in a window: draw frames back to back, waiting for neither the display nor a 60 Hz timer"},
    {"--scores", "URL", "address of the score service (default: scores.url of content/config.json; empty = offline)"},
    {"--size", "WxH", "window size in pixels (default 540x960, shrunk to fit a smaller desktop)"},
};

void PrintHelp() {
  std::puts("usage: zorvane [flags]\n");
  for (const FlagInfo& f : kFlags) {
    std::string left = std::string(f.name) + (f.argument ? std::string(" ") + f.argument : "");
    // 28 is a minimum width: a longer left side, such as the one of --demo, is printed whole and
    // pushes its help text to the right.
    std::printf("  %-28s %s\n", left.c_str(), f.help);
  }
}

namespace {

// The flags' ranges: anything outside is refused rather than cast into nonsense.
constexpr double kMaxSeconds = 86400;       // one day of game time
// The error texts and the help spell these limits out by hand, so a changed limit has to be
// changed there too.
constexpr double kMinDt = 0.0001, kMaxDt = 1;
constexpr long long kMaxScene = 1000;
// Scene, screenshot frame and window side are cast to int after parsing; their limits keep those
// casts lossless.
constexpr long long kMaxScreenshotFrame = 1000000;
constexpr long long kMaxSeed = 9007199254740991LL;  // 2^53 - 1
constexpr long long kMaxWindowSide = 16384;

// A finite decimal number, the whole text.
bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an older error would make a good
  // number fail.
  errno = 0;
  out = std::strtod(text, &end);
  // The first test refuses text with no number in it, the second refuses a tail as in "3s", and
  // isfinite refuses "inf" and "nan", which strtod accepts.
  return end != text && *end == '\0' && errno == 0 && std::isfinite(out);
}

// A whole decimal number from min to max, the whole text.
bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
  // The character test shuts out the leading blanks and plus sign strtoll would accept. Twenty
  // characters hold the longest long long, a sign and 19 digits.
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789-") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  // A misplaced minus ends here: for "5-3" strtoll stops at the minus, so *end is not the
  // terminator. `out` is written even when the answer is false.
  return *end == '\0' && errno == 0 && out >= min && out <= max;
}

}  // namespace

// Options are stored as they are met, so a repeated flag keeps its last value, and after a failure
// `o` still holds the flags before the bad one.
bool ParseOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument as the value and moves `i` past it, so the loop doesn't read it
    // as a flag. A leading dash is accepted, which lets "--script -" through.
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = a + " needs " + what;
        return nullptr;
      }
      return argv[++i];
    };
    double n = 0;
    long long whole = 0;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fresh") {
      o.fresh = true;
    } else if (a == "--ask-consent") {
      o.askConsent = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--realtime") {
      o.realTime = true;
    } else if (a == "--no-pace") {
      o.noPace = true;
    } else if (a == "--seconds" || a == "--dt") {
      const char* v = next("a number");
      if (!v) return false;
      const bool seconds = a == "--seconds";
      const double min = seconds ? 0 : kMinDt, max = seconds ? kMaxSeconds : kMaxDt;
      // Both ends are allowed, so "--seconds 0" passes.
      if (!ParseNumber(v, n) || n < min || n > max) {
        error = a + ": '" + v + "' is not a number from " + (seconds ? "0 to 86400" : "0.0001 to 1");
        return false;
      }
      (seconds ? o.seconds : o.dt) = n;
      if (seconds) o.secondsGiven = true;
    } else if (a == "--seed" || a == "--screenshot-frame" || a == "--scene") {
      const char* v = next("a whole number");
      if (!v) return false;
      const long long max = a == "--seed" ? kMaxSeed : a == "--scene" ? kMaxScene : kMaxScreenshotFrame;
      // The lower bound of 0 leaves -1 free to mean that no seed was given.
      if (!ParseWhole(v, 0, max, whole)) {
        error = a + ": '" + v + "' is not a whole number from 0 to " + std::to_string(max);
        return false;
      }
      if (a == "--seed") o.seed = whole;
      if (a == "--screenshot-frame") o.screenshotFrame = static_cast<int>(whole);
      if (a == "--scene") o.scene = static_cast<int>(whole);
    } else if (a == "--script") {
      const char* v = next("a path");
      if (!v) return false;
      std::error_code ec;
      // The error_code overload doesn't throw. A path that doesn't exist is no folder, so it
      // passes here.
      if (std::string(v) != "-" && std::filesystem::is_directory(v, ec)) {
        error = "--script: '" + std::string(v) + "' is a folder, not a script";
        return false;
      }
      o.script = v;
    } else if (a == "--scores") {
      const char* v = next("an address");
      if (!v) return false;
      const std::string url = v;
      // rfind with position 0 matches only at the start, making it a prefix test. Empty text
      // passes on purpose, as it selects offline.
      if (!url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        error = "--scores: '" + url + "' is not an http:// or https:// address";
        return false;
      }
      o.scores = url;
      // Tells an empty address given on the command line from no flag at all, where the configured
      // address applies.
      o.scoresGiven = true;
    } else if (a == "--record" || a == "--verify" || a == "--replay") {
      const char* v = next("a file");
      if (!v) return false;
      std::error_code ec;
      if (!*v || std::filesystem::is_directory(v, ec)) {
        error = a + ": needs a file, not '" + std::string(v) + "'";
        return false;
      }
      (a == "--record" ? o.record : a == "--verify" ? o.verify : o.replay) = v;
    } else if (a == "--data-dir" || a == "--screenshot") {
      const char* v = next("a path");
      if (!v) return false;
      // An empty folder would quietly mean the default profile.
      if (a == "--data-dir" && !*v) {
        error = "--data-dir: needs a folder, not an empty text";
        return false;
      }
      (a == "--data-dir" ? o.dataDir : o.screenshot) = v;
    } else if (a == "--size") {
      const char* v = next("WIDTHxHEIGHT");
      if (!v) return false;
      const std::string size = v;
      const size_t x = size.find('x');
      long long w = 0, h = 0;
      // Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" fails because
      // "960x2" is not a whole number.
      if (x == std::string::npos || !ParseWhole(size.substr(0, x), 64, kMaxWindowSide, w) ||
          !ParseWhole(size.substr(x + 1), 64, kMaxWindowSide, h)) {
        error = "--size: '" + size + "' is not WIDTHxHEIGHT (64 to 16384 pixels each)";
        return false;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      o.sizeGiven = true;
    } else if (a == "--demo") {
      o.demo = "scene";
      // The view name is optional: in "--demo --seed 4" the dash leaves --seed for the next round
      // and the view stays "scene".
      if (i + 1 < argc && argv[i + 1][0] != '-') o.demo = argv[++i];
      if (o.demo != "scene" && o.demo != "track" && o.demo != "run" && o.demo != "jetpack" && o.demo != "magnet" &&
          o.demo != "bonus") {
        error = "--demo: unknown view '" + o.demo + "' (scene, track, run, jetpack, magnet or bonus)";
        return false;
      }
    } else {
      error = "unknown flag '" + a + "' (zorvane --help lists them)";
      return false;
    }
  }
  return true;
}
