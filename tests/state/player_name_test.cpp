// The player's display name as the game checks it before keeping it and sending
// it: the score service's rules (1-24 characters of well-formed UTF-8, no control
// characters), with the spaces a player leaves at either end trimmed.
#include <gtest/gtest.h>

#include <string>

#include "state/player_name.h"

namespace {

TEST(PlayerName, TakesWhatTheScoreServiceTakes) {
  struct Case {
    const char* what;
    std::string name;
    bool valid;
  } cases[] = {
      {"a plain name", "Ana", true},
      {"one character", "A", true},
      {"empty", "", false},
      {"24 characters", std::string(24, 'x'), true},
      {"25 characters", std::string(25, 'x'), false},
      {"24 characters of three bytes each", [] { std::string s; for (int i = 0; i < 24; ++i) s += "走"; return s; }(), true},
      {"25 of them", [] { std::string s; for (int i = 0; i < 25; ++i) s += "走"; return s; }(), false},
      {"Cyrillic, Arabic, an emoji", "Ева عمر 🏃", true},
      {"a tab", "Ana\tBo", false},
      {"a line break", "Ana\nBo", false},
      {"DEL", "Ana\x7f", false},
      {"a C1 control (U+0085)", "Ana\xC2\x85", false},
      {"a lone continuation byte", "\x80" "Ana", false},
      {"an overlong slash", "\xC0\xAF", false},
      {"an overlong three-byte form", "\xE0\x80\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"cut off at the end", "Ana\xE2\x82", false},
      {"spaces inside", "Ana Bo", true},
  };
  for (const Case& c : cases) EXPECT_EQ(player_name::IsValid(c.name), c.valid) << c.what;
}

TEST(PlayerName, TidyTrimsOnlyTheEnds) {
  EXPECT_EQ(player_name::Tidy("  Ana Bo  "), "Ana Bo");
  EXPECT_EQ(player_name::Tidy("\tAna\n"), "Ana");
  EXPECT_EQ(player_name::Tidy("   "), "");
}

}  // namespace
