// The clipboard through SDL.
#include "platform/device/desktop.h"

#include <SDL2/SDL.h>

namespace zv::desktop {

namespace {
std::string& OwnClipboard() {
  static std::string text;
  return text;
}
}  // namespace

bool SetClipboardText(const std::string& text) {
  // Kept whether or not SDL is running, since ClipboardText reads this copy while video is off.
  OwnClipboard() = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string ClipboardText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return OwnClipboard();
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  // SDL hands over ownership of the text, so it is freed once copied.
  SDL_free(text);
  return copy;
}

}  // namespace zv::desktop
