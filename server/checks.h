// What the service accepts as a display name, a country, a board and a friend code.
#pragma once

#include <string_view>

namespace scores {

inline constexpr int kNameMaxCharacters = 24;
inline constexpr int kCharacterMax = 63;

// 0-24 Unicode characters ("" for a player without a name) of well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF) and no control characters (C0, DEL, C1).
bool IsDisplayName(std::string_view name);
// Two upper-case ASCII letters, or "" for a player whose country is unknown.
bool IsCountry(std::string_view country);
// "world" or a two-letter country code.
bool IsBoard(std::string_view board);
bool IsFriendCode(std::string_view code);

}  // namespace scores
