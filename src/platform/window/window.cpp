// SDL2 window and GL context, event translation and the frame loop.
#include "platform/window/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/object/engine.h"
#include "platform/render/renderer.h"
#include "platform/time/startup_times.h"
#include "platform/window/frame_pacing.h"
#include "platform/window/frame_overlay.h"
#include "platform/window/frame_stats.h"
#include "platform/core/screen.h"
#ifdef __EMSCRIPTEN__
#endif

namespace zv {

namespace {

// Opens an SDL window with a GL context, turns SDL events into Input calls and runs the engine
// frame by frame. RunFrame keeps a fixed order: poll events, work out the time step, tick the
// engine, save screenshots, swap. On the desktop RunMainLoop repeats it and adds pacing, by vsync
// while that proves real and otherwise by a timer. Pointer positions reach Input in drawable
// pixels with y upwards, so they depend on the size UpdateSize last stored. Open must succeed
// first, since PollEvents returns false without a window and that ends the loop.
bool MapKey(SDL_Keycode code, Key& key) {
  switch (code) {
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_w: key = Key::W; return true;
    case SDLK_a: key = Key::A; return true;
    case SDLK_s: key = Key::S; return true;
    case SDLK_d: key = Key::D; return true;
    case SDLK_SPACE: key = Key::Space; return true;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: key = Key::Shift; return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = Key::Escape; return true;  // Android's back key arrives as AC_BACK
    case SDLK_F3: key = Key::F3; return true;
    case SDLK_F11: key = Key::F11; return true;
    case SDLK_F12: key = Key::F12; return true;
    case SDLK_BACKSPACE: key = Key::Backspace; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Return; return true;
    default: return false;
  }
}

// Returns false and leaves out untouched for a button the game has no name for; the caller then
// pushes nothing.
bool MapPad(Uint8 button, PadButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DPadRight; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
    default: return false;
  }
}

// Fingers get the lowest free pointer id from 1 while they are down, so the first
// finger is always 1 (the primary touch) whatever numbers the platform gives
// them (browsers and some phones start anywhere). 0 means "not a finger we know".
constexpr int kMaxFingers = 10;
// Slot i belongs to pointer id i + 1, and its finger number means something only while
// fingerDown[i] is true.
SDL_FingerID fingers[kMaxFingers];
bool fingerDown[kMaxFingers] = {};

// Known fingers are looked up before a slot is handed out. If fingers 71 and 72 go down they get
// ids 1 and 2; when 71 lifts, slot 0 is free, so the next new finger gets 1 while 72 keeps 2.
int FingerPointerId(SDL_FingerID finger, Uint32 type) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingerDown[i] && fingers[i] == finger) {
      // The slot is freed but its id is still returned, so the release is reported under the same
      // id as the press.
      if (type == SDL_FINGERUP) fingerDown[i] = false;
      return i + 1;
    }
  // A move or release from a finger without a slot must not claim one, or an ignored finger would
  // turn into a touch halfway through.
  if (type != SDL_FINGERDOWN) return 0;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!fingerDown[i]) {
      fingers[i] = finger;
      fingerDown[i] = true;
      return i + 1;
    }
  return 0;  // an eleventh finger is ignored
}

}  // namespace

Window::~Window() { Close(); }

// Shrinks both sides by one factor, which keeps the shape, and never enlarges. A 1000 x 1800
// window on a usable 1600 x 1000 area has room for 1.44 in width and 0.5 in height; the smaller
// wins and gives 500 x 900. Sizes of zero or less leave the request unchanged.
void Window::FitToUsableArea(int& width, int& height, int usableWidth, int usableHeight) {
  if (width <= 0 || height <= 0 || usableWidth <= 0 || usableHeight <= 0) return;
  constexpr double kShare = 0.9;  // room for the title bar and a little desktop around it
  double room = std::min(kShare * usableWidth / width, kShare * usableHeight / height);
  if (room >= 1.0) return;
  width = std::max(1, static_cast<int>(width * room));
  height = std::max(1, static_cast<int>(height * room));
}

// An open window makes this return true at once, ignoring the new size and title. The window and
// context members are set once both exist, so an earlier failure leaves the object closed.
bool Window::Open(int width, int height, const std::string& title, bool headless) {
  if (window_) return true;
  headless_ = headless;
  // The offscreen driver gives a GL context through EGL without any display.
  if (headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // SDL picks its video driver here, so the variable has to be set before this call. The 0 passed
  // to setenv keeps a driver already chosen in the environment.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogWarning(std::string("window: SDL video did not start: ") + SDL_GetError());
    return false;
  }
  if (!headless) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // optional: no pad is fine
#ifdef __EMSCRIPTEN__
  // WebGL 2 is OpenGL ES 3.0; the page's canvas is the window.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // GL attributes affect windows and contexts created afterwards, so all of them are set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  if (fitToDisplay && !headless) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) FitToUsableArea(width, height, usable.w, usable.h);
  }
  // With high DPI allowed, the drawable can have more pixels than the window has units, which is
  // why the mouse events below are scaled.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (headless) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w) {
    LogWarning(std::string("window: could not be created: ") + SDL_GetError());
    return false;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    LogWarning(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_DestroyWindow(w);
    return false;
  }
  // Set before refreshPeriod is called, so that it asks about the display this window is on.
  window_ = w;
  context_ = ctx;
  // Vertical sync only where it gives the 60 Hz cap; elsewhere the timer paces.
  const double refresh = refreshPeriod();
  // Rates between 58 and 62 Hz count as 60. A 144 Hz display fails the range test, so swaps do not
  // wait and the timer holds the loop to 60.
  vsync_ = !headless && refresh > 1.0 / 62.0 && refresh < 1.0 / 58.0 && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  UpdateSize();
  current_ = this;
  // By now both members are set, so Close can undo everything when the renderer fails to start.
  if (!Renderer::Get().Init()) {
    Close();
    return false;
  }
  Input::EnsureSystem();
  return true;
}

// The renderer shuts down while its GL context still exists, then the context goes, then the
// window. The null check lets the destructor run after an explicit Close.
void Window::Close() {
  if (!window_) return;
  Renderer::Get().Shutdown();
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  window_ = nullptr;
  context_ = nullptr;
  // Another window may have become current since; closing this one must not clear that.
  if (current_ == this) current_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// Once vsync_ is false, RunMainLoop falls back to its timer. The swap interval goes to 0 as well,
// so a waiting swap does not add to the timer's wait.
void Window::DisableVsync() {
  if (window_) SDL_GL_SetSwapInterval(0);
  vsync_ = false;
}

// Without a window this asks about the first display. SDL gives a rate of 0 when it does not know
// it, and that case ends in the 60 Hz fallback.
double Window::refreshPeriod() const {
  SDL_DisplayMode mode{};
  const int display = window_ ? SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_)) : 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60.0;
}

// Needs an open window. The drawable size is in pixels, which can differ from the size passed to
// Resize.
void Window::UpdateSize() {
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width_, &height_);
  Screen::width = width_;
  Screen::height = height_;
  // The device query of the screen size reports what the window really has.
  Device::screenWidth = width_;
  Device::screenHeight = height_;
}

// Uses the desktop's own resolution instead of switching the display mode. A headless window
// ignores the request, so fullscreen_ stays as it was.
void Window::SetFullscreen(bool on) {
  if (!window_ || headless_) return;
  SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  fullscreen_ = on;
  UpdateSize();
}

void Window::Resize(int width, int height) {
  if (!window_) return;
  SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
  UpdateSize();
}

// Only queues the event: the frame under way finishes, and the next PollEvents returns false.
void Window::RequestQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

// Returns false without a window or once a quit event was seen; the rest of the queue is still
// handled in that call.
bool Window::PollEvents() {
  if (!window_) return false;
  Input::EnsureSystem();
  bool keepRunning = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Muting drops device input, but the window can still be closed, resized and minimised.
    if (Input::deviceMuted && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) continue;
    switch (e.type) {
      case SDL_QUIT:
        keepRunning = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) minimised_ = false;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key is one press and holding F11 does not keep
        // flipping the screen mode.
        if (e.key.repeat) break;
        Key key = Key::Count;
        if (!MapKey(e.key.keysym.sym, key)) break;
        Input::PushKey(key, e.type == SDL_KEYDOWN);
        if (e.type == SDL_KEYDOWN && key == Key::F11) SetFullscreen(!fullscreen_);
        break;
      }
      case SDL_TEXTINPUT:
        Input::PushText(e.text.text);
        break;
      // SDL reports y downwards; the runtime's pointer y grows upwards from the bottom.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // SDL also makes mouse events out of touches. Those touches arrive as finger events below,
        // so without this test each would count twice, once as pointer 0.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
        // Converts window units to pixels. In an 800 x 600 window with a 1600 x 1200 drawable the
        // scale is 2, so a click at (100, 50) becomes (200, 1100).
        float sx = ww > 0 ? static_cast<float>(width_) / ww : 1.0f, sy = wh > 0 ? static_cast<float>(height_) / wh : 1.0f;
        Vec2 p{e.button.x * sx, height_ - e.button.y * sy};
        if (e.type == SDL_MOUSEBUTTONDOWN) Input::PushPointerDown(p, 0);
        else Input::PushPointerUp(p, 0);
        break;
      }
      case SDL_MOUSEMOTION: {
        // Pointer 0 moves only while the left button is held; plain hovering is not reported.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
        float sx = ww > 0 ? static_cast<float>(width_) / ww : 1.0f, sy = wh > 0 ? static_cast<float>(height_) / wh : 1.0f;
        Input::PushPointerMove({e.motion.x * sx, height_ - e.motion.y * sy}, 0);
        break;
      }
      // The wheel goes to what lies under the mouse, wherever it is (no button held).
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        int ww = 0, wh = 0, mx = 0, my = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
#if SDL_VERSION_ATLEAST(2, 26, 0)
        mx = e.wheel.mouseX;
        my = e.wheel.mouseY;
#else
        SDL_GetMouseState(&mx, &my);
#endif
        float sx = ww > 0 ? static_cast<float>(width_) / ww : 1.0f, sy = wh > 0 ? static_cast<float>(height_) / wh : 1.0f;
        // A flipped direction means the system reversed the amounts; multiplying by -1 gives both
        // settings the same sign.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::PushWheel({mx * sx, height_ - my * sy}, {flip * e.wheel.preciseX, flip * e.wheel.preciseY});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // Finger positions run from 0 to 1 across the window, so they scale by the drawable size
        // directly. With a height of 1200, y = 0.25 becomes 900.
        Vec2 p{e.tfinger.x * width_, (1.0f - e.tfinger.y) * height_};
        const int id = FingerPointerId(e.tfinger.fingerId, e.type);
        if (id == 0) break;
        if (e.type == SDL_FINGERDOWN) Input::PushPointerDown(p, id);
        else if (e.type == SDL_FINGERUP) Input::PushPointerUp(p, id);
        else Input::PushPointerMove(p, id);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // SDL sends button events only for controllers that have been opened.
        SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        PadButton b = PadButton::Count;
        if (MapPad(e.cbutton.button, b)) Input::PushPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      default:
        break;
    }
  }
  return keepRunning;
}

void Window::SwapBuffers() {
  if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

// ---------------------------------------------------------------- the frame loop

bool RunFrame(Window& window, const LoopOptions& options, LoopState& state) {
  if (!window.PollEvents()) return false;
  Renderer& renderer = Renderer::Get();
  renderer.EnsureSystem();
  double dt = options.fixedDelta;
  if (options.useRealTime) {
    Uint64 now = SDL_GetPerformanceCounter();
    // The first frame has no earlier counter to measure from, so it keeps fixedDelta.
    if (state.lastCounter != 0)
      dt = static_cast<double>(now - state.lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    state.lastCounter = now;
    // Whole microseconds: a recorded run keeps each length in a few bytes, exactly.
    dt = std::round(dt * 1e6) / 1e6;
  }
  // Minimised: the game keeps its clock but nothing is drawn.
  renderer.drawEnabled = !window.minimised();
  if (options.beforeTick) options.beforeTick();
  // The hook gets the rounded step and its answer replaces it, so it has the last word on what the
  // engine ticks by.
  if (options.frameLength) dt = options.frameLength(dt);
  Engine::Get().Tick(dt);
  ++state.frames;
  bool wantShot = Input::GetKeyDown(Key::F12);
  // Screenshots come before the swap, because GL leaves the back buffer's contents undefined after
  // it. A failed save leaves the flag false, so a run that goes on tries again next frame.
  if (!options.screenshotPath.empty() && !state.screenshotTaken && state.frames >= options.screenshotFrame) {
    state.screenshotTaken = renderer.SaveScreenshot(options.screenshotPath);
    if (!state.screenshotTaken) LogWarning("screenshot: could not write " + options.screenshotPath);
    // With no frame limit, the run ends after the screenshot attempt, whether or not the file was
    // written.
    if (options.maxFrames < 0) return false;
  }
  if (wantShot) renderer.SaveScreenshot("zorvane-" + std::to_string(state.frames) + ".png");
  // Zero tells RunMainLoop that this frame did not swap, so a minimised window is paced by the
  // timer.
  state.swapCounter = 0;
  if (renderer.drawEnabled) {
    state.swapCounter = SDL_GetPerformanceCounter();
    window.SwapBuffers();
  }
  if (options.maxFrames >= 0 && state.frames >= options.maxFrames) return false;
  return !state.quit;
}

// The browser build has its own, driven by the page (platform/web/browser_loop.cpp).
#ifndef __EMSCRIPTEN__
int RunMainLoop(Window& window, const LoopOptions& options) {
  LoopState state;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const auto seconds = [freq](Uint64 counter) { return static_cast<double>(counter) / freq; };
  const auto now = [&] { return seconds(SDL_GetPerformanceCounter()); };
  FrameDeadline deadline(1.0 / 60.0);
  VsyncProbe probe(window.refreshPeriod());
  FrameOverlay overlay;
  // Without pacing the swap must not wait either, or the display would still hold the loop back.
  if (!options.pace) window.DisableVsync();
  const double begin = now();
  for (;;) {
    const double start = now();
    if (!RunFrame(window, options, state)) break;
    const double workDone = now();
    if (state.frames == 1) startup::MarkFirstFrame();
    // Without a swap, the end of the work stands in for the moment before it.
    const double beforeSwap = state.swapCounter ? seconds(state.swapCounter) : workDone;
    double busy = workDone - start;
    if (!window.headless()) {
      // While the probe measures, nothing else waits: the swap alone shows what vsync does.
      if (window.vsync() && state.swapCounter && probe.verdict() == VsyncProbe::Verdict::Measuring &&
          probe.Add(workDone - start, beforeSwap - start) == VsyncProbe::Verdict::NotReal)
        window.DisableVsync();
      // Read after the probe, which may just have turned vsync off; the timer then takes over in
      // this same frame. The verdict comes on the 31st counted frame, after 10 skipped and 21
      // sampled.
      const bool vsyncPaces = window.vsync() && state.swapCounter;
      // The swap's wait for the display is not work.
      if (vsyncPaces) busy = beforeSwap - start;
      if (!vsyncPaces && options.pace) WaitUntil(deadline.Next(now()), now, [](int ms) { SDL_Delay(static_cast<Uint32>(std::max(ms, 0))); });
    }
    // Taken after any wait, so the interval covers the whole frame while busy covers just its
    // work.
    const double end = now();
    const bool toggleOverlay = Input::GetKeyDown(Key::F3);
    if (options.stats || overlay.shown() || toggleOverlay) {
      const std::string_view page = options.pageName ? options.pageName() : std::string_view(Engine::Get().activeScene().name);
      if (options.stats) options.stats->Record(page, end - start, busy);
      overlay.Frame(toggleOverlay, page, end - start, busy);
    }
    // A limit of zero or less means no time limit.
    if (options.maxSeconds > 0 && end - begin >= options.maxSeconds) break;
  }
  return state.frames;
}
#endif

}  // namespace zv
