// The script parser, against a host that only counts what it is asked to do.
#include <cstdio>
#include <sstream>

#include "app/script.h"
#include "fuzz_support.h"

namespace {
// Runs the input bytes as a script through RunScript and traps when the parser hands the host a
// frame count or tap position out of range, or returns a status other than 0, 1 or 2.
class CountingHost : public ScriptHost {
 public:
  long long frames = 0;
  void Frames(int count) override {
    // The upper bound is 216000 frames, one hour at the 1/60 second that frameSeconds gives.
    fuzz::Check(count >= 0 && count <= 3600 * 60);
    frames += count;
  }
  double frameSeconds() const override { return 1.0 / 60.0; }
  std::string Swipe(const std::string&) override { return ""; }
  std::string DoubleTap() override { return ""; }
  std::string Tap(float x, float y) override {
    fuzz::Check(x >= 0 && x <= 480 && y >= 0 && y <= 800);
    return "";
  }
  std::string Key(const std::string&) override { return ""; }
  // One known name fails, so an input can reach the script's handling of a host error.
  std::string Click(const std::string& name) override { return name == "Missing" ? "no such button" : ""; }
  nlohmann::json Dump() override {
    return {{"statusGame", "play"}, {"scorePlayer", 120}, {"speedGame", 0.5}, {"hero", {{"lane", -1}}}};
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] { return std::freopen("/dev/null", "w", stdout) != nullptr; }();
  (void)quiet;
  std::istringstream in(fuzz::Text(data, size));
  CountingHost host;
  const int status = RunScript(in, "fuzz.zvs", host);
  fuzz::Check(status == 0 || status == 1 || status == 2);
  return 0;
}
