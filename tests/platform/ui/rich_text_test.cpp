// Rich-text colour tags: what is coloured, and that nothing malformed is lost.
#include <gtest/gtest.h>

#include "platform/ui/text.h"

using namespace zv;

namespace {

// Feeds tagged strings to ParseRichText and compares the returned runs, in order, by text and
// colour. One test is a table over an opaque white base; the other tries each colour name over a
// half-transparent base. Nothing is drawn.
constexpr Color kBase{1, 1, 1, 1};
constexpr Color kRed = Color::Hex(0xFF0000);
// The name "green" means this darker shade; full green is "lime". Keeping both in the table shows
// the two names are not mixed up.
constexpr Color kGreen = Color::Hex(0x008000);
constexpr Color kLime = Color::Hex(0x00FF00);

struct Expected {
  const char* text;
  Color color;
};

TEST(RichText, ParsingTable) {
  struct Case {
    const char* input;
    std::vector<Expected> runs;
  };
  // Neighbouring pieces of one colour come back as a single run: "grey" g and "gray" h give "gh".
  // Empty input gives no runs at all, not one empty run.
  const Case cases[] = {
      {"plain text", {{"plain text", kBase}}},
      {"", {}},
      {"a<color=red>b</color>c", {{"a", kBase}, {"b", kRed}, {"c", kBase}}},
      {"<color=#00FF00>go</color>", {{"go", kLime}}},
      {"<color=\"green\">q</color>", {{"q", kGreen}}},
      {"<COLOR=Red>up</COLOR>", {{"up", kRed}}},
      // Nested: the inner colour wins inside, the outer comes back after it.
      {"<color=red>a<color=#00ff00>b</color>c</color>d", {{"a", kRed}, {"b", kLime}, {"c", kRed}, {"d", kBase}}},
      {"<color=#FF000080>half</color>", {{"half", Color::Hex(0xFF0000, 128.0f / 255.0f)}}},
      // Unknown, malformed, unclosed and stray tags stay visible.
      {"<b>bold</b>", {{"<b>bold</b>", kBase}}},
      {"<color=nosuch>x</color>", {{"<color=nosuch>x</color>", kBase}}},
      {"<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},
      {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase}}},
      {"<color=red>never closed", {{"<color=red>never closed", kBase}}},
      {"stray</color> end", {{"stray</color> end", kBase}}},
      {"a < b > c", {{"a < b > c", kBase}}},
      {"open <color=red", {{"open <color=red", kBase}}},
      {"<color=red>x</color></color>", {{"x", kRed}, {"</color>", kBase}}},
      {"<color=red><size=3>x</size></color>", {{"<size=3>x</size>", kRed}}},
      {"<color=grey>g</color><color=gray>h</color>", {{"gh", Color::Hex(0x808080)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::vector<RichRun> runs = ParseRichText(c.input, kBase);
    // Must stop here on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      EXPECT_EQ(runs[i].color, c.runs[i].color) << "run " << i;
    }
  }
}

TEST(RichText, EveryNamedColourIsKnownAndBaseAlphaCarries) {
  const char* names[] = {"red", "green", "blue", "yellow", "orange", "lime", "white", "black",
                         "cyan", "magenta", "grey", "gray", "purple", "brown"};
  // The tags name no alpha, so the 0.5 expected below can only come from this base.
  const Color base{0.2f, 0.3f, 0.4f, 0.5f};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::string text = std::string("<color=") + name + ">x</color>";
    std::vector<RichRun> runs = ParseRichText(text, base);
    ASSERT_EQ(runs.size(), 1u);
    // An unknown name would also give one run, but with the whole tag left in its text, so this
    // check is the one that proves the name is known.
    EXPECT_EQ(runs[0].text, "x");
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);  // a fading label fades its coloured words too
  }
}

}  // namespace
