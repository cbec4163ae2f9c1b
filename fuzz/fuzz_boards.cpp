// The boards content (boards/boards.json), loaded with the rest of the shipped content.
#include "fuzz_support.h"
#include "runner/hero_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshEngine();
  std::string error;
  if (!HeroCatalogue::LoadFrom(fuzz::ContentWith("boards/boards.json", fuzz::Text(data, size)), error)) fuzz::Check(!error.empty());
  fuzz::FreshEngine();
  return 0;
}
