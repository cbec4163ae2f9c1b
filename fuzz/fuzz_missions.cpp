// The missions content (missions/missions.json), loaded with the rest of the shipped content.
#include "fuzz_support.h"
#include "meta/missions_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshEngine();
  std::string error;
  if (!MissionsContent::LoadFrom(fuzz::ContentWith("missions/missions.json", fuzz::Text(data, size)), error)) fuzz::Check(!error.empty());
  fuzz::FreshEngine();
  return 0;
}
