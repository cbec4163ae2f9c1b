// Shaped text: the eleven language names with their fonts, Arabic with digits in
// the right visual order, wrapping, colours, effects, a missing font, stacked
// accents kept whole, and the largest size that fits a box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/ui/text.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace zv;

namespace {

// Set ZV_TEXT_PNG_DIR to look at what the tests rendered.
void Save(const TextImage& img, const std::string& name) {
  const char* dir = std::getenv("ZV_TEXT_PNG_DIR");
  if (!dir || img.width == 0) return;
  std::string path = std::string(dir) + "/" + name + ".png";
  // Over a mid blue so white and dark text both show.
  std::vector<uint8_t> rgb(static_cast<size_t>(img.width) * img.height * 3);
  const int background[3] = {70, 100, 150};
  for (size_t p = 0; p < rgb.size() / 3; ++p)
    for (int k = 0; k < 3; ++k)
      rgb[p * 3 + k] = static_cast<uint8_t>((img.rgba[p * 4 + k] * img.rgba[p * 4 + 3] +
                                             background[k] * (255 - img.rgba[p * 4 + 3])) / 255);
  stbi_write_png(path.c_str(), img.width, img.height, 3, rgb.data(), img.width * 3);
}

TextStyle Style(const char* font, int size = 32) {
  TextStyle s;
  s.font = font;
  s.pixelSize = size;
  return s;
}

const uint8_t* Px(const TextImage& img, int x, int y) { return &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4]; }

// Inked pixels (alpha above half) whose colour passes a test: count and mean x.
struct Ink {
  int count = 0;
  double meanX = 0;
  int minX = 1 << 30, maxX = -1;
  int minY = 1 << 30, maxY = -1;
};
template <class Pred>
Ink FindInk(const TextImage& img, Pred pred) {
  Ink ink;
  double sum = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = Px(img, x, y);
      if (p[3] < 128 || !pred(p)) continue;
      ++ink.count;
      sum += x;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
    }
  if (ink.count) ink.meanX = sum / ink.count;
  return ink;
}
Ink AllInk(const TextImage& img) {
  return FindInk(img, [](const uint8_t*) { return true; });
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { SetLogQuiet(true); }
  TextRenderer& text() { return TextRenderer::Get(); }
};

TEST_F(TextTest, ElevenLanguageNamesRenderWithTheirOwnFonts) {
  struct Case {
    const char* name;
    const char* font;
    const char* expectedFace;
  };
  const Case cases[] = {
      {"English", "sans", "Noto Sans"},        {"Русский", "sans", "Noto Sans"},
      {"Français", "sans", "Noto Sans"},       {"Deutsche", "sans", "Noto Sans"},
      {"Español", "sans", "Noto Sans"},        {"Português", "sans", "Noto Sans"},
      {"عربى", "arabic", "Noto Sans Arabic"},  {"日本語", "cjk-jp", "Noto Sans CJK JP"},
      {"한국어", "cjk-kr", "Noto Sans CJK KR"}, {"中文", "cjk-sc", "Noto Sans CJK SC"},
      {"Tiếng Việt", "sans", "Noto Sans"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextStyle style = Style(c.font);
    TextImage img;
    ASSERT_TRUE(text().Render(c.name, style, img));
    Save(img, "lang" + std::to_string(index++));
    EXPECT_GT(img.width, 20);
    EXPECT_GE(img.height, 32);
    ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * img.height * 4);
    EXPECT_GT(AllInk(img).count, 40);
    EXPECT_TRUE(text().CoversAllGlyphs(c.name, style));
    EXPECT_EQ(text().FontsFor(c.name, style), std::vector<std::string>{c.expectedFace});
  }
}

TEST_F(TextTest, ScriptsInsideOtherFontsSwitchFontInsteadOfShowingBoxes) {
  struct Case {
    const char* text;
    const char* font;
    std::vector<std::string> faces;
  };
  const Case cases[] = {
      // Noto Sans has no CJK: the run switches to the CJK face.
      {"Score 日本 7", "sans", {"Noto Sans", "Noto Sans CJK JP"}},
      // The Arabic font has its own digits but no Latin letters.
      {"عربى 123 OK", "arabic", {"Noto Sans Arabic", "Noto Sans"}},
      {"中文 ABC 99", "cjk-sc", {"Noto Sans CJK SC"}},
      {"한국어 x2", "cjk-kr", {"Noto Sans CJK KR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextStyle style = Style(c.font);
    EXPECT_TRUE(text().CoversAllGlyphs(c.text, style));
    EXPECT_EQ(text().FontsFor(c.text, style), c.faces);
    TextImage img;
    EXPECT_TRUE(text().Render(c.text, style, img));
    EXPECT_GT(AllInk(img).count, 40);
  }
  // A character no installed font has is reported.
  EXPECT_FALSE(text().CoversAllGlyphs("\xF3\xA0\x80\x80 private use", Style("sans")));
}

bool IsWhite(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool IsRed(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
bool IsGreen(const uint8_t* p) { return p[1] > 200 && p[0] < 60 && p[2] < 60; }
bool IsBlue(const uint8_t* p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; }

TEST_F(TextTest, ArabicRunsRightToLeftWithDigitsLeftToRight) {
  TextStyle style = Style("arabic", 40);
  // Each digit coloured: the visual order must be 1, 2, 3 from the left, and the
  // Arabic word (logically first) to their right, its first letter rightmost.
  TextImage img;
  ASSERT_TRUE(text().Render("<color=#FFFF00>ع</color>ربى <color=red>1</color><color=lime>2</color><color=blue>3</color>",
                            style, img));
  Save(img, "arabic_digits_coloured");
  Ink one = FindInk(img, IsRed), two = FindInk(img, IsGreen), three = FindInk(img, IsBlue);
  Ink first = FindInk(img, [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] < 60; });
  Ink word = FindInk(img, IsWhite);
  ASSERT_GT(one.count, 10);
  ASSERT_GT(two.count, 10);
  ASSERT_GT(three.count, 10);
  ASSERT_GT(first.count, 10);
  ASSERT_GT(word.count, 10);
  EXPECT_LT(one.meanX, two.meanX);
  EXPECT_LT(two.meanX, three.meanX);
  EXPECT_LT(three.maxX, word.minX);
  EXPECT_GT(first.meanX, word.meanX);
  EXPECT_GE(first.maxX, img.width - 4);

  // Without colours (one shaped run per direction), the digits at the left look
  // exactly like "123" drawn on its own, not like "321".
  TextImage mixed, digits, reversed;
  ASSERT_TRUE(text().Render("عربى 123", style, mixed));
  ASSERT_TRUE(text().Render("123", style, digits));
  ASSERT_TRUE(text().Render("321", style, reversed));
  Save(mixed, "arabic_digits");
  ASSERT_EQ(mixed.height, digits.height);
  auto difference = [&](const TextImage& ref) {
    long diff = 0;
    for (int y = 0; y < ref.height; ++y)
      for (int x = 0; x < ref.width && x < mixed.width; ++x) diff += std::abs(Px(mixed, x, y)[3] - Px(ref, x, y)[3]);
    return diff;
  };
  EXPECT_LT(difference(digits) * 4, difference(reversed));
  EXPECT_GT(mixed.width, digits.width * 2);
}

// A typed code with its cursor among Arabic words: the code reads left to right
// with the cursor after its last character, the caption stays at the right.
TEST_F(TextTest, AnIsolatedCodeKeepsItsCursorAfterItInArabic) {
  TextStyle style = Style("arabic", 40);
  const std::string caption = "رمز الصديق:";
  struct Case {
    const char* code;  // coloured: the code red, its last character blue, the cursor green
  };
  const Case cases[] = {{"<color=red>ZZ</color><color=blue>9</color>"}, {"<color=red>A1</color><color=blue>B</color>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TextImage img;
    ASSERT_TRUE(text().Render(caption + " " + LeftToRightIsolate(std::string(c.code) + "<color=lime>_</color>"), style, img));
    Ink code = FindInk(img, IsRed), last = FindInk(img, IsBlue), cursor = FindInk(img, IsGreen), words = FindInk(img, IsWhite);
    ASSERT_GT(code.count, 10);
    ASSERT_GT(last.count, 10);
    ASSERT_GT(cursor.count, 10);
    ASSERT_GT(words.count, 10);
    EXPECT_LT(code.maxX, last.minX + 1) << "the code reads left to right";
    EXPECT_LT(last.maxX, cursor.minX + 1) << "the cursor follows the code";
    EXPECT_LT(cursor.maxX, words.minX) << "the caption stays at the right";
  }
}

TEST_F(TextTest, LinesWrappingAndAlignment) {
  TextStyle style = Style("sans", 24);
  TextImage one, two, wrapped;
  ASSERT_TRUE(text().Render("Hello", style, one));
  ASSERT_TRUE(text().Render("Hello\nWorld", style, two));
  EXPECT_GE(two.height, one.height * 2 - 2);

  style.lineSpacing = 1.5f;
  TextImage spaced;
  ASSERT_TRUE(text().Render("Hello\nWorld", style, spaced));
  EXPECT_GT(spaced.height, two.height + one.height / 3);
  style.lineSpacing = 1.0f;

  // Wrapping keeps every line within the width and breaks only at spaces.
  TextImage flat;
  ASSERT_TRUE(text().Render("the quick brown fox jumps over the lazy dog", style, flat));
  style.wrapWidth = 150;
  ASSERT_TRUE(text().Render("the quick brown fox jumps over the lazy dog", style, wrapped));
  EXPECT_LE(wrapped.width, 150);
  EXPECT_GE(wrapped.height, one.height * 3);
  EXPECT_GT(AllInk(wrapped).count, AllInk(flat).count * 9 / 10);

  // CJK wraps between characters.
  TextStyle cjk = Style("cjk-jp", 24);
  cjk.wrapWidth = 80;
  TextImage jp;
  ASSERT_TRUE(text().Render("日本語日本語日本語", cjk, jp));
  EXPECT_LE(jp.width, 80);
  EXPECT_GE(jp.height, 24 * 3);

  // A short line sits left, centred or right within the wrap width.
  struct Case {
    TextAlign align;
    double expectedCentre;  // fraction of the width
  };
  for (Case c : {Case{TextAlign::Left, 0.1}, Case{TextAlign::Center, 0.5}, Case{TextAlign::Right, 0.9}}) {
    TextStyle s = Style("sans", 24);
    s.wrapWidth = 300;
    s.align = c.align;
    TextImage img;
    ASSERT_TRUE(text().Render("a long line that wraps\nHi", s, img));
    ASSERT_EQ(img.width, 300);
    // The last line ("Hi") only.
    Ink hi;
    double sum = 0;
    for (int y = img.height * 2 / 3; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (Px(img, x, y)[3] > 128) {
          ++hi.count;
          sum += x;
        }
    ASSERT_GT(hi.count, 5);
    EXPECT_NEAR(sum / hi.count / img.width, c.expectedCentre, 0.1);
  }
}

TEST_F(TextTest, ColourGradientAndOutline) {
  TextStyle style = Style("sans", 40);
  style.color = Color::Hex(0x14213D);
  TextImage plain;
  ASSERT_TRUE(text().Render("Go <color=orange>now</color>", style, plain));
  EXPECT_GT(FindInk(plain, [](const uint8_t* p) { return p[0] > 200 && p[1] > 120 && p[1] < 200 && p[2] < 40; }).count, 20);
  EXPECT_GT(FindInk(plain, [](const uint8_t* p) { return p[0] < 40 && p[2] < 80; }).count, 20);

  // Vertical gradient: red at the top of the glyphs, blue at the bottom.
  TextStyle g = Style("sans", 48);
  g.gradient = true;
  g.gradientTop = Color::Hex(0xFF0000);
  g.gradientBottom = Color::Hex(0x0000FF);
  TextImage grad;
  ASSERT_TRUE(text().Render("HIH", g, grad));
  Save(grad, "gradient");
  double topRed = 0, bottomRed = 0;
  int topCount = 0, bottomCount = 0;
  for (int y = 0; y < grad.height; ++y)
    for (int x = 0; x < grad.width; ++x) {
      const uint8_t* p = Px(grad, x, y);
      if (p[3] < 200) continue;
      if (y < grad.height / 2) {
        topRed += p[0] - p[2];
        ++topCount;
      } else {
        bottomRed += p[0] - p[2];
        ++bottomCount;
      }
    }
  ASSERT_GT(topCount, 10);
  ASSERT_GT(bottomCount, 10);
  EXPECT_GT(topRed / topCount, bottomRed / bottomCount + 40);

  // Outline: a dark rim around white text, and the image grows by it on each side.
  TextStyle o = Style("sans", 40);
  o.outlinePixels = 2;
  o.outlineColor = Color::Hex(0x14213D);
  TextImage bare, outlined;
  ASSERT_TRUE(text().Render("0001234", Style("sans", 40), bare));
  ASSERT_TRUE(text().Render("0001234", o, outlined));
  Save(outlined, "outline");
  EXPECT_EQ(outlined.width, bare.width + 4);
  EXPECT_EQ(outlined.height, bare.height + 4);
  EXPECT_GT(FindInk(outlined, IsWhite).count, AllInk(bare).count / 2);
  EXPECT_GT(FindInk(outlined, [](const uint8_t* p) { return p[0] < 60 && p[1] < 60; }).count, AllInk(bare).count / 2);
}

TEST_F(TextTest, MissingFamilyDegradesWithOneWarning) {
  SetLogQuiet(false);
  testing::internal::CaptureStderr();
  TextImage img;
  ASSERT_TRUE(text().Render("Fallback 123", Style("No Such Family Anywhere"), img));
  ASSERT_TRUE(text().Render("Again", Style("No Such Family Anywhere", 20), img));
  std::string err = testing::internal::GetCapturedStderr();
  SetLogQuiet(true);
  EXPECT_GT(AllInk(img).count, 20);
  size_t first = err.find("No Such Family Anywhere");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("No Such Family Anywhere", first + 1), std::string::npos) << "warned more than once:\n" << err;
  EXPECT_NE(err.find("warning"), std::string::npos);
}

TEST_F(TextTest, EdgeInputsNeverFail) {
  struct Case {
    const char* what;
    std::string text;
    bool inked;
  };
  const Case cases[] = {
      {"empty", "", false},
      {"only a line break", "\n", false},
      {"spaces", "   ", false},
      {"broken UTF-8 shows a replacement", std::string("ab\xC3(cd\xFF"), true},
      {"tags only", "<color=red></color>", false},
      {"control characters", std::string("a\tb\rc\x01"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextImage img;
    EXPECT_TRUE(text().Render(c.text, Style("sans", 20), img));
    EXPECT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * img.height * 4);
    EXPECT_EQ(AllInk(img).count > 0, c.inked);
  }
}

}  // namespace

namespace {
// Total coverage of an image (sum of alpha).
long Coverage(const TextImage& img) {
  long sum = 0;
  for (size_t p = 0; p < img.rgba.size() / 4; ++p) sum += img.rgba[p * 4 + 3];
  return sum;
}
}  // namespace

// Stacked Vietnamese accents rise above the font's ascent at some sizes: a line
// alone in its image keeps all its ink, the same as a line between two others.
TEST_F(TextTest, StackedAccentsAndMarksBelowKeepAllTheirInk) {
  const char* texts[] = {"ỄỘẪỖ", "BẮT ĐẦU", "NHIỆM VỤ", "Ễgy"};
  for (const char* t : texts)
    for (bool bold : {true, false})
      for (int size = 8; size <= 64; size += 1) {
        SCOPED_TRACE(std::string(t) + " at " + std::to_string(size) + (bold ? " bold" : ""));
        TextStyle s = Style("sans", size);
        s.bold = bold;
        TextImage alone, below, dot;
        ASSERT_TRUE(text().Render(t, s, alone));
        ASSERT_TRUE(text().Render(std::string(".\n") + t + "\n.", s, below));
        ASSERT_TRUE(text().Render(".", s, dot));
        EXPECT_EQ(Coverage(alone), Coverage(below) - 2 * Coverage(dot));
        // And the measured size is the drawn one.
        TextExtents e;
        ASSERT_TRUE(text().Measure(t, s, e));
        EXPECT_EQ(e.width, alone.width);
        EXPECT_EQ(e.height, alone.height);
      }
}

// The fitted size is the largest whose width and ink height fit, and never below the floor.
TEST_F(TextTest, FitPixelSizeFindsTheLargestSizeThatFits) {
  struct Case {
    const char* text;
    const char* font;
    int wrap;
    int boxW, boxH;
  };
  const Case cases[] = {
      {"HERAUSFORDERUNG", "sans", 0, 180, 60},
      {"Нажмите, чтобы играть", "sans", 0, 280, 70},
      {"ПОЛИТИКА КОНФИДЕНЦИАЛЬНОСТИ", "sans", 0, 360, 56},
      {"صندوق هدايا غامض يحتوي على جوائز عشوائية", "arabic", 236, 236, 52},
      {"いつでもヘッドスタートを使えます。", "cjk-jp", 200, 200, 40},
      {"short", "sans", 0, 400, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextStyle s = Style(c.font, 32);
    s.bold = true;
    s.wrapWidth = c.wrap;
    const int size = text().FitPixelSize(c.text, s, c.boxW, c.boxH, 6);
    ASSERT_GE(size, 6);
    ASSERT_LE(size, 32);
    TextExtents e;
    s.pixelSize = size;
    ASSERT_TRUE(text().Measure(c.text, s, e));
    EXPECT_LE(e.width, c.boxW);
    EXPECT_LE(e.inkHeight(), c.boxH);
    EXPECT_LE(e.inkHeight(), e.height);
    if (size < 32) {
      s.pixelSize = size + 1;
      ASSERT_TRUE(text().Measure(c.text, s, e));
      EXPECT_TRUE(e.width > c.boxW || e.inkHeight() > c.boxH) << "one size larger would still fit";
    }
  }
  TextStyle s = Style("sans", 32);
  EXPECT_EQ(text().FitPixelSize("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", s, 40, 40, 10), 10) << "the floor holds";
  EXPECT_EQ(text().FitPixelSize("", s, 40, 40, 10), 32);
}

// A no-break space (French "toi ?") keeps its neighbours on one line; a plain space does not.
// Japanese lines break between words: a wrap width that would end the line
// inside a word ("しよ / う！", "コ / イン", "予 / 約") moves the whole word, and
// its closing mark, to the next line.
TEST_F(TextTest, JapaneseLinesBreakBetweenWords) {
  struct Case {
    const char* before;
    const char* word;
    const char* after;
  };
  const Case cases[] = {
      {"スコアをフレンドと", "シェアしよう！", ""},
      {"点！Zorvaneで", "勝負しよう！", ""},
      {"最初のランで5000", "コイン", "をゲット"},
      {"リマインダーを", "予約", "できないため、オフのままになります。"},
  };
  TextStyle style = Style("cjk-jp", 32);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + c.word);
    TextExtents before, twoMore, alone;
    ASSERT_TRUE(text().Measure(c.before, style, before));
    ASSERT_TRUE(text().Measure(std::string(c.word), style, alone));
    // Room for the start and the word's first characters only (two, or one of a two-character word).
    const std::string word = c.word;
    auto charLength = [&](size_t at) { return static_cast<unsigned char>(word[at]) >= 0xE0 ? size_t{3} : size_t{1}; };
    size_t characters = 0;
    for (size_t at = 0; at < word.size(); at += charLength(at)) ++characters;
    size_t cut = 0;
    for (size_t n = 0; n < std::min<size_t>(2, characters - 1); ++n) cut += charLength(cut);
    ASSERT_TRUE(text().Measure(std::string(c.before) + word.substr(0, cut), style, twoMore));
    TextStyle wrapped = style;
    wrapped.wrapWidth = twoMore.width;
    TextImage img;
    ASSERT_TRUE(text().Render(std::string(c.before) + "<color=red>" + c.word + "</color>" + c.after, wrapped, img));
    Save(img, "japanese_word_break");
    const Ink red = FindInk(img, IsRed);
    ASSERT_GT(red.count, 10);
    EXPECT_LE(red.maxY - red.minY, alone.height) << "the word is split across lines";
  }
}

TEST_F(TextTest, LinesNeverBreakAtANoBreakSpace) {
  TextStyle s = Style("sans", 24);
  TextExtents word;
  ASSERT_TRUE(text().Measure("toi", s, word));
  s.wrapWidth = word.width;
  TextExtents plain, noBreak;
  ASSERT_TRUE(text().Measure("et toi ?", s, plain));
  ASSERT_TRUE(text().Measure("et toi\u00a0?", s, noBreak));
  EXPECT_EQ(plain.lines, 3);
  EXPECT_EQ(noBreak.lines, 2);
}
