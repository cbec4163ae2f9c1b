// The headless script driver: one command per line, run against the real game.
//
//   wait SECONDS | frames N | swipe left|right|up|down | doubletap | tap X Y
//   key escape|left|right|up|down|space|f3 | click NAME | dump | expect KEY OP VALUE
//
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
};

// Runs the script; returns 0 when every line ran and every expectation held,
// 1 when an expectation failed, 2 for a bad line (the message names the line).
int RunScript(std::istream& in, const std::string& scriptName, ScriptHost& host);
