// Animation controller files (content/anim/*.controller.json).
#include "fuzz_support.h"
#include "platform/anim/anim_content.h"

// Parses the input as one controller and checks that any error text starts with the file name
// given to the parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::AnimatorController controller;
  const std::string error = zv::ParseController(fuzz::Text(data, size), "fuzz.controller.json", controller);
  if (!error.empty()) fuzz::Check(error.rfind("fuzz.controller.json", 0) == 0);
  return 0;
}
