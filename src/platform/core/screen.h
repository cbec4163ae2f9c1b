// The size of what is drawn to, in pixels. The window keeps it current; headless
// code (the UI canvas, tests) reads or sets it directly.
#pragma once

namespace zv {

struct Screen {
  static inline int width = 540;
  static inline int height = 960;
};

}  // namespace zv
