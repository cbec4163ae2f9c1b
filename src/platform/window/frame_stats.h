// Frame timing by page for `--stats`: each frame's interval (start to start)
// and busy time (its work before the wait) go into fixed histograms of 0.1 ms
// bins, so recording never allocates and percentiles need no sorting. Summary()
// gives the one line printed at exit.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zv {

class FrameStats {
 public:
  static constexpr int kMaxPages = 16;  // later pages are counted under the last
  static constexpr double kBinMs = 0.1;
  static constexpr int kBins = 2000;    // up to 200 ms; longer frames share the last bin

  struct Histogram {
    std::array<uint32_t, kBins> bins{};
    double sumMs = 0;
    double maxMs = 0;
    void Add(double ms);
    double MeanMs(uint64_t count) const { return count ? sumMs / static_cast<double>(count) : 0; }
    // The smallest bin centre at or under which this share of the samples lies.
    double PercentileMs(uint64_t count, double share) const;
  };
  struct Page {
    char name[48] = {};
    uint64_t frames = 0;
    Histogram interval, busy;
  };

  FrameStats();
  // Times in seconds. A page name longer than the slot is cut.
  void Record(std::string_view page, double interval, double busy);
  int pageCount() const { return pageCount_; }
  const Page& page(int i) const { return (*pages_)[static_cast<size_t>(i)]; }
  // "stats: menu: 600 frames, interval mean 16.67 ms p99 17.05 ms max 17.9 ms,
  // busy mean 8.80 ms p99 10.10 ms | run: ...".
  std::string Summary() const;

 private:
  std::unique_ptr<std::array<Page, kMaxPages>> pages_;
  int pageCount_ = 0;
};

}  // namespace zv
