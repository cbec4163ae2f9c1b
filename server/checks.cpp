// Input checks for the fields players send; each is a whole-string test.
#include "checks.h"

#include <cstdint>
#include <cstring>

#include "secrets.h"

namespace scores {

// Tests player fields without keeping any state. IsDisplayName takes the sequence length from the
// lead byte, folds in six bits per continuation byte, then judges the finished code point and
// counts it. The limit is therefore on code points, not bytes: 24 four-byte characters pass at 96
// bytes.
bool IsDisplayName(std::string_view name) {
  int characters = 0;
  std::size_t i = 0;
  while (i < name.size()) {
    auto lead = static_cast<std::uint8_t>(name[i]);
    std::uint32_t cp = 0;
    std::size_t extra = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      cp = lead & 0x1F;
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      cp = lead & 0x0F;
      extra = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      cp = lead & 0x07;
      extra = 3;
    } else {
      return false;  // a continuation byte first, an overlong two-byte lead, or past U+10FFFF
    }
    if (i + extra >= name.size() && extra > 0) return false;  // cut off at the end
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<std::uint8_t>(name[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = cp << 6 | (next & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 has a valid shape but decodes to 0,
    // which fits in one byte.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;  // overlong
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;                                                     // surrogate
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;                                          // control
    i += extra + 1;
    if (++characters > kNameMaxCharacters) return false;
  }
  return true;
}

bool IsCountry(std::string_view country) {
  return country.empty() ||
         (country.size() == 2 && country[0] >= 'A' && country[0] <= 'Z' && country[1] >= 'A' && country[1] <= 'Z');
}

// IsCountry accepts "", so an empty board has to be ruled out first.
bool IsBoard(std::string_view board) { return board == "world" || (!board.empty() && IsCountry(board)); }

bool IsFriendCode(std::string_view code) {
  if (code.size() != kFriendCodeLength) return false;
  // strchr also finds the alphabet's terminating zero, so a zero byte would pass without its own
  // test.
  for (char c : code)
    if (c == '\0' || !std::strchr(kFriendCodeAlphabet, c)) return false;
  return true;
}

}  // namespace scores
