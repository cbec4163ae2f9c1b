// Desktop services the game uses that need the window library or the image
// writer: the clipboard and writing a picture as a PNG file.
#pragma once
#include <string>

#include "platform/ui/sprite.h"

namespace zv::desktop {

// Puts the text on the desktop's clipboard. Without a window system (headless
// runs, tests) the program keeps its own clipboard, which ClipboardText reads.
bool SetClipboardText(const std::string& text);
std::string ClipboardText();
// Writes the sprite's pixels as a PNG file; false when it cannot be written.
bool WritePng(const std::string& path, const Sprite& sprite);

}  // namespace zv::desktop
