// The window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0, that is WebGL 2,
// in a browser, where the page's canvas is the window), portrait 540 x 960 by default
// (shrunk to fit a smaller desktop when asked), resizable, F11 toggles fullscreen,
// vertical sync on when the display refreshes at about 60 Hz. A headless window uses
// SDL's offscreen driver (EGL, no display) and never shows anything.
//
// The frame loop is a function the platform calls once per frame (RunFrame), so
// a browser can drive it (in a browser RunMainLoop hands it to the page, see
// platform/web/browser.h); RunMainLoop is the desktop driver that calls it until
// the window closes, at a target of 60 frames per second: vertical sync paces it
// when the driver really waits for the display, otherwise a timer does, to
// deadlines on a fixed grid (frame_pacing.h).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace zv {

class FrameStats;

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and its GL context and starts the renderer. Returns false
  // (with a message in the log) when SDL or GL could not start.
  bool Open(int width, int height, const std::string& title, bool headless);
  // Set before Open: a shown window shrinks to fit the main display's usable
  // area (FitToUsableArea), so the default portrait size suits a landscape desktop.
  bool fitToDisplay = false;
  // A size taller or wider than 90 % of a usable area shrinks, keeping its
  // shape, to just fit that 90 %; a size within it, or an unknown (non-positive)
  // area, leaves it as it is.
  static void FitToUsableArea(int& width, int& height, int usableWidth, int usableHeight);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // Feeds pending SDL events to the input module; returns false once the user
  // asked to close the window.
  bool PollEvents();
  void SwapBuffers();
  // Whether swaps wait for the display (asked for at Open), and turning that off
  // when they turn out not to.
  bool vsync() const { return vsync_; }
  void DisableVsync();
  // The display's refresh interval in seconds (1/60 when it is not known).
  double refreshPeriod() const;
  // Asks the window loop to end as a close of the window does (at the next PollEvents).
  static void RequestQuit();

  int width() const { return width_; }    // drawable pixels
  int height() const { return height_; }
  bool headless() const { return headless_; }
  bool minimised() const { return minimised_; }
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  // Sets the window's size in screen coordinates (as a user's drag would).
  void Resize(int width, int height);

  static Window* Current() { return current_; }

 private:
  void UpdateSize();
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  int width_ = 0;
  int height_ = 0;
  bool headless_ = false;
  bool minimised_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  static inline Window* current_ = nullptr;
};

struct LoopOptions {
  // Headless runs step the engine by this fixed delta; windowed runs use real time.
  double fixedDelta = 1.0 / 60.0;
  bool useRealTime = true;
  int maxFrames = -1;  // stop after this many frames (-1: until closed)
  // Saves a screenshot after this many frames, then stops if maxFrames < 0.
  std::string screenshotPath;
  int screenshotFrame = 30;
  // Called before each engine tick (the demo animates its scene here).
  std::function<void()> beforeTick;
  // When set, gives the length of the next tick from the measured one (a replay
  // plays its recorded lengths).
  std::function<double(double)> frameLength;
  // Windowed runs end after this many seconds of real time (<= 0: no limit).
  double maxSeconds = 0;
  // When set, every frame's interval and busy time go here, under the name
  // pageName gives (the active scene's name when it is not set).
  FrameStats* stats = nullptr;
  std::string_view (*pageName)() = nullptr;
  // Off: frames run back to back (vertical sync off, no timer), so the frame
  // interval is the frame's whole cost.
  bool pace = true;
};

// State kept between calls of RunFrame.
struct LoopState {
  unsigned long long lastCounter = 0;
  unsigned long long swapCounter = 0;  // when this frame's swap began (0: no swap)
  int frames = 0;
  bool quit = false;
  bool screenshotTaken = false;
};

// One frame: events, engine tick (which draws), swap, screenshot keys. Returns
// false when the loop should end.
bool RunFrame(Window& window, const LoopOptions& options, LoopState& state);
// Calls RunFrame until it returns false (or maxSeconds have passed), pacing to
// 60 frames per second when vertical sync does not. Returns the number of frames run.
int RunMainLoop(Window& window, const LoopOptions& options);

}  // namespace zv
