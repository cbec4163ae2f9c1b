// GameHost: the real game run headless (no window, no sound) for the script
// driver and the autopilot: it boots through the loading scene into the main
// scene, ticks the engine with a fixed frame length and injects input through the
// runtime's input queue.
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "platform/core/math.h"
#include "platform/window/frame_overlay.h"
#include "platform/window/frame_stats.h"

namespace zv {
class Window;
}

class GameHost : public ScriptHost {
 public:
  explicit GameHost(double dt = 1.0 / 60.0);
  ~GameHost() override;
  // Builds the scenes and runs frames until the main scene is up and its main
  // page has started; false (with a message) when it never comes up. The first
  // launch's consent dialog is answered yes, unless `answerConsent` is false:
  // then Boot returns with the dialog up, for the caller to answer.
  bool Boot(std::string& error);

  void Frames(int count) override;
  // One frame of the given length (a replay's recorded lengths).
  void Tick(double seconds);
  double frameSeconds() const override { return dt_; }
  std::string Swipe(const std::string& direction) override;
  std::string DoubleTap() override;
  std::string Tap(float x, float y) override;
  std::string Key(const std::string& name) override;
  std::string Click(const std::string& objectName) override;
  nlohmann::json Dump() override;
  std::string SetClock(long long calendarSeconds) override;
  std::string MoveClock(long long seconds) override;
  // Tears the game down and boots it again on the same profile file.
  std::string Restart() override;
  std::string Autopilot(double seconds) override;

  // Screen pixels of a point of the 480 x 800 reference area, which the UI canvas
  // fits into the window and centres (taps, swipes and double taps land there).
  static zv::Vec2 ToScreen(zv::Vec2 reference);
  // Names of the active page container and of every active dialog.
  static const std::string& ActivePage();
  // What frames are timed under (--stats, the F3 overlay): the active page, except
  // that the main page's frames of a run are "Run" and of a crash and its revive
  // prompt "Crash", apart from its menu's.
  static const std::string& TimedPage();
  // When set, each frame's cost in milliseconds is appended (measurements).
  std::vector<double>* frameCosts = nullptr;
  // When set, each frame's cost is recorded under the active page (--stats).
  zv::FrameStats* stats = nullptr;
  // When set, the frames also feed the F3 overlay (a windowed screenshot).
  zv::FrameOverlay* overlay = nullptr;
  // When set, each frame waits for its moment on the wall clock, so the sound
  // device (which mixes in real time) hears the game at its own pace.
  bool realTime = false;
  // When set, every frame is shown in this window as the window loop shows it:
  // its events are read and its buffers swapped (the swap counts as busy time).
  zv::Window* window = nullptr;
  bool answerConsent = true;
  // Runs frames until the main scene is up (after the consent dialog was answered).
  bool WaitForMainScene(std::string& error);

 private:
  double dt_;
  // A script's clock: a calendar second plus the frames run since it was set.
  bool clockSet_ = false;
  long long clockBase_ = 0;
  double clockRun_ = 0;
  std::chrono::steady_clock::time_point nextFrame_{};
  std::chrono::steady_clock::time_point lastStart_{};  // of the previous measured frame
};

// `zorvane --headless`: a scripted run with --script, otherwise one autopilot run.
int RunHeadlessGame(const AppOptions& options);
// `zorvane --screenshot PATH [--script FILE]`: the game drawn in a hidden window
// (use SDL_VIDEODRIVER=offscreen without a display), the script run, then the
// frame saved as a PNG.
int ScreenshotGame(const AppOptions& options);
// `zorvane --script FILE` without --headless: the script played in a shown window,
// each frame swapped, at the wall clock's pace (--no-pace: back to back).
int PlayScriptInWindow(const AppOptions& options);
// `zorvane`: the game in a window, played with mouse, touch and keys.
int PlayGameWindowed(const AppOptions& options);
