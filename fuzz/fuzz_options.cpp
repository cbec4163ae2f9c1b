// The command line: the input is the arguments, separated by zero bytes or new
// lines. Accepted options always lie in their ranges.
#include <cmath>
#include <vector>

#include "app/options.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"zorvane"};
  std::string current;
  for (size_t i = 0; i < size && args.size() < 64; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\0' || c == '\n') {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  args.push_back(current);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  AppOptions o;
  std::string error;
  if (ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error)) {
    fuzz::Check(std::isfinite(o.seconds) && o.seconds >= 0 && o.seconds <= 86400);
    fuzz::Check(std::isfinite(o.dt) && o.dt >= 0.0001 && o.dt <= 1);
    fuzz::Check(o.scene >= 0 && o.scene <= 1000 && o.screenshotFrame >= 0 && o.seed >= -1);
    fuzz::Check(o.width >= 64 && o.height >= 64 && o.width <= 16384 && o.height <= 16384);
  } else {
    fuzz::Check(!error.empty());
  }
  return 0;
}
