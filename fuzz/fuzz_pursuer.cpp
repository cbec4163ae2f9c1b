// The pursuer's figure (content/pursuer/pursuer.json).
#include "fuzz_support.h"
#include "pursuer/pursuer_model.h"

// Reads the input as a figure: success must give at least one part, failure an error opening with
// the file name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PursuerLook look;
  std::string error;
  if (!ReadPursuer(fuzz::Text(data, size), "pursuer.json", look, error)) fuzz::Check(error.rfind("pursuer.json: ", 0) == 0);
  else fuzz::Check(!look.parts.empty());
  return 0;
}
