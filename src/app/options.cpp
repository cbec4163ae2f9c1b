#include "app/options.h"

#include <cstdio>
#include <cstdlib>

const std::vector<FlagInfo> kFlags = {
    {"--help", nullptr, "list every flag and exit"},
    {"--headless", nullptr, "run without a window or sound and print what happened"},
    {"--seconds", "N", "length of a headless run without a script (default 3)"},
    {"--dt", "SECONDS", "frame length of a headless run (default 1/60)"},
    {"--seed", "N", "seed of the game's random generator, for repeatable runs"},
    {"--data-dir", "DIR", "folder of the saved profile (default $XDG_DATA_HOME/zorvane)"},
    {"--fresh", nullptr, "start from an empty profile (the old one is kept aside)"},
    {"--script", "FILE", "headless: run the commands of FILE ('-' for standard input)"},
    {"--demo", "[scene|track|run|jetpack|magnet|bonus]",
     "developer views: the rendering demo, the track, a run without the menu; the last three save a PNG of a power-up (--screenshot PATH)"},
    {"--screenshot", "PATH", "save a PNG of frame --screenshot-frame and exit"},
    {"--screenshot-frame", "N", "which frame --screenshot saves (default 30)"},
    {"--scene", "N", "scenery index shown by --demo track and --demo run (default 0)"},
    {"--fullscreen", nullptr, "start in fullscreen (F11 toggles)"},
    {"--realtime", nullptr, "with --script: play the frames at the wall clock's pace (to record the sound)"},
    {"--size", "WxH", "window size in pixels (default 540x960)"},
};

void PrintHelp() {
  std::puts("usage: zorvane [flags]\n");
  for (const FlagInfo& f : kFlags) {
    std::string left = std::string(f.name) + (f.argument ? std::string(" ") + f.argument : "");
    std::printf("  %-28s %s\n", left.c_str(), f.help);
  }
}

static bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && end != text;
}

bool ParseOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = a + " needs " + what;
        return nullptr;
      }
      return argv[++i];
    };
    double n = 0;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fresh") {
      o.fresh = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--realtime") {
      o.realTime = true;
    } else if (a == "--seconds" || a == "--dt" || a == "--seed" || a == "--screenshot-frame" || a == "--scene") {
      const char* v = next("a number");
      if (!v) return false;
      if (!ParseNumber(v, n) || n < 0) {
        error = a + ": '" + v + "' is not a number of zero or more";
        return false;
      }
      if (a == "--seconds") o.seconds = n;
      if (a == "--dt") {
        if (n <= 0 || n > 1) {
          error = "--dt must lie in (0, 1] seconds";
          return false;
        }
        o.dt = n;
      }
      if (a == "--seed") o.seed = static_cast<long long>(n);
      if (a == "--screenshot-frame") o.screenshotFrame = static_cast<int>(n);
      if (a == "--scene") o.scene = static_cast<int>(n);
    } else if (a == "--data-dir" || a == "--script" || a == "--screenshot") {
      const char* v = next("a path");
      if (!v) return false;
      (a == "--data-dir" ? o.dataDir : a == "--script" ? o.script : o.screenshot) = v;
    } else if (a == "--size") {
      const char* v = next("WIDTHxHEIGHT");
      if (!v) return false;
      if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64) {
        error = "--size: '" + std::string(v) + "' is not WIDTHxHEIGHT";
        return false;
      }
    } else if (a == "--demo") {
      o.demo = "scene";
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
