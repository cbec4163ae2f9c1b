// Shared by the fuzz targets: a private copy of the shipped content whose files a
// target replaces with its input, and a quiet engine reset between inputs.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/object/engine.h"

namespace fuzz {

// The input as text (embedded zeros kept).
inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A copy of the content folder for this process, made on first use.
inline const std::string& ContentCopy() {
  // Kept on the heap so that the clean-up at exit still finds it.
  static const std::string* folder = new std::string([] {
    zv::SetLogQuiet(true);
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : (tmp ? tmp : "/tmp");
    const std::filesystem::path copy = base / ("zv-fuzz-content-" + std::to_string(::getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::copy(ZV_CONTENT_DIR, copy, std::filesystem::copy_options::recursive);
    std::atexit([] { std::filesystem::remove_all(ContentCopy()); });
    return copy.string();
  }());
  return *folder;
}

// Writes the input over one file of the content copy; returns the copy's folder.
inline const std::string& ContentWith(const std::string& relativePath, const std::string& text) {
  const std::string& folder = ContentCopy();
  std::ofstream(folder + "/" + relativePath, std::ios::binary | std::ios::trunc) << text;
  return folder;
}

// Puts a shipped file back after an input replaced it.
inline void Restore(const std::string& relativePath) {
  std::filesystem::copy_file(std::string(ZV_CONTENT_DIR) + "/" + relativePath, ContentCopy() + "/" + relativePath,
                             std::filesystem::copy_options::overwrite_existing);
}

// A fresh, empty engine for the objects one input builds.
inline void FreshEngine() {
  zv::SetLogQuiet(true);
  zv::Engine::ResetForTests();
}

// A broken invariant is a finding: libFuzzer keeps the input that caused it.
inline void Check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace fuzz
