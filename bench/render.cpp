// Frame cost of the demo scene at 540 x 960 (whatever SDL_VIDEODRIVER gives:
// run under xvfb-run for X11, or with SDL_VIDEODRIVER=offscreen), and the cost of
// relabelling the score every frame. Each frame is events + tick (which draws) +
// swap + glFinish, so the GPU work of software GL is inside the measurement.
// Counters: fps (mean), p99_ms (99th-percentile frame), draw_calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/demo.h"
#include "platform/core/log.h"
#include "platform/object/engine.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "platform/window/window.h"

namespace {

zv::Window& BenchWindow() {
  static zv::Window* w = [] {
    auto* win = new zv::Window();
    if (!win->Open(540, 960, "bench", false)) std::fprintf(stderr, "bench: no window\n");
    return win;
  }();
  return *w;
}

void RunFrames(benchmark::State& state, bool relabelEveryFrame) {
  zv::SetLogQuiet(true);
  zv::Window& window = BenchWindow();
  if (!window.isOpen()) {
    state.SkipWithError("no window");
    return;
  }
  zv::Engine::ResetForTests();
  zv::DemoScene scene;
  zv::BuildDemoScene(scene);
  zv::LoopOptions loop;
  loop.useRealTime = false;
  zv::LoopState ls;
  for (int i = 0; i < 30; ++i) zv::RunFrame(window, loop, ls);  // warm up: uploads, first text images
  std::vector<double> ms;
  ms.reserve(100000);
  int score = 0;
  char buf[16];
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (relabelEveryFrame) {
      std::snprintf(buf, sizeof buf, "%07d", ++score);
      scene.scoreLabel->text.assign(buf);
    }
    zv::RunFrame(window, loop, ls);
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  double mean = 0;
  for (double m : ms) mean += m;
  mean /= static_cast<double>(std::max<size_t>(1, ms.size()));
  state.counters["fps"] = mean > 0 ? 1000.0 / mean : 0;
  state.counters["p99_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99))];
  state.counters["draw_calls"] = zv::Renderer::Get().stats().drawCalls;
  state.counters["triangles"] = zv::Renderer::Get().stats().triangles;
  state.counters["label_rebuilds"] = scene.scoreLabel->rebuildCount();
}

void BM_DemoFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_DemoFrameRelabelScoreEveryFrame(benchmark::State& state) { RunFrames(state, true); }

// The relabel alone: shaping and rasterising a seven-digit outlined score.
void BM_ScoreLabelImage(benchmark::State& state) {
  zv::TextStyle style;
  style.pixelSize = 45;
  style.bold = true;
  style.outlinePixels = 2;
  style.align = zv::TextAlign::Right;
  zv::TextImage image;
  int score = 0;
  char buf[16];
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, "%07d", ++score);
    zv::TextRenderer::Get().Render(buf, style, image);
    benchmark::DoNotOptimize(image.rgba.data());
  }
}

}  // namespace

BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_DemoFrameRelabelScoreEveryFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_ScoreLabelImage)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
