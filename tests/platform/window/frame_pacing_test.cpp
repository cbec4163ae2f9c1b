// The desktop loop's pacing arithmetic and its frame statistics, on a made-up clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/window/frame_pacing.h"
#include "platform/window/frame_stats.h"

using namespace zv;

// Feeds made-up times to the frame timing helpers and checks their answers, so no test here waits
// on a real clock. FrameDeadline turns the moment a frame's work ended into the moment the frame
// should end. WaitUntil gets a clock and a sleep callback that share one local variable, so
// sleeping or yielding is what moves time on. VsyncProbe and FrameStats take an interval and a
// busy time in seconds for each frame; the probe gives a verdict only after its skipped and
// sampled frames, while the statistics can be read at any point, in milliseconds.
TEST(FrameDeadline, KeepsFramesOnAFixedGridAndReanchorsAfterAStall) {
  struct Case {
    const char* what;
    std::vector<double> workDoneAt;  // when each frame's work ended
    std::vector<double> waitUntil;   // where each frame should end
  };
  // Period 10: a frame that ends early waits for the grid, not for "now + 10".
  const Case cases[] = {
      {"short work waits for the grid", {0, 3, 13, 24}, {0, 10, 20, 30}},
      {"work ending at different times keeps the same grid", {0, 9.5, 11, 29}, {0, 10, 20, 30}},
      {"a little late: no wait, the next frame catches up", {0, 14, 22}, {0, 10, 20}},
      {"exactly one period late still keeps the grid", {0, 20, 21}, {0, 10, 20}},
      {"more than a period late re-anchors to now", {0, 3, 35, 38, 50}, {0, 10, 35, 45, 55}},
      {"a long load at the start re-anchors once", {0, 250, 251}, {0, 250, 260}},
  };
  for (const Case& c : cases) {
    // A fresh deadline for each case, because the first Next fixes the grid at the time it is
    // given.
    FrameDeadline deadline(10);
    ASSERT_EQ(c.workDoneAt.size(), c.waitUntil.size()) << c.what;
    // In the re-anchoring case the third frame is due at 20 but its work ends at 35, which is 15
    // late against a period of 10, so the grid restarts there and goes on to 45 and 55. Work
    // ending at 20 for a frame due at 10 is late by exactly one period and still gets 10.
    for (size_t i = 0; i < c.workDoneAt.size(); ++i)
      EXPECT_DOUBLE_EQ(deadline.Next(c.workDoneAt[i]), c.waitUntil[i]) << c.what << ", frame " << i;
  }
}

TEST(FrameDeadline, SixtyHertzGridDoesNotDriftOverLongRuns) {
  FrameDeadline deadline(1.0 / 60.0);
  double end = 0;
  // An hour of frames whose work varies; every end stays on the grid of the first.
  for (int i = 0; i < 216000; ++i) end = deadline.Next(end + 0.001 * (i % 13));
  // The first call returns 0 and starts the grid, so 216000 calls span 215999 periods. The work is
  // at most 12 ms, below the 16.7 ms period, so no frame is late enough to re-anchor.
  EXPECT_NEAR(end, 215999.0 / 60.0, 1e-6);
}

TEST(WaitUntil, SleepsMostOfTheWayThenYieldsToTheDeadline) {
  struct Case {
    double deadline;
    double oversleep;  // extra seconds each real sleep takes, as a busy OS adds
  };
  // The oversleeps stay below 2 ms; the wait has to stop sleeping early enough to absorb them.
  const Case cases[] = {{0.0166, 0}, {0.0166, 0.0015}, {0.0004, 0}, {-0.5, 0}, {0.1, 0.0019}};
  for (const Case& c : cases) {
    double clock = 0;
    int sleeps = 0, yields = 0;
    WaitUntil(
        c.deadline, [&] { return clock; },
        [&](int ms) {
          if (ms > 0) {
            ++sleeps;
            clock += ms / 1000.0 + c.oversleep;
          } else {
            // A yield must cost a little time too, or the made-up clock would stand still and the
            // wait would never end.
            ++yields;
            clock += 0.00001;
          }
        });
    SCOPED_TRACE(c.deadline);
    if (c.deadline <= 0) {
      EXPECT_EQ(sleeps + yields, 0) << "a deadline already passed does not wait";
      continue;
    }
    EXPECT_GE(clock, c.deadline);
    EXPECT_LT(clock, c.deadline + 0.0001) << "the wait ends at the deadline, not a sleep's length later";
    // The 0.4 ms deadline is left out, as it is shorter than the smallest whole-millisecond sleep.
    if (c.deadline > 0.005) {
      EXPECT_GE(sleeps, 1) << "a long wait sleeps rather than spinning all the way";
    }
  }
}

TEST(VsyncProbe, TellsRealVsyncFromSwapsThatReturnAtOnce) {
  const double refresh = 1.0 / 60.0;
  struct Case {
    const char* what;
    double interval, busy;
    VsyncProbe::Verdict verdict;
  };
  // A swap counts as waiting only if the work leaves a clear gap: 4 ms of work in a 16.7 ms frame
  // does, 14 ms does not.
  const Case cases[] = {
      {"short work, frames last a refresh: the swap waited", refresh, 0.004, VsyncProbe::Verdict::Real},
      {"swaps return at once", 0.005, 0.004, VsyncProbe::Verdict::NotReal},
      {"frames far faster than the display", 0.0008, 0.0007, VsyncProbe::Verdict::NotReal},
      {"work close to a refresh cannot tell", refresh, 0.014, VsyncProbe::Verdict::NotReal},
      {"every other refresh missed", 2 * refresh, 0.004, VsyncProbe::Verdict::NotReal},
  };
  for (const Case& c : cases) {
    VsyncProbe probe(refresh);
    // The first frames (start-up) are far off and must not count.
    for (int i = 0; i < VsyncProbe::kSkipped; ++i)
      EXPECT_EQ(probe.Add(0.3, 0.3), VsyncProbe::Verdict::Measuring) << c.what;
    for (int i = 0; i < VsyncProbe::kSamples - 1; ++i)
      EXPECT_EQ(probe.Add(c.interval, c.busy), VsyncProbe::Verdict::Measuring) << c.what;
    EXPECT_EQ(probe.Add(c.interval, c.busy), c.verdict) << c.what;
    // A 1 ms frame would speak against vsync, yet it must not overturn a verdict already given.
    EXPECT_EQ(probe.Add(0.001, 0.001), c.verdict) << c.what << ": the verdict is kept";
  }
}

TEST(VsyncProbe, AFewOddFramesDoNotChangeTheVerdict) {
  VsyncProbe probe(1.0 / 60.0);
  // One frame in seven lasts 2 ms, which would pull a plain mean down to about 14.6 ms.
  for (int i = 0; i < VsyncProbe::kSkipped + VsyncProbe::kSamples; ++i)
    probe.Add(i % 7 == 0 ? 0.002 : 1.0 / 60.0, i % 7 == 0 ? 0.0019 : 0.003);
  EXPECT_EQ(probe.verdict(), VsyncProbe::Verdict::Real);
}

TEST(FrameStats, CountsMeanPercentileAndMaxByPage) {
  FrameStats stats;
  // The menu: 99 even frames and one long one; the run: 50 frames of 20 ms.
  for (int i = 0; i < 100; ++i) stats.Record("menu", i == 50 ? 0.040 : 0.0167, 0.005);
  for (int i = 0; i < 50; ++i) stats.Record("run", 0.020, 0.010);
  // Pages are indexed in the order they were first recorded.
  ASSERT_EQ(stats.pageCount(), 2);
  const FrameStats::Page& menu = stats.page(0);
  EXPECT_STREQ(menu.name, "menu");
  EXPECT_EQ(menu.frames, 100u);
  EXPECT_NEAR(menu.interval.MeanMs(menu.frames), (99 * 16.7 + 40) / 100, 1e-6);
  EXPECT_NEAR(menu.interval.PercentileMs(menu.frames, 0.99), 16.7, 0.06) << "one frame in a hundred is above p99";
  EXPECT_NEAR(menu.interval.PercentileMs(menu.frames, 1.0), 40, 0.06);
  EXPECT_DOUBLE_EQ(menu.interval.maxMs, 40);
  EXPECT_NEAR(menu.busy.PercentileMs(menu.frames, 0.99), 5, 0.06);
  const FrameStats::Page& run = stats.page(1);
  EXPECT_EQ(run.frames, 50u);
  EXPECT_NEAR(run.busy.MeanMs(run.frames), 10, 1e-6);
  const std::string line = stats.Summary();
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_NE(line.find("menu: 100 frames"), std::string::npos) << line;
  EXPECT_NE(line.find("run: 50 frames"), std::string::npos) << line;
}

TEST(FrameStats, OddInputIsCountedWithoutHarm) {
  FrameStats stats;
  EXPECT_NE(stats.Summary().find("no frames"), std::string::npos);
  // Neither value is usable as a time, but the frame still counts towards the page's two.
  stats.Record("clock", -1.0, std::nan(""));  // a clock stepping back
  stats.Record("clock", 5.0, 5.0);             // longer than the histogram
  const std::string longName(200, 'x');
  stats.Record(longName, 0.01, 0.01);
  for (int i = 0; i < FrameStats::kMaxPages + 5; ++i) stats.Record("page" + std::to_string(i), 0.01, 0.01);
  EXPECT_EQ(stats.pageCount(), FrameStats::kMaxPages);
  const FrameStats::Page& clock = stats.page(0);
  EXPECT_EQ(clock.frames, 2u);
  EXPECT_DOUBLE_EQ(clock.interval.maxMs, 5000);
  EXPECT_DOUBLE_EQ(clock.interval.PercentileMs(clock.frames, 1.0), 5000);
  EXPECT_EQ(std::string(stats.page(1).name).size(), sizeof(FrameStats::Page::name) - 1);
  // "clock" and the long name take two slots, so page0 up to page(kMaxPages - 3) fill the rest.
  // That last one and the seven names after it make 8 frames in the final slot.
  EXPECT_EQ(stats.page(FrameStats::kMaxPages - 1).frames, 8u) << "pages past the last slot share it";
}
