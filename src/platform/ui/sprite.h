// A picture for the UI: straight (not premultiplied) RGBA8 pixels, row 0 at the top.
// Sprites are assets that live for the whole process; components hold `const Sprite*`.
// The renderer uploads the pixels to a texture the first time it draws them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct RenderTexture;

struct Sprite {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;   // width * height * 4 bytes
  mutable unsigned texture = 0;  // set by the renderer
  mutable int version = 0;       // bump after changing pixels so the renderer re-uploads
  // When set, the sprite shows what a camera draws into this target, live (its
  // own pixels are not used).
  const RenderTexture* renderTexture = nullptr;
};

}  // namespace zv
