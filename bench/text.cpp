// Cost of shaping text: relabelling the score counter every frame (the worst
// case a label sees), and one render of each language name.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/core/log.h"
#include "platform/ui/text.h"

namespace {

// Measures TextRenderer in two benchmarks, each reusing one image for its renders. One redraws a
// changing score with and without an outline, the other goes through language names in several
// fonts. Both render before their timed loops, so that opening fonts is not part of the result.
zv::TextStyle ScoreStyle() {
  zv::TextStyle style;
  style.font = "sans";
  style.pixelSize = 40;
  style.bold = true;
  style.outlinePixels = 2;  // counters are white with a dark outline
  style.outlineColor = zv::Color::Hex(0x14213D);
  style.align = zv::TextAlign::Right;
  return style;
}

void BM_ScoreLabelRelabel(benchmark::State& state) {
  zv::TextStyle style = ScoreStyle();
  // The argument overrides the width set by ScoreStyle, so the two runs compare 0 and 2 pixels.
  style.outlinePixels = static_cast<int>(state.range(0));
  zv::TextImage image;
  char text[16] = {};
  int score = 1234;
  zv::TextRenderer::Get().Render("0001234", style, image);  // fonts opened outside the loop
  for (auto _ : state) {
    // The score rises on each pass, so consecutive renders never get the same text: 0001234, then
    // 0001235.
    std::snprintf(text, sizeof text, "%07d", score++);
    benchmark::DoNotOptimize(zv::TextRenderer::Get().Render(text, style, image));
  }
  state.SetLabel(std::to_string(image.width) + "x" + std::to_string(image.height));
}
BENCHMARK(BM_ScoreLabelRelabel)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_LanguageNames(benchmark::State& state) {
  struct Name {
    const char* text;
    const char* font;
  };
  const Name names[] = {{"English", "sans"},     {"Русский", "sans"},    {"Français", "sans"}, {"Deutsche", "sans"},
                        {"Español", "sans"},     {"Português", "sans"},  {"عربى", "arabic"},   {"日本語", "cjk-jp"},
                        {"한국어", "cjk-kr"},    {"中文", "cjk-sc"},     {"Tiếng Việt", "sans"}};
  zv::TextImage image;
  zv::TextStyle style;
  style.pixelSize = 28;
  for (const Name& n : names) {
    style.font = n.font;
    zv::TextRenderer::Get().Render(n.text, style, image);
  }
  // One iteration renders all eleven names, so the reported time is for the set, not for one name.
  for (auto _ : state)
    for (const Name& n : names) {
      style.font = n.font;
      benchmark::DoNotOptimize(zv::TextRenderer::Get().Render(n.text, style, image));
    }
}
BENCHMARK(BM_LanguageNames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  zv::SetLogQuiet(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
