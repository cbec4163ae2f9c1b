// Runs the built program (ZV_PROGRAM) the way a player's shell would, headless
// (offscreen video, null sound), and keeps what it printed for the test to read.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace zvtest {

struct Outcome {
  int status = -1;  // exit status, or -1 when the program died on a signal
  std::string said;
};

// `environment` is "VAR=value ..." (or ""). `said` is the standard error, or both
// streams with `withOutput`; it passes through a file in `folder` (the test's
// temporary folder unless given: a full disk would lose it).
inline Outcome RunProgram(const std::string& environment, const std::string& args, bool withOutput = false,
                          const std::string& folder = testing::TempDir()) {
  const std::string file = folder + "/zv-program-" + std::to_string(::getpid()) + ".said";
  const std::string streams = withOutput ? " >" + file + " 2>&1" : " >/dev/null 2>" + file;
  const std::string command =
      "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + environment + " " ZV_PROGRAM " " + args + streams;
  const int raw = std::system(command.c_str());
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  o.said = text.str();
  std::filesystem::remove(file);
  return o;
}

}  // namespace zvtest
