// Font lookup in the browser: no fontconfig there, so each family name maps to
// the subset the build cut for it (web/make-fonts.py), packed at /fonts. Bold
// CJK has no file of its own and is emboldened by SDL2_ttf.
#include <string>

#include "platform/ui/text_fonts_sdl.h"

namespace zv::text {

namespace {

struct WebFace {
  const char* family;
  const char* regular;
  const char* bold;  // nullptr: emboldened from the regular file
  const char* name;
};
constexpr WebFace kWebFaces[] = {
    {"sans", "/fonts/sans-regular.ttf", "/fonts/sans-bold.ttf", "Noto Sans"},
    {"arabic", "/fonts/arabic-regular.ttf", "/fonts/arabic-bold.ttf", "Noto Sans Arabic"},
    {"cjk-jp", "/fonts/cjk-jp-regular.otf", nullptr, "Noto Sans CJK JP"},
    {"cjk-kr", "/fonts/cjk-kr-regular.otf", nullptr, "Noto Sans CJK KR"},
    {"cjk-sc", "/fonts/cjk-sc-regular.otf", nullptr, "Noto Sans CJK SC"},
    {"cjk-tc", "/fonts/cjk-tc-regular.otf", nullptr, "Noto Sans CJK TC"},
};

}  // namespace

const FontLibrary::Face& FontLibrary::Resolve(std::string_view name, bool bold) {
  std::string key(name);
  key += bold ? "|b" : "|r";
  auto found = faces_.find(key);
  if (found != faces_.end()) return found->second;
  Face& face = faces_[key];
  const WebFace* web = &kWebFaces[0];
  for (const WebFace& f : kWebFaces)
    if (name == f.family) web = &f;
  if (name != web->family) WarnOnce(name, "text: font family '" + std::string(name) + "' is not bundled; using 'Noto Sans' instead");
  face.file = bold && web->bold ? web->bold : web->regular;
  face.syntheticBold = bold && !web->bold;
  face.name = web->name;
  face.ok = true;
  return face;
}

}  // namespace zv::text
