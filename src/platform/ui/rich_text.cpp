// Rich-text colour tags: <color=name>, <color=#RRGGBB>, <color=#RRGGBBAA> ... </color>,
// nested. A tag that does not parse, an opening tag never closed and a stray
// closing tag stay in the text as visible characters so nothing is lost silently.
#include <cctype>
#include <cstring>

#include "platform/ui/text.h"

namespace zv {

namespace {

struct NamedColor {
  const char* name;
  uint32_t rgb;
};

// The usual rich-text colour names.
constexpr NamedColor kNamedColors[] = {
    {"red", 0xFF0000},     {"green", 0x008000},    {"blue", 0x0000FF},    {"yellow", 0xFFFF00},
    {"orange", 0xFFA500},  {"lime", 0x00FF00},     {"white", 0xFFFFFF},   {"black", 0x000000},
    {"cyan", 0x00FFFF},    {"aqua", 0x00FFFF},     {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF},
    {"grey", 0x808080},    {"gray", 0x808080},     {"purple", 0x800080},  {"brown", 0xA52A2A},
    {"darkblue", 0x0000A0}, {"lightblue", 0xADD8E6}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},   {"silver", 0xC0C0C0},   {"teal", 0x008080},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses a colour value: a name, #RRGGBB or #RRGGBBAA, optionally in quotes.
bool ParseColorValue(std::string_view v, float baseAlpha, Color& out) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    if (v.size() != 7 && v.size() != 9) return false;
    uint32_t value = 0;
    for (size_t i = 1; i < v.size(); ++i) {
      int d = HexDigit(v[i]);
      if (d < 0) return false;
      value = value * 16 + static_cast<uint32_t>(d);
    }
    if (v.size() == 7) {
      out = Color::Hex(value, baseAlpha);
    } else {
      out = Color::Hex(value >> 8, baseAlpha * static_cast<float>(value & 255) / 255.0f);
    }
    return true;
  }
  for (const NamedColor& n : kNamedColors)
    if (EqualsIgnoreCase(v, n.name)) {
      out = Color::Hex(n.rgb, baseAlpha);
      return true;
    }
  return false;
}

struct Tag {
  size_t begin = 0, end = 0;  // byte range of the tag in the text
  bool closing = false;
  Color color;
  int match = -1;  // index of the matching tag; -1 = shown as text
};

void Append(std::vector<RichRun>& runs, std::string_view text, Color color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text.append(text);
    return;
  }
  runs.push_back({std::string(text), color});
}

}  // namespace

std::vector<RichRun> ParseRichText(std::string_view text, Color base) {
  // Find every well-formed tag.
  std::vector<Tag> tags;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) break;
    std::string_view body = text.substr(i + 1, close - i - 1);
    Tag tag;
    tag.begin = i;
    tag.end = close + 1;
    if (EqualsIgnoreCase(body, "/color")) {
      tag.closing = true;
    } else if (body.size() > 6 && EqualsIgnoreCase(body.substr(0, 6), "color=")) {
      if (!ParseColorValue(body.substr(6), base.a, tag.color)) continue;
    } else {
      continue;
    }
    tags.push_back(tag);
    i = close;
  }

  // Pair opening and closing tags; the unpaired ones stay text.
  std::vector<int> open;
  for (int t = 0; t < static_cast<int>(tags.size()); ++t) {
    if (!tags[t].closing) {
      open.push_back(t);
    } else if (!open.empty()) {
      tags[t].match = open.back();
      tags[open.back()].match = t;
      open.pop_back();
    }
  }

  std::vector<RichRun> runs;
  std::vector<Color> stack{base};
  size_t pos = 0;
  for (const Tag& tag : tags) {
    if (tag.match < 0) continue;  // kept as text
    Append(runs, text.substr(pos, tag.begin - pos), stack.back());
    if (tag.closing) {
      stack.pop_back();
    } else {
      stack.push_back(tag.color);
    }
    pos = tag.end;
  }
  Append(runs, text.substr(pos), stack.back());
  return runs;
}

}  // namespace zv
