// Font lookup on the desktop: our family names ("sans", "arabic", "cjk-jp"...)
// map to Noto families and fontconfig finds their files (FcFontMatch).
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstring>

#include "platform/ui/text_fonts_sdl.h"

namespace zv::text {

namespace {

struct Alias {
  const char* name;
  const char* family;
};
// Our family names and the installed families behind them. The CJK collection
// holds one face per region: 0 = JP, 1 = KR, 2 = SC, 3 = TC.
constexpr Alias kAliases[] = {
    {"sans", "Noto Sans"},
    {"arabic", "Noto Sans Arabic"},
    {"cjk-jp", "Noto Sans CJK JP"},
    {"cjk-kr", "Noto Sans CJK KR"},
    {"cjk-sc", "Noto Sans CJK SC"},
    {"cjk-tc", "Noto Sans CJK TC"},
};

// A name without an alias is returned as it came, so a style can also name an installed family
// directly. The view may point into the caller's string, which is why Resolve copies it before
// asking for a C string.
std::string_view FamilyFor(std::string_view name) {
  for (const Alias& a : kAliases)
    if (name == a.name) return a.family;
  return name;
}

// Walks every family name the matched font lists, since one font can carry several, and ignores
// ASCII case. Equal lengths are required first, so "Noto Sans" does not accept "Noto Sans Arabic".
bool SameFamily(FcPattern* match, std::string_view wanted) {
  FcChar8* family = nullptr;
  for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
    const char* f = reinterpret_cast<const char*>(family);
    if (wanted.size() == std::strlen(f) && strncasecmp(f, wanted.data(), wanted.size()) == 0) return true;
  }
  return false;
}

}  // namespace

const FontLibrary::Face& FontLibrary::Resolve(std::string_view name, bool bold) {
  std::string key(name);
  key += bold ? "|b" : "|r";
  auto found = faces_.find(key);
  if (found != faces_.end()) return found->second;
  // The entry is stored before the lookup, so a failed one stays cached with ok false and is not
  // repeated until CloseAll. Map references survive later inserts, but not that clear.
  Face& face = faces_[key];

  std::string family(FamilyFor(name));
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must come before FcFontMatch: they add the user's configured rules and fill
  // in unset properties.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    FcChar8* matched = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // The strings belong to the match pattern, so they are copied into the face before it is
      // destroyed below.
      face.file = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      face.index = index;
      // Asking for bold and getting weight 80 (regular) sets this, and Open then has SDL2_ttf
      // embolden the glyphs; a real bold at 200 is left alone.
      face.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
      face.name = FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch
                      ? reinterpret_cast<const char*>(matched)
                      : face.file;
      face.ok = true;
      if (!SameFamily(match, family))
        WarnOnce(name, "text: font family '" + family + "' is not installed; using '" + face.name + "' instead");
    }
    FcPatternDestroy(match);
  }
  return face;
}

}  // namespace zv::text
