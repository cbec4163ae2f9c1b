// The situation a player is in, as the allocation counts (bench_alloc, the
// steady-allocation test) name it: the active page container and, on the main
// page, the run's state and its power-up ("menu", "run, magnet", "pause").
// SteadyFrames tells which frames count as steady: the situation has lasted
// kSettle frames (a page's opening animation, its first labels), stays the same
// through the frame (the frame that opens a page or starts a power-up belongs to
// that change), and the frame saves nothing (a save is the one moment a frame
// may spend on writing and the strings it writes).
#pragma once
#include <cstdint>
#include <string>

// A name that stays valid until the page changes; copy it to keep it longer.
const char* PlaySituation();

class SteadyFrames {
 public:
  static constexpr int kSettle = 30;
  // Call before a frame: notes its situation.
  void Before();
  // Call after it: whether it was steady.
  bool After();
  // The situation the frame began in.
  const std::string& situation() const { return situation_; }
  // Whether the frame about to run would be steady if nothing changes in it.
  bool settled() const { return sinceChange_ >= kSettle; }

 private:
  std::string situation_;
  int sinceChange_ = 0;
  uint64_t storeChanges_ = 0;
};
