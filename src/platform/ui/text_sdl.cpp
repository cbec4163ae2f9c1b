// The text renderer: rich text -> characters -> paragraphs -> bidi levels
// (FriBiDi) -> lines (wrapping) -> runs of one level, font, script and colour
// -> each run shaped by HarfBuzz inside SDL2_ttf with its own direction and
// script -> runs placed in visual order on one baseline -> RGBA image with the
// gradient and outline applied. Works headless: only TTF_Init, no SDL video.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/text.h"
#include "platform/ui/text_fonts_sdl.h"

namespace zv {

namespace {

using text::Font;
using text::FontLibrary;

// ---- characters ------------------------------------------------------------

enum class Script : uint8_t { Common, Inherited, Latin, Cyrillic, Greek, Arabic, Hebrew, Han, Hiragana, Katakana, Hangul, Thai, Other };

const char* ScriptTag(Script s) {
  switch (s) {
    case Script::Latin: return "Latn";
    case Script::Cyrillic: return "Cyrl";
    case Script::Greek: return "Grek";
    case Script::Arabic: return "Arab";
    case Script::Hebrew: return "Hebr";
    case Script::Han: return "Hani";
    case Script::Hiragana: return "Hira";
    case Script::Katakana: return "Kana";
    case Script::Hangul: return "Hang";
    case Script::Thai: return "Thai";
    case Script::Other: return "Zzzz";
    case Script::Common:
    case Script::Inherited: break;
  }
  return "Zyyy";
}

bool In(uint32_t c, uint32_t lo, uint32_t hi) { return c >= lo && c <= hi; }

// The writing system of a character, coarse but enough to pick fonts and tell
// HarfBuzz how to shape. Digits, spaces and punctuation are Common and join the
// run around them; combining marks stay with their base.
Script ScriptOf(uint32_t c) {
  if (c < 0x80) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? Script::Latin : Script::Common;
  if (In(c, 0x0300, 0x036F) || In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) || In(c, 0x20D0, 0x20FF) ||
      In(c, 0xFE00, 0xFE0F) || In(c, 0xFE20, 0xFE2F) || c == 0x200C || c == 0x200D)
    return Script::Inherited;
  if (c == 0xAA || c == 0xBA || (In(c, 0xC0, 0x24F) && c != 0xD7 && c != 0xF7) || In(c, 0x1E00, 0x1EFF) ||
      In(c, 0x2C60, 0x2C7F) || In(c, 0xA720, 0xA7FF))
    return Script::Latin;
  if (c < 0x370) return Script::Common;
  if (In(c, 0x0370, 0x03FF) || In(c, 0x1F00, 0x1FFF)) return Script::Greek;
  if (In(c, 0x0400, 0x052F) || In(c, 0x2DE0, 0x2DFF) || In(c, 0xA640, 0xA69F)) return Script::Cyrillic;
  if (In(c, 0x0590, 0x05FF) || In(c, 0xFB1D, 0xFB4F)) return Script::Hebrew;
  if (c == 0x060C || c == 0x061B || c == 0x061F || c == 0x0640) return Script::Common;
  if (In(c, 0x0600, 0x06FF) || In(c, 0x0750, 0x077F) || In(c, 0x08A0, 0x08FF) || In(c, 0xFB50, 0xFDFF) ||
      In(c, 0xFE70, 0xFEFF))
    return c == 0xFEFF ? Script::Common : Script::Arabic;
  if (In(c, 0x0E00, 0x0E7F)) return Script::Thai;
  if (In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xA960, 0xA97F) || In(c, 0xAC00, 0xD7FF))
    return Script::Hangul;
  if (In(c, 0x3040, 0x309F)) return Script::Hiragana;
  if (In(c, 0x30A0, 0x30FB) || In(c, 0x30FD, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0xFF66, 0xFF9F))
    return Script::Katakana;
  if (In(c, 0x2E80, 0x2FDF) || c == 0x3005 || c == 0x3007 || In(c, 0x3021, 0x3029) || In(c, 0x3400, 0x4DBF) ||
      In(c, 0x4E00, 0x9FFF) || In(c, 0xF900, 0xFAFF) || In(c, 0x20000, 0x3FFFF))
    return Script::Han;
  if (In(c, 0x2000, 0x2BFF) || In(c, 0x3000, 0x303F) || In(c, 0xFF00, 0xFFEF) || c == 0x30FC) return Script::Common;
  return Script::Other;
}

bool IsSpace(uint32_t c) { return c == ' ' || c == 0x3000 || c == 0xA0 || c == 0x202F || In(c, 0x2000, 0x200A); }
// Spaces a line may break at: not the no-break ones (French "toi\u00A0?").
bool IsBreakSpace(uint32_t c) { return IsSpace(c) && c != 0xA0 && c != 0x202F && c != 0x2007; }

// Characters that take no room and need no glyph.
bool IsInvisible(uint32_t c) {
  return c < 0x20 || c == 0x7F || In(c, 0x200B, 0x200F) || In(c, 0x2028, 0x202E) || In(c, 0x2060, 0x206F) ||
         c == 0xFEFF;
}

// A line may break before or after these even without a space.
bool BreaksAnywhere(uint32_t c) {
  Script s = ScriptOf(c);
  return s == Script::Han || s == Script::Hiragana || s == Script::Katakana;
}
bool NoBreakBefore(uint32_t c) {
  return c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF0E || c == 0xFF01 || c == 0xFF1F || c == ',' ||
         c == '.' || c == '!' || c == '?' || c == 0x30FC || c == 0x300D || c == 0x300F || c == 0xFF09;
}
bool CanBreakBetween(uint32_t before, uint32_t after) {
  return (BreaksAnywhere(before) || BreaksAnywhere(after)) && !NoBreakBefore(after);
}
// Among the breaks of Japanese (and Chinese) text, the ones between words: after
// a space or punctuation, before an opening bracket, after kana particles before
// a kanji or katakana word, and where the text enters or leaves CJK script
// ("5000|コイン"). A break inside a word ("予|約", "コ|イン", "しよ|う！", a
// kanji and its kana ending) is taken only when the line has no better one.
bool BreaksBetweenWords(uint32_t before, uint32_t after) {
  if (IsBreakSpace(before)) return true;
  auto kind = [](uint32_t c) { return c == 0x30FC ? Script::Katakana : ScriptOf(c); };
  const Script b = kind(before), a = kind(after);
  const bool cjkBefore = BreaksAnywhere(before) || before == 0x30FC, cjkAfter = BreaksAnywhere(after) || after == 0x30FC;
  if (cjkBefore != cjkAfter) return true;
  if (!cjkBefore) return false;
  if (b == Script::Hiragana) return a != Script::Hiragana;
  return b == Script::Han && a == Script::Katakana;
}
bool OpensOrCloses(uint32_t c) { return In(c, 0x3001, 0x3003) || In(c, 0x3008, 0x3011) || In(c, 0xFF01, 0xFF0F) || In(c, 0xFF1A, 0xFF1F); }

void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);  // a bad byte becomes a visible replacement, not a cut
      ++i;
      continue;
    }
    out.push_back(cp > 0x10FFFF ? 0xFFFD : cp);
    i += 1 + extra;
  }
}

void EncodeUtf8(const uint32_t* cps, int n, std::string& out) {
  out.clear();
  for (int i = 0; i < n; ++i) {
    uint32_t c = cps[i];
    if (c == '\t') c = ' ';
    if (IsInvisible(c) && c != 0x200C && c != 0x200D) continue;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

// ---- the renderer's working state --------------------------------------------

// A stretch of one line with one bidi level, font, script and colour, shaped as one.
struct Run {
  int begin = 0, end = 0;  // character range
  int font = 0;
  int color = 0;
  int level = 0;
  Script script = Script::Common;
  int width = 0;
  int raise = 0;  // pixels SDL_ttf moves the run's image down for ink above the font's ascent
};

struct Line {
  int runBegin = 0, runEnd = 0;  // into Renderer::runs (visual order)
  int width = 0;
  int ascent = 0, descent = 0;
  int inkAscent = 0, inkDescent = 0;  // how far the glyphs' ink reaches; at most ascent and descent
};

class Renderer {
 public:
  bool Render(std::string_view utf8, const TextStyle& style, TextImage& out);
  bool Measure(std::string_view utf8, const TextStyle& style, TextExtents& out);
  int FitPixelSize(std::string_view utf8, const TextStyle& style, int boxWidth, int boxHeight, int minPixelSize);
  bool Covers(std::string_view utf8, const TextStyle& style);
  std::vector<std::string> FontsFor(std::string_view utf8, const TextStyle& style);

 private:
  bool Prepare(std::string_view utf8, const TextStyle& style);
  bool Layout(std::string_view utf8, const TextStyle& style, TextExtents& out);
  void InkExtent(Run& run, int& top, int& bottom, int& inkTop, int& inkBottom);
  const Font* FontAt(int index);
  int ChooseFont(int i, bool& provided);
  void Itemise(int begin, int end);
  void BuildRuns(int begin, int end, bool measure);
  int Measure(int begin, int end);
  void AddLine(int begin, int end, bool trimTrailingSpaces);
  void LayoutParagraph(int begin, int end);
  void SetupFont(const Run& run);
  void Composite(const TextStyle& style, int width, int height, int pad, TextImage& out);

  const TextStyle* style_ = nullptr;
  std::vector<const Font*> fonts_;  // 0 = the style's font, then the fallbacks (opened lazily)
  std::vector<std::string> fallbackNames_;
  std::vector<uint32_t> cps_;
  std::vector<int> colorOf_;
  std::vector<Color> palette_;
  std::vector<int> fontOf_;
  std::vector<Script> scriptOf_;
  std::vector<FriBidiLevel> levels_;
  std::vector<FriBidiCharType> types_;
  std::vector<FriBidiBracketType> brackets_;
  std::vector<Run> pending_;  // runs of the range being measured or laid out
  std::vector<Run> runs_;     // runs of all lines, visual order within each line
  std::vector<Line> lines_;
  std::vector<float> accum_;  // premultiplied RGBA
  std::vector<float> outline_;
  std::vector<float> coverage_;
  struct KernelTap {
    int dx, dy;
    float weight;
  };
  std::vector<KernelTap> kernel_;
  std::string utf8_;
  int paragraphBegin_ = 0;  // levels_ is indexed from here
};

const Font* Renderer::FontAt(int index) {
  while (static_cast<int>(fonts_.size()) <= index) {
    size_t k = fonts_.size() - 1;
    fonts_.push_back(k < fallbackNames_.size()
                         ? FontLibrary::Get().Open(fallbackNames_[k], style_->pixelSize, style_->bold)
                         : nullptr);
  }
  return fonts_[index];
}

// The font for character i: the one before it for marks and Common characters
// when it has the glyph, else the style's font, else the first fallback that has it.
int Renderer::ChooseFont(int i, bool& provided) {
  uint32_t c = cps_[i];
  provided = true;
  if (IsInvisible(c) || c == '\t') return i > 0 ? fontOf_[i - 1] : 0;
  Script s = scriptOf_[i];
  if (i > 0 && (s == Script::Common || s == Script::Inherited)) {
    const Font* prev = FontAt(fontOf_[i - 1]);
    if (s == Script::Inherited || (prev && TTF_GlyphIsProvided32(prev->ttf, c))) return fontOf_[i - 1];
  }
  int count = 1 + static_cast<int>(fallbackNames_.size());
  for (int f = 0; f < count; ++f) {
    const Font* font = FontAt(f);
    if (font && TTF_GlyphIsProvided32(font->ttf, c)) return f;
  }
  provided = false;
  return 0;
}

bool Renderer::Prepare(std::string_view utf8, const TextStyle& style) {
  style_ = &style;
  fonts_.clear();
  fonts_.push_back(FontLibrary::Get().Open(style.font, style.pixelSize, style.bold));
  if (!fonts_[0]) {
    // The style's font and every known file failed: try the fallbacks before giving up.
    for (const std::string& name : FontLibrary::Get().FallbackFamilies(style.font)) {
      fonts_[0] = FontLibrary::Get().Open(name, style.pixelSize, style.bold);
      if (fonts_[0]) break;
    }
    if (!fonts_[0]) return false;
  }
  fallbackNames_ = FontLibrary::Get().FallbackFamilies(style.font);

  cps_.clear();
  colorOf_.clear();
  palette_.clear();
  if (style.richText) {
    for (const RichRun& r : ParseRichText(utf8, style.color)) {
      DecodeUtf8(r.text, cps_);
      colorOf_.resize(cps_.size(), static_cast<int>(palette_.size()));
      palette_.push_back(r.color);
    }
  } else {
    DecodeUtf8(utf8, cps_);
    colorOf_.assign(cps_.size(), 0);
    palette_.push_back(style.color);
  }
  if (palette_.empty()) palette_.push_back(style.color);

  int n = static_cast<int>(cps_.size());
  scriptOf_.resize(n);
  for (int i = 0; i < n; ++i) scriptOf_[i] = ScriptOf(cps_[i]);
  fontOf_.assign(n, 0);
  for (int i = 0; i < n; ++i) {
    bool provided = true;
    fontOf_[i] = ChooseFont(i, provided);
  }
  return true;
}

// Common characters take the script of the strong character before them (at
// the start, the first one after them); then the paragraph's bidi levels.
void Renderer::Itemise(int begin, int end) {
  Script current = Script::Common;
  for (int i = begin; i < end; ++i)
    if (scriptOf_[i] != Script::Common && scriptOf_[i] != Script::Inherited) {
      current = scriptOf_[i];
      break;
    }
  if (current == Script::Common) current = Script::Latin;
  for (int i = begin; i < end; ++i) {
    if (scriptOf_[i] == Script::Common || scriptOf_[i] == Script::Inherited) {
      scriptOf_[i] = current;
    } else {
      current = scriptOf_[i];
    }
  }

  int n = end - begin;
  levels_.assign(n, 0);
  if (n == 0) return;
  types_.resize(n);
  brackets_.resize(n);
  const FriBidiChar* chars = reinterpret_cast<const FriBidiChar*>(cps_.data() + begin);
  fribidi_get_bidi_types(chars, n, types_.data());
  fribidi_get_bracket_types(chars, n, types_.data(), brackets_.data());
  FriBidiParType base = FRIBIDI_PAR_ON;  // direction from the first strong character
  if (fribidi_get_par_embedding_levels_ex(types_.data(), brackets_.data(), n, &base, levels_.data()) == 0)
    levels_.assign(n, 0);
}

void Renderer::SetupFont(const Run& run) {
  TTF_Font* ttf = fonts_[run.font]->ttf;
  // Direction and script are settings of the shared font object: set them every time.
  TTF_SetFontDirection(ttf, (run.level & 1) ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(ttf, ScriptTag(run.script));
}

// Splits [begin, end) of the current paragraph into runs (logical order) in pending_.
void Renderer::BuildRuns(int begin, int end, bool measure) {
  pending_.clear();
  for (int i = begin; i < end; ++i) {
    int level = levels_[i - paragraphBegin_];
    if (!pending_.empty()) {
      Run& r = pending_.back();
      if (r.font == fontOf_[i] && r.color == colorOf_[i] && r.level == level && r.script == scriptOf_[i]) {
        r.end = i + 1;
        continue;
      }
    }
    Run r;
    r.begin = i;
    r.end = i + 1;
    r.font = fontOf_[i];
    r.color = colorOf_[i];
    r.level = level;
    r.script = scriptOf_[i];
    pending_.push_back(r);
  }
  if (!measure) return;
  for (Run& r : pending_) {
    EncodeUtf8(cps_.data() + r.begin, r.end - r.begin, utf8_);
    r.width = 0;
    if (utf8_.empty() || !FontAt(r.font)) continue;
    SetupFont(r);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(fonts_[r.font]->ttf, utf8_.c_str(), &w, &h) == 0) r.width = w;
  }
}

int Renderer::Measure(int begin, int end) {
  BuildRuns(begin, end, true);
  int w = 0;
  for (const Run& r : pending_) w += r.width;
  return w;
}

// How far the run reaches above and below its baseline: the font's ascent and
// descent, or further where a glyph's ink does (stacked Vietnamese accents such
// as "Ễ" rise above the ascent of Noto Sans at some sizes). SDL_ttf then moves
// the run's image down by the excess, which Composite undoes with `raise`.
// inkTop and inkBottom are the reach of the ink alone (below the font's ascent
// for most text: Noto Sans Arabic's ascent leaves room for marks few words have).
void Renderer::InkExtent(Run& run, int& top, int& bottom, int& inkTop, int& inkBottom) {
  const Font* f = FontAt(run.font);
  if (!f) return;
  int ascent = TTF_FontAscent(f->ttf);
  top = ascent;
  bottom = -TTF_FontDescent(f->ttf);
  for (int i = run.begin; i < run.end; ++i) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (IsInvisible(cps_[i]) || IsSpace(cps_[i]) ||
        TTF_GlyphMetrics32(f->ttf, cps_[i], &minx, &maxx, &miny, &maxy, &advance) != 0)
      continue;
    top = std::max(top, maxy);
    bottom = std::max(bottom, -miny);
    inkTop = std::max(inkTop, maxy);
    inkBottom = std::max(inkBottom, -miny);
  }
  run.raise = top - ascent;
}

void Renderer::AddLine(int begin, int end, bool trimTrailingSpaces) {
  if (trimTrailingSpaces)
    while (end > begin && IsSpace(cps_[end - 1])) --end;
  BuildRuns(begin, end, true);
  // Reorder runs from logical to visual (Unicode rule L2): from the highest
  // level down to the lowest odd one, reverse every sequence at or above it.
  int maxLevel = 0, minOdd = 255;
  for (const Run& r : pending_) {
    maxLevel = std::max(maxLevel, r.level);
    if (r.level & 1) minOdd = std::min(minOdd, r.level);
  }
  for (int level = maxLevel; level >= minOdd && level > 0; --level) {
    size_t i = 0;
    while (i < pending_.size()) {
      if (pending_[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < pending_.size() && pending_[j].level >= level) ++j;
      std::reverse(pending_.begin() + static_cast<long>(i), pending_.begin() + static_cast<long>(j));
      i = j;
    }
  }
  Line line;
  line.runBegin = static_cast<int>(runs_.size());
  int inkTop = -(1 << 20), inkBottom = -(1 << 20);
  for (Run& r : pending_) {
    int top = 0, bottom = 0;
    InkExtent(r, top, bottom, inkTop, inkBottom);
    runs_.push_back(r);
    line.width += r.width;
    line.ascent = std::max(line.ascent, top);
    line.descent = std::max(line.descent, bottom);
  }
  line.runEnd = static_cast<int>(runs_.size());
  if (line.runBegin == line.runEnd) {
    line.ascent = TTF_FontAscent(fonts_[0]->ttf);
    line.descent = -TTF_FontDescent(fonts_[0]->ttf);
  }
  // A line without ink (spaces only) counts as full height.
  line.inkAscent = inkTop > -(1 << 20) ? std::min(inkTop, line.ascent) : line.ascent;
  line.inkDescent = inkBottom > -(1 << 20) ? std::min(inkBottom, line.descent) : line.descent;
  lines_.push_back(line);
}

// Greedy wrapping at spaces (and between CJK characters) within one paragraph.
void Renderer::LayoutParagraph(int begin, int end) {
  paragraphBegin_ = begin;
  Itemise(begin, end);
  int wrap = style_->wrapWidth;
  if (wrap <= 0) {
    AddLine(begin, end, false);
    return;
  }
  int lineStart = begin;
  int lineWidth = 0;
  int wordBreak = -1;  // the line's last break between words, and the width before it
  int wordBreakWidth = 0;
  int unit = begin;
  while (unit < end) {
    // A unit: a word (or one CJK character) followed by its spaces.
    int core = unit;
    if (!IsBreakSpace(cps_[unit])) {
      core = unit + 1;
      while (core < end && !IsBreakSpace(cps_[core]) && !CanBreakBetween(cps_[core - 1], cps_[core])) ++core;
    }
    int next = core;
    while (next < end && IsBreakSpace(cps_[next])) ++next;
    int coreWidth = Measure(unit, core);
    const bool betweenWords = unit > begin && (BreaksBetweenWords(cps_[unit - 1], cps_[unit]) ||
                                               OpensOrCloses(cps_[unit - 1]) || OpensOrCloses(cps_[unit]));
    if (lineStart < unit && lineWidth + coreWidth > wrap) {
      // Inside a word, go back to the line's last break between words when
      // that still leaves the line at least half full.
      if (!betweenWords && wordBreak > lineStart && 2 * wordBreakWidth >= wrap) {
        AddLine(lineStart, wordBreak, true);
        lineStart = wordBreak;
        lineWidth = Measure(wordBreak, unit);
      }
      if (lineStart < unit && lineWidth + coreWidth > wrap) {
        AddLine(lineStart, unit, true);
        lineStart = unit;
        lineWidth = 0;
      }
      wordBreak = -1;
    }
    if (lineStart < unit && betweenWords) {
      wordBreak = unit;
      wordBreakWidth = lineWidth;
    }
    lineWidth += Measure(unit, next);
    unit = next;
  }
  AddLine(lineStart, end, false);
}

void Renderer::Composite(const TextStyle& style, int width, int height, int pad, TextImage& out) {
  accum_.assign(static_cast<size_t>(width) * height * 4, 0.0f);
  int contentWidth = width - 2 * pad;
  float y = static_cast<float>(pad);
  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    int baseline = static_cast<int>(std::lround(y)) + line.ascent;
    int x = pad;
    if (style.align == TextAlign::Center) x += (contentWidth - line.width) / 2;
    if (style.align == TextAlign::Right) x += contentWidth - line.width;
    for (int ri = line.runBegin; ri < line.runEnd; ++ri) {
      const Run& run = runs_[ri];
      EncodeUtf8(cps_.data() + run.begin, run.end - run.begin, utf8_);
      bool blank = true;
      for (char ch : utf8_) blank = blank && ch == ' ';
      if (!blank) {
        SetupFont(run);
        TTF_Font* ttf = fonts_[run.font]->ttf;
        SDL_Surface* s = TTF_RenderUTF8_Blended(ttf, utf8_.c_str(), SDL_Color{255, 255, 255, 255});
        if (s) {
          int top = baseline - TTF_FontAscent(ttf) - run.raise;
          const Color& c = palette_[run.color];
          for (int sy = 0; sy < s->h; ++sy) {
            int dy = top + sy;
            if (dy < 0 || dy >= height) continue;
            Color g{1, 1, 1, 1};
            if (style.gradient)
              g = Color::Lerp(style.gradientTop, style.gradientBottom,
                              height > 1 ? static_cast<float>(dy) / static_cast<float>(height - 1) : 0.0f);
            float r = c.r * g.r, gg = c.g * g.g, b = c.b * g.b, a = c.a * g.a;
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + sy * s->pitch);
            for (int sx = 0; sx < s->w; ++sx) {
              int dx = x + sx;
              uint32_t cover = row[sx] >> 24;  // ARGB8888: white glyphs, coverage in alpha
              if (cover == 0 || dx < 0 || dx >= width) continue;
              float k = a * static_cast<float>(cover) / 255.0f;
              float* d = &accum_[(static_cast<size_t>(dy) * width + dx) * 4];
              float keep = 1.0f - k;
              d[0] = r * k + d[0] * keep;
              d[1] = gg * k + d[1] * keep;
              d[2] = b * k + d[2] * keep;
              d[3] = k + d[3] * keep;
            }
          }
          SDL_FreeSurface(s);
        }
      }
      x += run.width;
    }
    y += static_cast<float>(line.ascent + line.descent) * (li + 1 < lines_.size() ? style.lineSpacing : 1.0f);
  }

  // Outline: the text's coverage dilated by a disc of the outline's radius, under the text.
  if (pad > 0) {
    size_t count = static_cast<size_t>(width) * height;
    coverage_.resize(count);
    for (size_t p = 0; p < count; ++p) coverage_[p] = accum_[p * 4 + 3];
    kernel_.clear();
    float radius = static_cast<float>(style.outlinePixels);
    for (int ky = -pad; ky <= pad; ++ky)
      for (int kx = -pad; kx <= pad; ++kx) {
        float weight = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(kx * kx + ky * ky)), 0.0f, 1.0f);
        if (weight > 0) kernel_.push_back({kx, ky, weight});
      }
    outline_.assign(count, 0.0f);
    for (const KernelTap& k : kernel_) {
      const float weight = k.weight;
      const int x0 = std::max(0, -k.dx), x1 = std::min(width, width - k.dx);
      for (int oy = std::max(0, -k.dy); oy < std::min(height, height - k.dy); ++oy) {
        const float* __restrict src = &coverage_[static_cast<size_t>(oy + k.dy) * width];
        float* __restrict dst = &outline_[static_cast<size_t>(oy) * width];
        for (int ox = x0; ox < x1; ++ox) dst[ox] = std::max(dst[ox], src[ox + k.dx] * weight);
      }
    }
    const Color& oc = style.outlineColor;
    for (size_t p = 0; p < outline_.size(); ++p) {
      float* d = &accum_[p * 4];
      float k = outline_[p] * oc.a * (1.0f - d[3]);
      d[0] += oc.r * k;
      d[1] += oc.g * k;
      d[2] += oc.b * k;
      d[3] += k;
    }
  }

  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (size_t p = 0; p < static_cast<size_t>(width) * height; ++p) {
    const float* s = &accum_[p * 4];
    uint8_t* d = &out.rgba[p * 4];
    float a = std::clamp(s[3], 0.0f, 1.0f);
    if (a <= 0.0f) {
      d[0] = d[1] = d[2] = d[3] = 0;
      continue;
    }
    float k = 255.0f / a;  // back to straight colour
    d[0] = static_cast<uint8_t>(std::min(s[0] * k, 255.0f) + 0.5f);
    d[1] = static_cast<uint8_t>(std::min(s[1] * k, 255.0f) + 0.5f);
    d[2] = static_cast<uint8_t>(std::min(s[2] * k, 255.0f) + 0.5f);
    d[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
  }
}

bool Renderer::Layout(std::string_view utf8, const TextStyle& style, TextExtents& out) {
  out = TextExtents{};
  if (!Prepare(utf8, style)) return false;
  runs_.clear();
  lines_.clear();
  int n = static_cast<int>(cps_.size());
  if (n == 0) return true;
  int paragraph = 0;
  for (int i = 0; i <= n; ++i) {
    if (i == n || cps_[i] == '\n') {
      int end = i;
      if (end > paragraph && cps_[end - 1] == '\r') --end;
      LayoutParagraph(paragraph, end);
      paragraph = i + 1;
    }
  }
  int pad = std::max(0, style.outlinePixels);
  int contentWidth = 0;
  float height = 0;
  for (size_t li = 0; li < lines_.size(); ++li) {
    contentWidth = std::max(contentWidth, lines_[li].width);
    height += static_cast<float>(lines_[li].ascent + lines_[li].descent) *
              (li + 1 < lines_.size() ? style.lineSpacing : 1.0f);
  }
  if (style.wrapWidth > 0) contentWidth = std::max(contentWidth, style.wrapWidth);
  out.width = contentWidth + 2 * pad;
  out.height = static_cast<int>(std::ceil(height)) + 2 * pad;
  out.lines = static_cast<int>(lines_.size());
  if (!lines_.empty()) {
    out.inkTop = lines_.front().ascent - lines_.front().inkAscent;
    out.inkBottom = lines_.back().descent - lines_.back().inkDescent;
  }
  if (out.width <= 0 || out.height <= 0) out = TextExtents{};
  return true;
}

bool Renderer::Measure(std::string_view utf8, const TextStyle& style, TextExtents& out) {
  return Layout(utf8, style, out);
}

bool Renderer::Render(std::string_view utf8, const TextStyle& style, TextImage& out) {
  out.width = out.height = out.inkTop = out.inkBottom = 0;
  out.rgba.clear();
  TextExtents size;
  if (!Layout(utf8, style, size)) return false;
  if (size.width <= 0 || size.height <= 0) return true;
  Composite(style, size.width, size.height, std::max(0, style.outlinePixels), out);
  out.inkTop = size.inkTop;
  out.inkBottom = size.inkBottom;
  return true;
}

// The largest size from style.pixelSize down that fits the box: a first guess
// from the overflow ratio, then halving the interval, so a label costs a few
// layouts (no drawing) when its text, font or rectangle changes.
int Renderer::FitPixelSize(std::string_view utf8, const TextStyle& style, int boxWidth, int boxHeight,
                           int minPixelSize) {
  TextStyle trial = style;
  TextExtents size;
  auto fits = [&](int pixels) {
    trial.pixelSize = pixels;
    return Layout(utf8, trial, size) && size.width <= boxWidth && size.inkHeight() <= boxHeight;
  };
  int hi = style.pixelSize;
  if (fits(hi)) return hi;
  int lo = std::max(1, std::min(minPixelSize, hi));
  if (size.width <= 0 || size.height <= 0) return hi;
  float ratio = std::min(static_cast<float>(boxWidth) / static_cast<float>(size.width),
                         static_cast<float>(boxHeight) / static_cast<float>(std::max(1, size.inkHeight())));
  --hi;  // hi never fits from here on, lo is the floor
  int guess = std::clamp(static_cast<int>(static_cast<float>(style.pixelSize) * ratio), lo, hi);
  int best = lo;
  while (lo <= hi) {
    if (fits(guess)) {
      best = guess;
      lo = guess + 1;
    } else {
      hi = guess - 1;
    }
    guess = lo + (hi - lo + 1) / 2;
  }
  return best;
}

bool Renderer::Covers(std::string_view utf8, const TextStyle& style) {
  if (!Prepare(utf8, style)) return false;
  for (size_t i = 0; i < cps_.size(); ++i) {
    if (IsInvisible(cps_[i]) || cps_[i] == '\t') continue;
    bool provided = true;
    ChooseFont(static_cast<int>(i), provided);
    if (!provided) return false;
  }
  return true;
}

std::vector<std::string> Renderer::FontsFor(std::string_view utf8, const TextStyle& style) {
  std::vector<std::string> names;
  if (!Prepare(utf8, style)) return names;
  for (size_t i = 0; i < cps_.size(); ++i) {
    if (IsInvisible(cps_[i]) || IsSpace(cps_[i])) continue;
    const Font* f = FontAt(fontOf_[i]);
    if (f && std::find(names.begin(), names.end(), f->name) == names.end()) names.push_back(f->name);
  }
  return names;
}

Renderer& TheRenderer() {
  static Renderer renderer;
  return renderer;
}

}  // namespace

TextRenderer& TextRenderer::Get() {
  static TextRenderer instance;
  return instance;
}

bool TextRenderer::Render(std::string_view utf8, const TextStyle& style, TextImage& out) {
  return TheRenderer().Render(utf8, style, out);
}

bool TextRenderer::Measure(std::string_view utf8, const TextStyle& style, TextExtents& out) {
  return TheRenderer().Measure(utf8, style, out);
}

int TextRenderer::FitPixelSize(std::string_view utf8, const TextStyle& style, int boxWidth, int boxHeight,
                               int minPixelSize) {
  return TheRenderer().FitPixelSize(utf8, style, boxWidth, boxHeight, minPixelSize);
}

bool TextRenderer::CoversAllGlyphs(std::string_view utf8, const TextStyle& style) {
  return TheRenderer().Covers(utf8, style);
}

std::vector<std::string> TextRenderer::FontsFor(std::string_view utf8, const TextStyle& style) {
  return TheRenderer().FontsFor(utf8, style);
}

void TextRenderer::CloseFonts() { text::FontLibrary::Get().CloseAll(); }

}  // namespace zv
