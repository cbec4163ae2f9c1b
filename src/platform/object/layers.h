// Numbered layers shared by physics (collision matrix, ray masks) and rendering.
// A GameObject's `layer` is a number 0..31; the runtime gives meaning to a few,
// the game names the others.
#pragma once

namespace zv {

struct Layers {
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;
  static constexpr int kNight = 11;    // drawn at RenderSettings::nightLayerBrightness
  static constexpr int kPicture = 12;  // only the camera taking a picture sees it
  static constexpr int kCount = 32;
};

}  // namespace zv
