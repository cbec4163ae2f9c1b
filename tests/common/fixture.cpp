#include "common/fixture.h"

#if defined(__SANITIZE_ADDRESS__)
// Every test program links this file. fontconfig keeps a small configuration
// allocation for the life of the process; that is its own, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
