// The text encodings of the saved profile (see profile_codec.h).
#include "state/profile_codec.h"

#include "platform/core/math.h"
#include "state/modules.h"

namespace profile_codec {

std::string IntText(int value) { return std::to_string(value); }

std::string RoundedIntText(float value) { return IntText(zv::mathf::RoundToInt(value)); }

std::string MilliText(float value) { return IntText(zv::mathf::RoundToInt(value * 1000.0f)); }

// "-1500" loses its sign, parses as 1500 and gives -1.5.
float ParseMilliText(const std::string& text) {
  if (!text.empty() && text[0] == '-') {
    std::string digits;
    for (char c : text)
      if (c != '-') digits.push_back(c);
    return -(static_cast<float>(Modules::IntParseFast(digits)) / 1000.0f);
  }
  return static_cast<float>(Modules::IntParseFast(text)) / 1000.0f;
}

// Pieces must not contain ";", since SplitList would cut them apart. An empty list gives "", which
// splits back into one empty piece.
std::string JoinList(const std::vector<std::string>& pieces) {
  std::string out;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += ';';
    out += pieces[i];
  }
  return out;
}

std::vector<std::string> SplitList(const std::string& text) {
  // Starting with one piece keeps the text after the last ";" even when empty: "a;;b" gives "a",
  // "", "b".
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == ';') pieces.emplace_back();
    else pieces.back().push_back(c);
  }
  return pieces;
}

}  // namespace profile_codec
