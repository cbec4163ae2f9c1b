// Animation clip files (content/anim/*.clip.json).
#include "fuzz_support.h"
#include "platform/anim/anim_content.h"

// Parses the input as one clip and checks that any error text starts with the file name passed in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::AnimationClip clip;
  const std::string error = zv::ParseClip(fuzz::Text(data, size), "fuzz.clip.json", clip);
  if (!error.empty()) fuzz::Check(error.rfind("fuzz.clip.json", 0) == 0);
  return 0;
}
