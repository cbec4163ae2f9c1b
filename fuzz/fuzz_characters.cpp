// The characters and their bodies (characters/characters.json, bodies.json). The
// first byte picks which file the rest of the input replaces.
#include "fuzz_support.h"
#include "runner/hero_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::FreshEngine();
  const char* file = data[0] % 2 ? "characters/bodies.json" : "characters/characters.json";
  std::string error;
  if (!HeroCatalogue::LoadFrom(fuzz::ContentWith(file, fuzz::Text(data + 1, size - 1)), error))
    fuzz::Check(!error.empty());
  fuzz::Restore(file);
  fuzz::FreshEngine();
  return 0;
}
