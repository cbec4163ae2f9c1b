/*
 * Prints warnings and information to stderr as prefixed lines, unless a process-wide flag,
 * initially off, mutes both.
 */
#include "platform/core/log.h"

namespace zv {
static bool gQuiet = false;
void SetLogQuiet(bool quiet) { gQuiet = quiet; }
void LogWarning(const std::string& message) {
  if (!gQuiet) std::fprintf(stderr, "zorvane: warning: %s\n", message.c_str());
}
void LogInfo(const std::string& message) {
  if (!gQuiet) std::fprintf(stderr, "zorvane: %s\n", message.c_str());
}
}  // namespace zv
