// The player's display name (see player_name.h).
#include "state/player_name.h"

#include <cstdint>

namespace player_name {

namespace {
// Decodes one character at `i`; false when the bytes there are not well-formed UTF-8.
bool Next(std::string_view s, std::size_t& i, std::uint32_t& cp) {
  const auto lead = static_cast<std::uint8_t>(s[i]);
  std::size_t more = 0;
  // 0xC0 and 0xC1 could only start overlong forms and 0xF5 upwards would pass U+10FFFF, so neither
  // is accepted as a lead byte.
  if (lead < 0x80) {
    cp = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    cp = lead & 0x1Fu;
    more = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    cp = lead & 0x0Fu;
    more = 2;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    cp = lead & 0x07u;
    more = 3;
  } else {
    return false;
  }
  if (more > 0 && i + more >= s.size()) return false;  // cut off at the end
  for (std::size_t k = 1; k <= more; ++k) {
    const auto b = static_cast<std::uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    // 0xC3 0xA9 starts with cp 3, and 3 << 6 | 0x29 gives 0xE9.
    cp = cp << 6 | (b & 0x3Fu);
  }
  // Two-byte overlong forms need no test here, since the lead byte has ruled them out.
  if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
  if (cp >= 0xD800 && cp <= 0xDFFF) return false;
  // The position moves only when the whole character was accepted.
  i += more + 1;
  return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

std::string Tidy(std::string_view typed) {
  // A text of nothing but spaces ends with a equal to b and gives an empty name.
  std::size_t a = 0, b = typed.size();
  while (a < b && IsSpace(typed[a])) ++a;
  while (b > a && IsSpace(typed[b - 1])) --b;
  return std::string(typed.substr(a, b - a));
}

bool IsValid(std::string_view name) {
  int n = 0;
  for (std::size_t i = 0; i < name.size();) {
    std::uint32_t cp = 0;
    if (!Next(name, i, cp)) return false;
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
    // Counts characters, not bytes.
    if (++n > kMaxCharacters) return false;
  }
  return n >= 1;
}

}  // namespace player_name
