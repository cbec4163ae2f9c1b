// The language table (content/lang/languages.json).
#include "fuzz_support.h"
#include "localisation/all_languages.h"

// Puts the input into a content folder as the language table, loads it and requires an error text
// when loading fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::SetLogQuiet(true);
  const std::string& folder = fuzz::ContentWith("lang/languages.json", fuzz::Text(data, size));
  std::string error;
  if (!AllLanguages::LoadFile(folder + "/lang/languages.json", error)) fuzz::Check(!error.empty());
  return 0;
}
