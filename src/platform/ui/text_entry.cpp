// One typed line (see text_entry.h).
#include "platform/ui/text_entry.h"

#include "platform/input/input.h"

namespace zv {

namespace {
bool Continues(unsigned char c) { return (c & 0xC0) == 0x80; }
int Characters(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += Continues(c) ? 0 : 1;
  return n;
}
}  // namespace

void TextEntry::Start(const std::string& initial) {
  text_ = initial;
  active_ = true;
  changed_ = false;
}

TextEntry::Result TextEntry::Take() {
  changed_ = false;
  if (!active_) return Result::Typing;
  // Characters one at a time, so the limit cuts between characters; control
  // characters (a pasted line break, a tab) are not part of a line.
  const std::string& typed = Input::textTyped();
  for (std::size_t i = 0; i < typed.size();) {
    std::size_t end = i + 1;
    while (end < typed.size() && Continues(static_cast<unsigned char>(typed[end]))) ++end;
    const unsigned char lead = static_cast<unsigned char>(typed[i]);
    if (lead >= 0x20 && lead != 0x7F && Characters(text_) < maxCharacters) {
      text_.append(typed, i, end - i);
      changed_ = true;
    }
    i = end;
  }
  if (Input::GetKeyDown(Key::Backspace) && !text_.empty()) {
    while (!text_.empty() && Continues(static_cast<unsigned char>(text_.back()))) text_.pop_back();
    if (!text_.empty()) text_.pop_back();
    changed_ = true;
  }
  if (Input::GetKeyDown(Key::Return)) {
    active_ = false;
    return Result::Submitted;
  }
  return Result::Typing;
}

}  // namespace zv
