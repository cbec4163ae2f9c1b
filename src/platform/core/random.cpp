#include "platform/core/random.h"

namespace zv {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine{20261222u};
  return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(Engine());
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  // 24 random bits mapped onto [0, 1] inclusive, so both ends can come out.
  uint32_t bits = static_cast<uint32_t>(Engine()() >> 40);
  float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return lo + (hi - lo) * t;
}

}  // namespace zv
