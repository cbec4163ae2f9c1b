// The game's one random generator. Rules: percent draws give 0-99, whole ranges
// exclude the upper bound, float ranges include both ends. Seedable for repeatable runs.
#pragma once
#include <cstdint>
#include <random>

namespace zv {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Where the generator stands: its seed and the draws made since. Restoring it
  // seeds again and skips as many draws, so the numbers that follow are the same
  // on every standard library.
  struct State {
    uint64_t seed = 0;
    uint64_t draws = 0;
  };
  static State state();
  static void Restore(State state);
  // Whole number in [lo, hi); returns lo when hi <= lo.
  static int Range(int lo, int hi);
  // Float in [lo, hi], both ends included.
  static float Range(float lo, float hi);
  // A percent draw: 0..99.
  static int Percent() { return Range(0, 100); }
  static float Value() { return Range(0.0f, 1.0f); }

 private:
  static std::mt19937_64& Engine();
  static uint64_t Draw();
};

}  // namespace zv
