// The headless script driver: one command per line, run against the real game.
//
//   wait SECONDS | frames N | swipe left|right|up|down | doubletap | tap X Y
//   key escape|left|right|up|down|space|backspace|enter|f3 | click NAME | dump | expect KEY OP VALUE
//   clock YYYY-MM-DD HH:MM:SS | clock +SECONDS | clock -SECONDS | restart | autopilot SECONDS
//
// `clock` sets the device's local clock (from then on it moves with the frames the
// script runs) or moves it; `restart` closes the game and opens it again on the
// same profile, as a player reopening it would; `autopilot` plays one whole run
// from the menu with the built-in player (at most SECONDS of steering, then it lets
// the runner crash) and passes the end-of-run pages back to the menu.
// Blank lines and text after '#' are ignored. `expect` compares a field of the
// dump (dotted paths reach into objects, e.g. hero.lane) with == != < <= > >=;
// numbers compare as numbers, everything else as text. Numbers in arguments must
// be finite; a wait lasts at most an hour of game time.
#pragma once
#include <istream>
#include <string>

#include <nlohmann/json.hpp>

// What the driver needs from the game it drives.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual void Frames(int count) = 0;
  virtual double frameSeconds() const = 0;
  // Each returns an empty string on success, else what went wrong.
  virtual std::string Swipe(const std::string& direction) = 0;
  virtual std::string DoubleTap() = 0;
  virtual std::string Tap(float x, float y) = 0;  // reference pixels of the 480 x 800 canvas
  virtual std::string Key(const std::string& name) = 0;
  virtual std::string Click(const std::string& objectName) = 0;
  virtual nlohmann::json Dump() = 0;
  // The local clock at a calendar second (zv::CalendarSeconds), then moving with
  // the frames; a move by some seconds; a relaunch on the same profile.
  virtual std::string SetClock(long long calendarSeconds) {
    (void)calendarSeconds;
    return "this host has no clock";
  }
  virtual std::string MoveClock(long long seconds) {
    (void)seconds;
    return "this host has no clock";
  }
  virtual std::string Restart() { return "this host cannot restart"; }
  // One whole run played by the built-in player, steering for at most `seconds`.
  virtual std::string Autopilot(double seconds) {
    (void)seconds;
    return "this host has no autopilot";
  }
};

// Runs the script; returns 0 when every line ran and every expectation held,
// 1 when an expectation failed, 2 for a bad line (the message names the line).
int RunScript(std::istream& in, const std::string& scriptName, ScriptHost& host);
