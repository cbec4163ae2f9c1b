// The system-language to country-code table (see country_codes.h).
#include "state/country_codes.h"

// Maps a system language name to a country code, and from there to a score board. Both lookups
// first reduce the name to the table's spelling; ToCountryCode then scans the rows in order, and
// BoardCountry replaces a few of the codes it gets back.
const std::vector<std::pair<std::string_view, std::string_view>> CountryCodes::COUTRY_CODES = {
    {"Afrikaans", "ZA"},  {"Arabic", "SA"},     {"Basque", "US"},        {"Belarusian", "BY"},
    {"Bulgarian", "BJ"},  {"Catalan", "ES"},    {"Chinese", "CN"},       {"Czech", "HK"},
    {"Danish", "DK"},     {"Dutch", "BE"},      {"English", "US"},       {"Estonian", "EE"},
    {"Faroese", "FU"},    {"Finnish", "FI"},    {"French", "FR"},        {"German", "DE"},
    {"Greek", "JR"},      {"Hebrew", "IL"},     {"Hungarian", "HU"},     {"Icelandic", "IS"},
    {"Indonesian", "ID"}, {"Italian", "IT"},    {"Japanese", "JP"},      {"Korean", "KR"},
    {"Latvian", "LV"},    {"Lithuanian", "LT"}, {"Norwegian", "NO"},     {"Polish", "PL"},
    {"Portuguese", "PT"}, {"Romanian", "RO"},   {"Russian", "RU"},       {"SerboCroatian", "SP"},
    {"Slovak", "SK"},     {"Slovenian", "SI"},  {"Spanish", "ES"},       {"Swedish", "SE"},
    {"Thai", "TH"},       {"Turkish", "TR"},    {"Ukrainian", "UA"},     {"Vietnamese", "VN"},
    {"ChineseSimplified", "CN"}, {"ChineseTraditional", "CN"},           {"Unknown", "Null"},
};

namespace {
// A language name as the table spells it: no spaces or hyphens.
std::string TableName(std::string_view systemLanguage) {
  std::string name;
  // Letter case is kept, so "Serbo-Croatian" becomes "SerboCroatian" but "english" still matches
  // no row.
  for (char c : systemLanguage)
    if (c != ' ' && c != '-') name.push_back(c);
  return name;
}
}  // namespace

std::string CountryCodes::BoardCountry(std::string_view systemLanguage) {
  // The Basque check below goes by language, since remapping the code "US" would move English
  // players too.
  const std::string tableCode = ToCountryCode(systemLanguage);
  // Basque shares English's "US"; its speakers' board is Spain's.
  if (TableName(systemLanguage) == "Basque") return "ES";
  // Remapping by code works here because each of these five belongs to one language: "Czech" gives
  // "HK", then "CZ".
  static constexpr std::pair<std::string_view, std::string_view> kHomes[] = {
      {"BJ", "BG"}, {"HK", "CZ"}, {"JR", "GR"}, {"FU", "FO"}, {"SP", "RS"}};
  for (const auto& [code, home] : kHomes)
    if (code == tableCode) return std::string(home);
  // Other codes pass unchanged, "Null" included, so callers can receive it as a board.
  return tableCode;
}

std::string CountryCodes::ToCountryCode(std::string_view systemLanguage) {
  const std::string name = TableName(systemLanguage);
  for (const auto& [language, code] : COUTRY_CODES)
    if (language == name) return std::string(code);
  return "Null";
}
