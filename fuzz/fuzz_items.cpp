// The items content (items/items.json), loaded with the rest of the shipped content.
#include "fuzz_support.h"
#include "track/hero_items_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshEngine();
  std::string error;
  if (!HeroItemsContent::LoadFrom(fuzz::ContentWith("items/items.json", fuzz::Text(data, size)), error)) fuzz::Check(!error.empty());
  fuzz::FreshEngine();
  return 0;
}
