// The score service's display-name check, fed raw bytes: whatever it accepts is
// 1-24 characters of well-formed UTF-8 without controls, so every board answer
// that carries the name serialises as JSON.
#include <nlohmann/json.hpp>

#include "checks.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = fuzz::Text(data, size);
  if (!scores::IsDisplayName(name)) return 0;
  int characters = 0;
  for (unsigned char c : name) {
    fuzz::Check(c >= 0x20 && c != 0x7F);
    if ((c & 0xC0) != 0x80) ++characters;
  }
  fuzz::Check(characters >= 1 && characters <= scores::kNameMaxCharacters);
  try {
    fuzz::Check(!nlohmann::json(name).dump().empty());
  } catch (const nlohmann::json::exception&) {
    fuzz::Check(false);  // accepted yet not valid UTF-8
  }
  return 0;
}
