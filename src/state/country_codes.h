// The system-language to country-code table of GetCountryPlayer. It decides the
// rival country saved under "CodeCountry" and the automatic first language choice
// of the profile load. The GetCountryPlayer component derives from CountryCodes,
// so GetCountryPlayer::ToCountryCode and GetCountryPlayer::COUTRY_CODES name these.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CountryCodes {
  // (system language name as zv::Device::systemLanguage() reports it, code);
  // "Unknown" is the no-language entry.
  static const std::vector<std::pair<std::string_view, std::string_view>> COUTRY_CODES;
  // The table entry for a system language; "Null" for one that is not in the table.
  // Spaces and hyphens in the name are ignored ("Chinese Simplified", "Serbo-Croatian").
  static std::string ToCountryCode(std::string_view systemLanguage);
  // The score board of a system language's players: the table's code, except
  // where that is a short code of the language naming another country or none at
  // all (Bulgarian "BJ" is Benin) or another language's country (Basque "US"), so
  // those players would land on a stranger's board.
  static std::string BoardCountry(std::string_view systemLanguage);
};
