// The desktop's clipboard, through the window library.
#pragma once
#include <string>


namespace zv::desktop {

// Puts the text on the desktop's clipboard. Without a window system (headless
// runs, tests) the program keeps its own clipboard, which ClipboardText reads.
bool SetClipboardText(const std::string& text);
std::string ClipboardText();

}  // namespace zv::desktop
