// The text encodings of the saved profile: int text, rounded int text, milli text,
// code lists and ";"-joined triples and dates. Shared by the profile load and save.
#pragma once
#include <string>
#include <vector>

namespace profile_codec {

// Decimal, "-" only when negative, no leading zeros.
std::string IntText(int value);
// Nearest whole number, halves to even.
std::string RoundedIntText(float value);
// value × 1000, rounded the same way (0.25 -> "250", -1.5 -> "-1500").
std::string MilliText(float value);
// The reverse of MilliText: a leading "-" negates (every "-" is removed first).
float ParseMilliText(const std::string& text);
// Joined with ";" between the pieces, no trailing separator.
std::string JoinList(const std::vector<std::string>& pieces);
// Split at every ";", empty pieces kept ("" gives one empty piece).
std::vector<std::string> SplitList(const std::string& text);

}  // namespace profile_codec
