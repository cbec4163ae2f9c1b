// Widget access for the game's pages and dialogs (see ui_access.h).
#include "widgets/ui_access.h"

#include "localisation/all_languages.h"
#include "state/modules.h"

namespace ui {

std::string FontA() {
  int i = Modules::indexLanguage;
  const auto& fonts = AllLanguages::listFontLangA;
  // An index outside the list falls back to "sans": with three fonts, -1 and 3 both do.
  return i >= 0 && i < static_cast<int>(fonts.size()) ? fonts[i] : std::string("sans");
}

std::string FontB() {
  int i = Modules::indexLanguage;
  const auto& fonts = AllLanguages::listFontLangB;
  return i >= 0 && i < static_cast<int>(fonts.size()) ? fonts[i] : std::string("sans");
}

const std::string& Lang(const std::vector<std::string>& row) {
  // Static, so the reference returned for a bad index outlives the call; otherwise the result
  // refers into row and lives only as long as it.
  static const std::string empty;
  int i = Modules::indexLanguage;
  return i >= 0 && i < static_cast<int>(row.size()) ? row[i] : empty;
}

}  // namespace ui
