// Loading and checking the language table (see all_languages.h).
#include "localisation/all_languages.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/list_bounds.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/ui/canvas.h"

namespace {

using nlohmann::json;

// Font family per language, in table order: Latin, Cyrillic and Vietnamese share
// the sans family; Arabic and the three CJK languages need their own.
const char* const kFontFamilies[AllLanguages::kLanguageCount] = {
    "sans", "sans", "sans", "sans", "sans", "sans", "arabic", "cjk-jp", "cjk-kr", "cjk-sc", "sans"};

// Problems beyond this number are counted but their text is not kept.
constexpr size_t kMaxReported = 20;
// Upper limit on the members of a section, well above the row count given in the messages below.
constexpr size_t kMostRows = 1024;

// Place of Arabic in the fixed language order. It must move together with the font families above,
// the tags in LanguageTag and the lists in the header.
constexpr int kArabic = 6;

// Collects every problem of the file, each naming the file, the row and the language.
class Problems {
 public:
  explicit Problems(std::string file) : file_(std::move(file)) {}
  // The count rises even when the text is dropped, so empty() and the closing line of Text still
  // see the full number.
  void Add(const std::string& what) {
    if (lines_.size() < kMaxReported) lines_.push_back(file_ + ": " + what);
    ++count_;
  }
  bool empty() const { return count_ == 0; }
  // One problem per line. With 25 problems the text has 20 of them and then "... and 5 more".
  std::string Text() const {
    std::string out;
    for (const std::string& l : lines_) out += (out.empty() ? "" : "\n") + l;
    if (count_ > lines_.size()) out += "\n... and " + std::to_string(count_ - lines_.size()) + " more";
    return out;
  }

 private:
  std::string file_;
  std::vector<std::string> lines_;
  size_t count_ = 0;
};

// The short code, or the bare number when the index lies beyond the list, so that an error message
// can always be formed.
std::string LanguageName(size_t i) {
  return i < AllLanguages::listLangShort.size() ? AllLanguages::listLangShort[i] : std::to_string(i);
}

// Eleven non-empty texts, one per language.
std::vector<std::string> ReadTexts(const json* value, const std::string& where, Problems& problems) {
  // The result has one string per language whatever goes wrong, so callers may index it freely; an
  // entry that failed stays empty.
  std::vector<std::string> texts(AllLanguages::kLanguageCount);
  // Member returns null for an absent key, which is how a missing row arrives here.
  if (!value) {
    problems.Add(where + " is missing");
    return texts;
  }
  if (!value->is_array()) {
    problems.Add(where + " is not a list of " + std::to_string(AllLanguages::kLanguageCount) + " texts");
    return texts;
  }
  // A wrong length is reported but does not end the check: the entries that are there are still
  // looked at below.
  if (value->size() != texts.size()) {
    // Which entry was dropped cannot be told; the first language without one is named.
    std::string detail;
    // With nine of eleven entries the detail reads ": CN, VN (or an earlier entry) missing". A
    // list that is too long gets only the two counts.
    if (value->size() < texts.size()) {
      detail = ": ";
      for (size_t i = value->size(); i < texts.size(); ++i) detail += (i > value->size() ? ", " : "") + LanguageName(i);
      detail += " (or an earlier entry) missing";
    }
    problems.Add(where + " has " + std::to_string(value->size()) + " entries, " + std::to_string(texts.size()) +
                 " needed" + detail);
  }
  for (size_t i = 0; i < texts.size() && i < value->size(); ++i) {
    // The type is tested first because get would throw on a value that is not a string.
    if (!(*value)[i].is_string() || (*value)[i].get<std::string>().empty()) {
      problems.Add(where + ": the " + LanguageName(i) + " entry is empty or not a text");
    } else {
      texts[i] = (*value)[i].get<std::string>();
    }
  }
  return texts;
}

// Null both for an absent key and for a value that is not an object. The pointer leads into the
// parsed document, so it must not outlive it.
const json* Member(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// One list of eleven texts per item.
std::vector<std::vector<std::string>> ReadNested(const json* value, const std::string& key, size_t items,
                                                 Problems& problems) {
  const std::string where = "nested row \"" + key + "\"";
  // Filled with blanks in the full shape, so the early return below still gives lists of the
  // expected size.
  std::vector<std::vector<std::string>> lists(items, std::vector<std::string>(AllLanguages::kLanguageCount));
  if (!value || !value->is_array() || value->size() != items) {
    problems.Add(where + " must hold " + std::to_string(items) + " lists of texts");
    return lists;
  }
  // Items are numbered from 1 in messages, while languages go by their code.
  for (size_t item = 0; item < items; ++item)
    lists[item] = ReadTexts(&(*value)[item], where + " item " + std::to_string(item + 1), problems);
  return lists;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the token is not
  // expanded again and the loop ends. The token must not be empty, since an empty one matches at
  // every position.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The fixed list `expected` must be what the file says under `key`.
void CheckFixedList(const json& root, const char* key, const std::vector<std::string>& expected,
                    Problems& problems) {
  // ReadTexts has already reported missing or empty entries, so the comparison skips blanks and
  // does not report them twice.
  std::vector<std::string> got = ReadTexts(Member(root, key), std::string("\"") + key + "\"", problems);
  for (size_t i = 0; i < expected.size() && i < got.size(); ++i)
    if (!got[i].empty() && got[i] != expected[i])
      problems.Add(std::string("\"") + key + "\" entry " + std::to_string(i) + " is \"" + got[i] +
                   "\", the game's language order needs \"" + expected[i] + "\"");
}

// Warns about keys of a section that are not rows of the table (likely misspelt).
void WarnUnknownKeys(const json* section, const char* name, const std::vector<std::string>& known,
                     const std::string& file) {
  // A section that is absent has no keys to warn about.
  if (!section || !section->is_object()) return;
  for (auto it = section->begin(); it != section->end(); ++it) {
    bool found = false;
    // The comparison is exact, so a key that differs only in case counts as unknown.
    for (const std::string& k : known) found = found || k == it.key();
    if (!found) zv::LogWarning(file + ": \"" + name + "." + it.key() + "\" is not a row of the game; ignored");
  }
}

}  // namespace

bool AllLanguages::Load(std::string& error) {
  return LoadFile(zv::Device::contentFolder() + "/lang/languages.json", error);
}

// Works in two stages: everything is read and checked into local variables, and the table is
// assigned only when no problem was found. A failed load therefore leaves the earlier table whole.
bool AllLanguages::LoadFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": the language table cannot be read";
    return false;
  }
  // The last argument turns exceptions off, so malformed text gives a discarded value, tested on
  // the next line.
  const json root = json::parse(in, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = path + ": the language table is not a valid JSON object";
    return false;
  }
  Problems problems(path);
  // Every list the game reads has an exact length, checked below; a section's rows
  // are read by name, so more members than the game has rows are misspellings at best.
  if (const zv::LongList l = zv::FindLongList(root, {{"rows", kMostRows, "the game reads fewer than 200 rows"},
                                                     {"nested", kMostRows, "the game reads fewer than 200 rows"},
                                                     {"built", kMostRows, "the game reads fewer than 200 rows"}})) {
    error = path + ": " + l.field + ": " + l.what;
    return false;
  }

  // Stays empty when the key is absent, is not a text or is blank, so one check covers all three.
  std::string name;
  if (const json* g = Member(root, "gameName"); g && g->is_string()) name = g->get<std::string>();
  if (name.empty()) problems.Add("\"gameName\" is missing or empty");
  CheckFixedList(root, "languages", listLanguage, problems);
  CheckFixedList(root, "codes", listLangShort, problems);
  std::vector<bool> support(kLanguageCount, true);
  const json* s = Member(root, "support");
  if (!s || !s->is_array() || s->size() != support.size()) {
    problems.Add("\"support\" must list " + std::to_string(kLanguageCount) + " true/false values");
  } else {
    for (size_t i = 0; i < support.size(); ++i) {
      if (!(*s)[i].is_boolean()) problems.Add("\"support\": the " + LanguageName(i) + " entry is not true/false");
      else support[i] = (*s)[i].get<bool>();
    }
  }

  // Any of these may be null. The macros below then pass null on, and the rows of that section are
  // reported as missing.
  const json* rows = Member(root, "rows");
  const json* nested = Member(root, "nested");
  const json* built = Member(root, "built");
  // Holding place for the rows until the whole file has passed. Plain and built rows share this
  // map, so a key may belong to only one of the two kinds.
  std::map<std::string, std::vector<std::string>> flat;
  std::map<std::string, std::vector<std::vector<std::string>>> lists;
  std::vector<std::string> rowKeys, nestedKeys, builtKeys;
  const std::string coins = std::to_string(coinBonusInvite);

// The row list is included with these macros to read one entry per row; #key serves as the JSON
// key, the map key and the name in messages.
#define LANGUAGE_ROW(key)                                                                 \
  rowKeys.push_back(#key);                                                                \
  flat[#key] = ReadTexts(rows ? Member(*rows, #key) : nullptr, "row \"" #key "\"", problems);
#define LANGUAGE_BUILT(key)                                                               \
  builtKeys.push_back(#key);                                                              \
  flat[#key] = ReadTexts(built ? Member(*built, #key) : nullptr, "built row \"" #key "\"", problems);
#define LANGUAGE_NESTED(key, items) \
  nestedKeys.push_back(#key);       \
  lists[#key] = ReadNested(nested ? Member(*nested, #key) : nullptr, #key, items, problems);
#include "localisation/language_rows.inc"
#undef LANGUAGE_ROW
#undef LANGUAGE_NESTED
#undef LANGUAGE_BUILT

  // Reached only after all rows are read, so one run reports the problems of the whole file
  // together.
  if (!problems.empty()) {
    error = problems.Text();
    return false;
  }
  // Unknown keys only warn and do not fail the load.
  WarnUnknownKeys(rows, "rows", rowKeys, path);
  WarnUnknownKeys(nested, "nested", nestedKeys, path);
  WarnUnknownKeys(built, "built", builtKeys, path);

  // Built rows take the values of this moment.
  for (const std::string& key : builtKeys)
    for (std::string& text : flat[key]) {
      // With the default of 300 coins, "{coinBonusInvite}" becomes "300". Changing coinBonusInvite
      // afterwards does not alter these texts until the file is loaded again.
      ReplaceAll(text, "{gameName}", name);
      ReplaceAll(text, "{coinBonusInvite}", coins);
    }

  // From here on nothing can reject the file, so the shared table may be overwritten.
  gameName = name;
  listSupport = support;
  listFontLangA.assign(std::begin(kFontFamilies), std::end(kFontFamilies));
  listFontLangB = listFontLangA;
// The same row list is included a second time, now to move the checked texts into the static
// members named by key.
#define LANGUAGE_ROW(key) key = std::move(flat[#key]);
#define LANGUAGE_BUILT(key) key = std::move(flat[#key]);
#define LANGUAGE_NESTED(key, items) key = std::move(lists[#key]);
#include "localisation/language_rows.inc"
#undef LANGUAGE_ROW
#undef LANGUAGE_NESTED
#undef LANGUAGE_BUILT
  loaded_ = true;
  // The UI asks the current language which way it reads.
  zv::ReadingDirection::SetSource([] { return ReadsRightToLeft(shown); });
  return true;
}

// Any other index, including one out of range, reads left to right.
bool AllLanguages::ReadsRightToLeft(int index) { return index == kArabic; }

const char* AllLanguages::LanguageTag(int index) {
  static const char* const tags[kLanguageCount] = {"en", "ru", "fr", "de", "es", "pt-BR",
                                                   "ar", "ja", "ko", "zh-Hans", "vi"};
  // An index such as -1 or 11 falls back to the first tag, "en".
  return index >= 0 && index < kLanguageCount ? tags[index] : tags[0];
}

const std::vector<AllLanguages::RowView>& AllLanguages::Rows() {
  // Built once, but it holds the addresses of the static rows, so a view shows the new texts after
  // another load. One of row and nested is null, depending on the kind of row; test before
  // following either.
  static const std::vector<RowView> rows = {
#define LANGUAGE_ROW(key) {#key, &key, nullptr, 0, false},
#define LANGUAGE_BUILT(key) {#key, &key, nullptr, 0, true},
#define LANGUAGE_NESTED(key, items) {#key, nullptr, &key, items, false},
#include "localisation/language_rows.inc"
#undef LANGUAGE_ROW
#undef LANGUAGE_NESTED
#undef LANGUAGE_BUILT
  };
  return rows;
}
