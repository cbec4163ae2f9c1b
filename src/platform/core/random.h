// The game's one random generator. Rules: percent draws give 0-99, whole ranges
// exclude the upper bound, float ranges include both ends. Seedable for repeatable runs.
#pragma once
#include <cstdint>
#include <random>

namespace zv {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Whole number in [lo, hi); returns lo when hi <= lo.
  static int Range(int lo, int hi);
  // Float in [lo, hi], both ends included.
  static float Range(float lo, float hi);
  // A percent draw: 0..99.
  static int Percent() { return Range(0, 100); }
  static float Value() { return Range(0.0f, 1.0f); }

 private:
  static std::mt19937_64& Engine();
};

}  // namespace zv
