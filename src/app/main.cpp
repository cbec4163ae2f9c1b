// Entry point: parses the command line and starts windowed play or a headless run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/demo.h"
#include "platform/core/log.h"
#include "platform/object/engine.h"

int main(int argc, char** argv) {
  double seconds = 3.0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--demo") {
      zv::DemoOptions demo;
      zv::ParseDemoArgs(argc, argv, demo);
      return zv::RunDemo(demo);
    }
    if (a == "--help") {
      std::puts("usage: zorvane [--headless] [--seconds N]");
      return 0;
    }
    if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
  }
  zv::Engine& e = zv::Engine::Get();
  int frames = 0;
  for (double t = 0; t < seconds; t += 1.0 / 60.0, ++frames) e.Tick(1.0 / 60.0);
  std::printf("headless run: %d frames, %.2f s of game time\n", frames, zv::Time::time);
  return 0;
}
