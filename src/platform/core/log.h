// One-line diagnostics on stderr. The game never shows these to the player.
#pragma once
#include <cstdio>
#include <string>

namespace zv {
void LogWarning(const std::string& message);
void LogInfo(const std::string& message);
// Tests silence the log to keep their output readable.
void SetLogQuiet(bool quiet);
}  // namespace zv
