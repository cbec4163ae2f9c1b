// The frame loop in a browser: the page calls Frame once per animation frame
// (which paces it to the display), so nothing here waits. Handing the loop over
// unwinds the caller's stack (its memory is reused at once), so the options are
// copied here and the window must be one that outlives the call.
#include <emscripten.h>

#include <SDL.h>

#include <string>

#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "platform/time/startup_times.h"
#include "platform/web/browser.h"
#include "platform/window/frame_stats.h"
#include "platform/window/window.h"

namespace zv::web {

namespace {

struct BrowserLoop {
  Window* window = nullptr;
  const LoopOptions* options = nullptr;  // &copy once the loop runs
  LoopOptions copy;
  LoopState state;
  double frequency = 1;
  double lastStart = 0;
};
BrowserLoop loop;

double Seconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / loop.frequency; }

void Frame(void*) {
  const double start = Seconds();
  if (!RunFrame(*loop.window, *loop.options, loop.state)) {
    // The game was quit (the settings' quit button): what is pending is saved,
    // and the page offers to start again, since a tab cannot close itself.
    emscripten_cancel_main_loop();
    KeyValueStore::Main().Flush();
    EM_ASM(if (Module.zvEnded) Module.zvEnded(););
    return;
  }
  if (loop.state.frames == 1) {
    startup::MarkFirstFrame();
    EM_ASM(if (Module.zvFirstFrame) Module.zvFirstFrame(););  // the page hides its own loading screen
  }
  if (loop.options->stats) {
    const double end = Seconds();
    const std::string_view page =
        loop.options->pageName ? loop.options->pageName() : std::string_view(Engine::Get().activeScene().name);
    // The interval runs from the previous frame's start: the page's pace.
    const double interval = loop.lastStart > 0 ? start - loop.lastStart : end - start;
    loop.options->stats->Record(page, interval, end - start);
  }
  loop.lastStart = start;
}

}  // namespace

int RunBrowserLoop(Window& window, const LoopOptions& options) {
  loop.window = &window;
  loop.copy = options;
  loop.options = &loop.copy;
  loop.frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
  return 0;  // not reached
}

}  // namespace zv::web

// The frame timing and start-up milestones so far, for the page's tests
// ("" when frame timing is off).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zv_frame_stats() {
  static std::string text;
  text.clear();
  if (zv::web::loop.options && zv::web::loop.options->stats) text = zv::web::loop.options->stats->Summary();
  const std::string startup = zv::startup::Summary();
  if (!startup.empty()) text += (text.empty() ? "" : "\n") + startup;
  return text.c_str();
}

namespace zv {

// The main loop of the browser build is the page's animation frames.
int RunMainLoop(Window& window, const LoopOptions& options) { return web::RunBrowserLoop(window, options); }

}  // namespace zv
