// The system-language table, with the names the device layer reports.
#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "state/country_codes.h"

namespace {

// Checks the two lookups of CountryCodes by language name. ToCountryCode gives the code held in
// the table, while BoardCountry gives the country a language is at home in, and the two can
// differ: Czech is HK in the first and CZ in the second. Klingon and the empty name give the text
// "Null", not an empty string.
TEST(CountryCodesTest, DeviceLanguagesMapToTheirCodes) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"French", "FR"}, {"English", "US"}, {"Basque", "US"}, {"Czech", "HK"}, {"Greek", "JR"},
      {"Catalan", "ES"}, {"ChineseSimplified", "CN"}, {"ChineseTraditional", "CN"}, {"Chinese Simplified", "CN"},
      {"SerboCroatian", "SP"}, {"Serbo-Croatian", "SP"}, {"Arabic", "SA"}, {"Vietnamese", "VN"},
      {"Unknown", "Null"}, {"Klingon", "Null"}, {"", "Null"}};
  for (const auto& [language, code] : cases) EXPECT_EQ(CountryCodes::ToCountryCode(language), code) << language;
  EXPECT_EQ(CountryCodes::COUTRY_CODES.size(), 43u);
}

// Arabic and English keep the code that ToCountryCode gives, while Basque goes from US to ES.
// "Unknown" stays "Null", so no country is made up for it.
TEST(CountryCodesTest, TableCodesThatNameNoCountryOfTheLanguageGoToItsHomeBoard) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Bulgarian", "BG"}, {"Czech", "CZ"}, {"Greek", "GR"}, {"Faroese", "FO"}, {"SerboCroatian", "RS"},
      {"German", "DE"},    {"Arabic", "SA"}, {"Unknown", "Null"}, {"Basque", "ES"}, {"English", "US"}};
  for (const auto& [language, board] : cases) EXPECT_EQ(CountryCodes::BoardCountry(language), board) << language;
}

// A language name spelled differently in the device layer and in the table would come out as
// "Null" here.
TEST(CountryCodesTest, EveryLocaleNameTheDeviceGivesIsInTheTable) {
  for (const char* locale : {"af_ZA", "ar_EG", "eu_ES", "be_BY", "bg_BG", "ca_ES", "cs_CZ", "da_DK", "nl_NL",
                             "en_US", "et_EE", "fo_FO", "fi_FI", "fr_FR", "de_DE", "el_GR", "he_IL", "hu_HU",
                             "is_IS", "id_ID", "it_IT", "ja_JP", "ko_KR", "lv_LV", "lt_LT", "nb_NO", "pl_PL",
                             "pt_BR", "ro_RO", "ru_RU", "hr_HR", "sk_SK", "sl_SI", "es_ES", "sv_SE", "th_TH",
                             "tr_TR", "uk_UA", "vi_VN", "zh_CN", "zh_TW"})
    EXPECT_NE(CountryCodes::ToCountryCode(zv::Device::LanguageNameForLocale(locale)), "Null") << locale;
}

}  // namespace
