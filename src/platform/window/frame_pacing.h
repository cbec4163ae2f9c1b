// Frame pacing for the desktop loop, kept free of SDL so its arithmetic can be
// tested with a made-up clock (seconds as doubles).
//
// FrameDeadline keeps frame ends on a fixed grid: each deadline is the previous
// one plus a period, so an early or late wake-up does not shift the frames that
// follow. A frame that ends more than a whole period late (a load, a stall)
// re-anchors the grid to now instead of rushing frames to catch up.
//
// VsyncProbe watches the first frames' swaps: a driver that really waits for
// the display makes a frame take about one refresh although its work is short;
// one whose swaps return at once (Xvfb, some drivers) does not, and the timer
// paces instead.
#pragma once

namespace zv {

class FrameDeadline {
 public:
  explicit FrameDeadline(double period) : period_(period) {}
  // Called when a frame's work is done, at time now: returns the time to wait
  // until before the next frame starts (now or earlier: no wait).
  double Next(double now) {
    if (!anchored_ || now > next_ + period_) {
      next_ = now;
      anchored_ = true;
    }
    const double end = next_;
    next_ += period_;
    return end;
  }
  double period() const { return period_; }

 private:
  double period_;
  double next_ = 0;
  bool anchored_ = false;
};

class VsyncProbe {
 public:
  enum class Verdict { Measuring, Real, NotReal };
  // refreshPeriod: the display's refresh interval in seconds.
  explicit VsyncProbe(double refreshPeriod) : period_(refreshPeriod) {}
  // One frame: its interval since the previous frame's start and its busy time
  // (work before the swap). The first frames (start-up) are not counted.
  Verdict Add(double interval, double busy);
  Verdict verdict() const { return verdict_; }

  static constexpr int kSkipped = 10;
  static constexpr int kSamples = 21;

 private:
  double period_;
  double intervals_[kSamples] = {};
  double busy_[kSamples] = {};
  int seen_ = 0;
  Verdict verdict_ = Verdict::Measuring;
};

// Sleeps most of the way to deadline on the given clock, then yields until it
// has passed. now() and sleepMs(ms) are the platform's clock and sleep.
template <class Now, class SleepMs>
void WaitUntil(double deadline, Now now, SleepMs sleepMs) {
  // The OS may oversleep by a millisecond or two: stop sleeping that far ahead.
  constexpr double kSpinMargin = 0.002;
  for (double left = deadline - now(); left > 0; left = deadline - now())
    sleepMs(left > kSpinMargin ? static_cast<int>((left - kSpinMargin) * 1000.0) : 0);
}

}  // namespace zv
