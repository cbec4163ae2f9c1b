// AllLanguages: the language table. Every text the game shows is entry
// Modules::indexLanguage of one of these rows, drawn with the font family of the
// same entry of listFontLangA (headings, buttons) or listFontLangB (body text).
// The texts live in content/lang/languages.json; Load reads and checks them once
// at start-up, and a missing row or entry stops the start with its key and language.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/sprite.h"

class AllLanguages {
 public:
  static constexpr int kLanguageCount = 11;

  static inline std::string gameName = "Zorvane";
  // The language the game shows now (the state record names it Modules::indexLanguage).
  static inline int shown = 0;
  // The coins a friend's invitation gives, written into the built rows at load.
  static inline int coinBonusInvite = 300;
  // Flag per language, from the scene's resource holder (empty until then).
  static inline std::vector<const zv::Sprite*> listIconLang;
  // Font family per language (zv::TextStyle::font), set by Load.
  static inline std::vector<std::string> listFontLangA;
  static inline std::vector<std::string> listFontLangB;
  // Whether each language is offered; from the file.
  static inline std::vector<bool> listSupport = std::vector<bool>(kLanguageCount, true);
  // The fixed language order: picker names and the short codes saved under
  // "SaveSetLanguage". The file must list the same ones.
  static inline std::vector<std::string> listLanguage = {
      "English", "Русский", "Français", "Deutsch", "Español", "Português (Brasil)",
      "العربية", "日本語", "한국어", "中文", "Tiếng Việt"};
  static inline std::vector<std::string> listLangShort = {"EN", "RU", "FR", "DE", "ES", "PT",
                                                          "SA", "JP", "KR", "CN", "VN"};

#define LANGUAGE_ROW(key) static inline std::vector<std::string> key;
#define LANGUAGE_NESTED(key, items) static inline std::vector<std::vector<std::string>> key;
#define LANGUAGE_BUILT(key) static inline std::vector<std::string> key;
#include "localisation/language_rows.inc"
#undef LANGUAGE_ROW
#undef LANGUAGE_NESTED
#undef LANGUAGE_BUILT

  // Loads content/lang/languages.json under the content folder. On failure the
  // table keeps its previous contents and `error` names the file, row and language.
  static bool Load(std::string& error);
  static bool LoadFile(const std::string& path, std::string& error);
  static bool loaded() { return loaded_; }
  // Whether a language reads right to left (Arabic); the UI mirrors its pages then.
  static bool ReadsRightToLeft(int index);
  // The language's BCP 47 tag ("fr", "pt-BR": the Portuguese texts are Brazil's),
  // for what is read outside the game, such as the browser page; English for an
  // index out of range.
  static const char* LanguageTag(int index);

  // One row of the table, for checks and tools that walk every text.
  struct RowView {
    const char* key;
    const std::vector<std::string>* row;                   // plain and built rows
    const std::vector<std::vector<std::string>>* nested;   // nested rows
    int items;                                              // nested rows: item count
    bool built;
  };
  static const std::vector<RowView>& Rows();

 private:
  static inline bool loaded_ = false;
};
