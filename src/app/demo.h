// The runtime demo: a lit, fogged, curved road of boxes and ramps with coins,
// particles and a rotating sky, under UI panels that show a label in each of the
// eleven languages, a radial fill, a button and a slider. `zorvane --demo`.
#pragma once
#include <string>
#include <vector>

#include "platform/object/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace zv {

struct DemoOptions {
  bool headless = false;
  bool fullscreen = false;
  int width = 540;
  int height = 960;
  int frames = -1;            // stop after this many frames (-1: until closed)
  std::string screenshotPath;  // saved after screenshotFrame frames, then the demo ends
  int screenshotFrame = 30;
};

// What tests and benchmarks look at in the built scene.
struct DemoScene {
  std::vector<Ref<Label>> languageLabels;  // in the order of the language table
  Ref<Label> arabicLabel;
  Ref<Label> scoreLabel;
  Ref<Image> radialImage;
  Ref<Button> button;
  Ref<Slider> slider;
  int buttonClicks = 0;
};

// Builds the demo into the active scene (a window must be open to see it).
void BuildDemoScene(DemoScene& out);
int RunDemo(const DemoOptions& options);

}  // namespace zv
