// The F3 overlay: the `--stats` figures live in a corner of the window (the page,
// its frames, mean and 99th-percentile frame interval and busy time, counted
// from when the overlay was turned on). F3 turns it on and off. Off, it costs a
// key check a frame: nothing is recorded and nothing drawn. On, it records each
// frame without allocating and writes its label four times a second.
#pragma once
#include <memory>
#include <string_view>

#include "platform/object/object.h"
#include "platform/window/frame_stats.h"

namespace zv {

class GameObject;
class Label;

class FrameOverlay {
 public:
  static constexpr double kRelabelSeconds = 0.25;  // the label is written this often, and on a new page

  // Call once per frame, after the frame's work; `toggle` is whether F3 went down
  // in it. Times in seconds.
  void Frame(bool toggle, std::string_view page, double interval, double busy);
  bool shown() const { return shown_; }
  // The text the label shows now (empty while off).
  std::string_view text() const { return shown_ ? std::string_view(text_) : std::string_view(); }

 private:
  void Show(bool on);
  void Relabel(std::string_view page);
  bool shown_ = false;
  std::unique_ptr<FrameStats> stats_;
  double sinceLabel_ = 0;
  char text_[320] = {};
  Ref<GameObject> root_;
  Ref<Label> label_;
};

}  // namespace zv
