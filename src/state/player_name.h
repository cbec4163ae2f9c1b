// The player's display name as the score service takes it: 1 to 24 characters
// of well-formed UTF-8 with no control characters. The game keeps its own check
// (the service checks again on its side) and trims the spaces a player leaves at
// either end. An empty name means "no name": it is kept empty, never replaced by
// a placeholder text.
#pragma once
#include <string>
#include <string_view>

namespace player_name {

inline constexpr int kMaxCharacters = 24;

// The typed text without spaces at either end.
std::string Tidy(std::string_view typed);
// True when `name` is 1-24 characters of well-formed UTF-8 (no overlong forms,
// surrogates or code points past U+10FFFF) with no C0, DEL or C1 control character.
bool IsValid(std::string_view name);

}  // namespace player_name
