// The effects content (effects/effects.json), loaded with the rest of the shipped content.
#include "fuzz_support.h"
#include "track/effects_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshEngine();
  std::string error;
  if (!EffectsContent::LoadFrom(fuzz::ContentWith("effects/effects.json", fuzz::Text(data, size)), error)) fuzz::Check(!error.empty());
  fuzz::FreshEngine();
  return 0;
}
