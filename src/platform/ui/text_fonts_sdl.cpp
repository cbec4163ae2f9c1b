// Fonts for the text renderer: SDL2_ttf opens each (family, size, bold) once,
// from the file that FontLibrary::Resolve finds for the family (fontconfig on
// the desktop, text_fonts_fontconfig_sdl.cpp; the bundled subsets in a browser,
// platform/web/text_fonts_web.cpp). TTF_Init needs no video.
#include "platform/ui/text_fonts_sdl.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"

namespace zv::text {

namespace {

// Used when the family's own file does not open.
struct KnownFile {
  const char* file;
  int index;
  const char* name;
};
constexpr KnownFile kKnownFiles[] = {
    {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0, "Noto Sans"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, "DejaVu Sans"},
    {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", 0, "Noto Sans Arabic"},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0, "Noto Sans CJK JP"},
};

}  // namespace

FontLibrary& FontLibrary::Get() {
  // Never destroyed: fonts stay open until the process ends (or CloseAll).
  static FontLibrary* library = new FontLibrary;
  return *library;
}

bool FontLibrary::Start() {
  if (started_) return !ttfFailed_;
  started_ = true;
  if (TTF_Init() != 0) {  // counted: pairs with the TTF_Quit of CloseAll
    LogWarning(std::string("text: SDL2_ttf failed to start: ") + TTF_GetError());
    ttfFailed_ = true;
  }
  return !ttfFailed_;
}

void FontLibrary::WarnOnce(std::string_view family, const std::string& message) {
  if (std::find(warned_.begin(), warned_.end(), family) != warned_.end()) return;
  warned_.emplace_back(family);
  LogWarning(message);
}

const Font* FontLibrary::Open(std::string_view family, int pixelSize, bool bold) {
  if (!Start()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1024);
  Key key{std::string(family), pixelSize, bold};
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second.ttf ? &found->second : nullptr;

  Font& font = fonts_[key];
  const Face& face = Resolve(family, bold);
  if (face.ok) {
    // 72 dpi: the point size is the pixel size of the em.
    font.ttf = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    font.name = face.name;
    if (font.ttf && face.syntheticBold) TTF_SetFontStyle(font.ttf, TTF_STYLE_BOLD);
  }
  if (!font.ttf) {
    for (const KnownFile& k : kKnownFiles) {
      font.ttf = TTF_OpenFontIndex(k.file, pixelSize, k.index);
      if (font.ttf) {
        font.name = k.name;
        if (bold) TTF_SetFontStyle(font.ttf, TTF_STYLE_BOLD);
        break;
      }
    }
    std::string what = "text: font '" + std::string(family) + "' could not be opened; ";
    what += font.ttf ? "using '" + font.name + "' instead" : "no font at all is available";
    WarnOnce(family, what);
  }
  if (font.ttf) TTF_SetFontHinting(font.ttf, TTF_HINTING_LIGHT);
  return font.ttf ? &font : nullptr;
}

const std::vector<std::string>& FontLibrary::FallbackFamilies(std::string_view primary) const {
  // A CJK label keeps its own regional face for any other CJK character.
  static const std::vector<std::string> kDefault{"sans", "arabic", "cjk-jp"};
  static const std::vector<std::string> kKr{"sans", "arabic", "cjk-kr"};
  static const std::vector<std::string> kSc{"sans", "arabic", "cjk-sc"};
  static const std::vector<std::string> kTc{"sans", "arabic", "cjk-tc"};
  if (primary == "cjk-kr") return kKr;
  if (primary == "cjk-sc") return kSc;
  if (primary == "cjk-tc") return kTc;
  return kDefault;
}

void FontLibrary::CloseAll() {
  for (auto& entry : fonts_)
    if (entry.second.ttf) TTF_CloseFont(entry.second.ttf);
  fonts_.clear();
  faces_.clear();
  if (started_ && !ttfFailed_) TTF_Quit();
  started_ = false;
  ttfFailed_ = false;
}

}  // namespace zv::text
