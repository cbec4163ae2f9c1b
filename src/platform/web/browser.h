// The browser build's links to its page (Emscripten only): the frame loop driven
// by the page's animation frames, the profile's copy in IndexedDB, opening a
// link in a new tab, the page's language. The page itself (web/shell.html) mounts the profile folder,
// shows the download's progress and any notice these functions raise.
#pragma once
#include <string>

namespace zv {
class KeyValueStore;
class Window;
struct LoopOptions;
}  // namespace zv

namespace zv::web {

// Hands the frame loop to the browser (emscripten_set_main_loop) and never
// returns to the caller: the page keeps running it at the display's rate. The
// caller's stack is gone after this, so `window` and what `options` points to
// (its stats) must outlive the caller (statics); the options are copied.
int RunBrowserLoop(Window& window, const LoopOptions& options);
// Copies the store's file to IndexedDB after each commit, and tells the page
// when the saved profile was damaged or cannot be kept.
void ConnectStore(KeyValueStore& store);
// Opens a link (https: or mailto:) in a new tab; false when it is not one.
bool OpenLink(const std::string& url);
// Tells the page the language the program speaks (a BCP 47 tag such as "fr"):
// the page then speaks it too, in its notices, its button labels and its lang.
void SetPageLanguage(const std::string& tag);

}  // namespace zv::web
