// Fonts for the text renderer: family names resolved to font files (fontconfig on
// the desktop, bundled subsets in a browser), SDL2_ttf font objects opened once
// per (family, size, bold) and kept for the process.
// Private to the text renderer (text*_sdl.cpp); the game never sees TTF types.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace zv::text {

struct Font {
  TTF_Font* ttf = nullptr;
  std::string name;  // resolved family and face, for diagnostics ("Noto Sans CJK JP")
};

class FontLibrary {
 public:
  static FontLibrary& Get();
  // The font for a family at a pixel size. A family that is not installed falls
  // back to the nearest installed font with one warning; nullptr only when no
  // font at all opens.
  const Font* Open(std::string_view family, int pixelSize, bool bold);
  // Fonts tried, in order, for characters the requested family lacks.
  const std::vector<std::string>& FallbackFamilies(std::string_view primary) const;
  // Closes every font (tests use it to check nothing leaks).
  void CloseAll();

 private:
  struct Face {
    std::string file;
    int index = 0;
    bool syntheticBold = false;
    std::string name;
    bool ok = false;
  };
  struct Key {
    std::string family;
    int size = 0;
    bool bold = false;
    bool operator<(const Key& o) const {
      if (size != o.size) return size < o.size;
      if (bold != o.bold) return bold < o.bold;
      return family < o.family;
    }
  };
  const Face& Resolve(std::string_view family, bool bold);
  bool Start();
  void WarnOnce(std::string_view family, const std::string& message);

  bool started_ = false;
  bool ttfFailed_ = false;
  std::map<std::string, Face> faces_;  // "family|b" -> resolved file
  std::map<Key, Font> fonts_;          // null ttf = could not open
  std::vector<std::string> warned_;
};

}  // namespace zv::text
