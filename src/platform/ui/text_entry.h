// TextEntry: one line of text typed on the keyboard, for a name or a code. It
// reads the frame's typed text (SDL's text events, on the desktop and in the
// browser alike, through Input::textTyped: the keyboard layout and an input
// method have already made the characters), Backspace takes back one character
// and Return submits. Its owner calls Take once a frame while the player types,
// shows Shown() on a label, and ends it with Cancel (on the back key, which the
// owner takes so nothing else acts on it too).
#pragma once
#include <string>

namespace zv {

class TextEntry {
 public:
  enum class Result { Typing, Submitted };

  int maxCharacters = 24;  // characters, not bytes; typing past it is ignored

  void Start(const std::string& initial = "");
  bool active() const { return active_; }
  const std::string& text() const { return text_; }
  // True when the last Take changed the text.
  bool changed() const { return changed_; }
  // Takes this frame's keys; Submitted ends the entry.
  Result Take();
  void Cancel() { active_ = false; }
  // The text with a caret after it.
  std::string Shown() const { return text_ + "_"; }

 private:
  std::string text_;
  bool active_ = false;
  bool changed_ = false;
};

}  // namespace zv
