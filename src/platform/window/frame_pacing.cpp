// The vsync probe's verdict from the median of its samples.
#include "platform/window/frame_pacing.h"

#include <algorithm>

namespace zv {

namespace {

double Median(double* values, int count) {
  std::nth_element(values, values + count / 2, values + count);
  return values[count / 2];
}

}  // namespace

VsyncProbe::Verdict VsyncProbe::Add(double interval, double busy) {
  if (verdict_ != Verdict::Measuring) return verdict_;
  const int index = seen_++ - kSkipped;
  if (index < 0) return verdict_;
  intervals_[index] = interval;
  busy_[index] = busy;
  if (index + 1 < kSamples) return verdict_;
  const double medianInterval = Median(intervals_, kSamples), medianBusy = Median(busy_, kSamples);
  // Real vsync: frames whose work is well short of a refresh still last one.
  // Work too long to tell counts as not real, so the timer paces for sure.
  const bool oneRefresh = medianInterval > 0.85 * period_ && medianInterval < 1.25 * period_;
  verdict_ = oneRefresh && medianBusy < 0.6 * period_ ? Verdict::Real : Verdict::NotReal;
  return verdict_;
}

}  // namespace zv
