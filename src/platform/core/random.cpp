// The one seeded generator (mt19937_64) and the ranges drawn from it, mapped by
// our own code so that a seed gives the same numbers on every standard library.
#include "platform/core/random.h"

namespace zv {

namespace {
constexpr uint64_t kFirstSeed = 20261222u;
Random::State gState{kFirstSeed, 0};
}  // namespace

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine{kFirstSeed};
  return engine;
}

uint64_t Random::Draw() {
  ++gState.draws;
  return Engine()();
}

void Random::Seed(uint64_t seed) {
  Engine().seed(seed);
  gState = {seed, 0};
}

Random::State Random::state() { return gState; }

void Random::Restore(State state) {
  Seed(state.seed);
  Engine().discard(state.draws);
  gState = state;
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The engine's bits are mapped here rather than by std::uniform_int_distribution,
  // whose mapping differs between standard libraries: a seed must give the same
  // run in every build. Draws below the threshold are redrawn so that each value
  // of the span is equally likely.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  const uint64_t threshold = (0 - span) % span;  // 2^64 mod span
  uint64_t x = Draw();
  while (x < threshold) x = Draw();
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(x % span));
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  // 24 random bits mapped onto [0, 1] inclusive, so both ends can come out.
  uint32_t bits = static_cast<uint32_t>(Draw() >> 40);
  float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return lo + (hi - lo) * t;
}

}  // namespace zv
