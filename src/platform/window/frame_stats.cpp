// Frame timing histograms by page.
#include "platform/window/frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zv {

// Frame times arrive in seconds, are turned into milliseconds and are counted in the bins of the
// page they belong to. Record finds or creates that page and feeds one sample to each of its two
// histograms. Means come from the running sum and percentiles from a walk over the bins, and both
// need the page's frame count passed in, since a histogram does not keep its own.
void FrameStats::Histogram::Add(double ms) {
  if (!(ms >= 0)) ms = 0;  // a clock step backwards (or NaN) counts as an empty frame
  // The limit is applied while the value is still a double, because casting one too large for int
  // is undefined. 16.67 ms lands in bin 166; 250 ms gives 2500, is cut to 2000 and then to the
  // last bin, 1999.
  const int bin = std::min(kBins - 1, static_cast<int>(std::min(ms / kBinMs, double{kBins})));
  ++bins[static_cast<size_t>(bin)];
  sumMs += ms;
  maxMs = std::max(maxMs, ms);
}

double FrameStats::Histogram::PercentileMs(uint64_t count, double share) const {
  if (count == 0) return 0;
  // With 600 samples and a share of 0.99 this is 594: the walk stops at the bin where the running
  // count reaches it. Stopping in bin 170 gives 17.05 ms, or the longest sample if that is
  // shorter.
  const double wanted = share * static_cast<double>(count);
  uint64_t seen = 0;
  for (int i = 0; i < kBins; ++i) {
    seen += bins[static_cast<size_t>(i)];
    // The last bin holds every longer frame: its only known value is the longest.
    if (static_cast<double>(seen) >= wanted) return i == kBins - 1 ? maxMs : std::min(maxMs, (i + 0.5) * kBinMs);
  }
  return maxMs;
}

// The pages live on the heap because each holds two histograms of 2000 counters, about 256 KB for
// all sixteen.
FrameStats::FrameStats() : pages_(std::make_unique<std::array<Page, kMaxPages>>()) {}

void FrameStats::Record(std::string_view name, double interval, double busy) {
  // The cut leaves at least one byte of the zero-filled slot untouched, which ends the string
  // after the memcpy below.
  name = name.substr(0, sizeof(Page::name) - 1);
  int i = 0;
  while (i < pageCount_ && name != std::string_view((*pages_)[static_cast<size_t>(i)].name)) ++i;
  if (i == pageCount_) {
    if (pageCount_ < kMaxPages) {
      std::memcpy((*pages_)[static_cast<size_t>(i)].name, name.data(), name.size());
      ++pageCount_;
    } else {
      i = kMaxPages - 1;
    }
  }
  Page& p = (*pages_)[static_cast<size_t>(i)];
  // Raised once for one sample in each histogram, so it is the right count for both.
  ++p.frames;
  p.interval.Add(interval * 1000.0);
  p.busy.Add(busy * 1000.0);
}

std::string FrameStats::Summary() const {
  std::string line = "stats:";
  for (int i = 0; i < pageCount_; ++i) {
    const Page& p = page(i);
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s %s: %llu frames, interval mean %.2f ms p99 %.2f ms max %.1f ms, busy mean %.2f ms p99 %.2f ms",
                  i ? " |" : "", p.name, static_cast<unsigned long long>(p.frames), p.interval.MeanMs(p.frames),
                  p.interval.PercentileMs(p.frames, 0.99), p.interval.maxMs, p.busy.MeanMs(p.frames),
                  p.busy.PercentileMs(p.frames, 0.99));
    line += text;
  }
  if (pageCount_ == 0) line += " no frames";
  return line;
}

}  // namespace zv
