// A small generator for what is only drawn (shakes, flight paths, sparkle
// offsets). It never touches the game's seeded generator, so looks can vary
// freely while the same seed still gives the same run.
#pragma once
#include <cstdint>

namespace zv {

class LookRandom {
 public:
  explicit LookRandom(uint32_t seed = 0x2545F491u) : state_(seed | 1u) {}
  // 0..1
  float Value() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

 private:
  uint32_t state_;
};

}  // namespace zv
