// The clipboard through SDL, and PNG files through the renderer's image writer.
#include "platform/device/desktop.h"

#include <SDL2/SDL.h>

#include "platform/render/renderer.h"

namespace zv::desktop {

namespace {
std::string& OwnClipboard() {
  static std::string text;
  return text;
}
}  // namespace

bool SetClipboardText(const std::string& text) {
  // The program's own copy is written even when SDL is up, so a read made without the video
  // subsystem still finds the last text set here.
  OwnClipboard() = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string ClipboardText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return OwnClipboard();
  char* text = SDL_GetClipboardText();
  // The text is copied before SDL_free releases SDL's buffer; null becomes an empty string.
  std::string copy = text ? text : "";
  SDL_free(text);
  return copy;
}

bool WritePng(const std::string& path, const Sprite& sprite) {
  // Four bytes per pixel: a 2 by 3 sprite must hold exactly 24. Signs are tested first, since a
  // negative size would turn huge as size_t.
  if (sprite.width <= 0 || sprite.height <= 0 ||
      sprite.rgba.size() != static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height) * 4)
    return false;
  return Renderer::WritePng(path, sprite.width, sprite.height, sprite.rgba);
}

}  // namespace zv::desktop
