// Files only this user may read: the data folder (0700), the profile and the
// device identifier (0600). Other local users must not read the device id, which
// is what the saved values are checked with.
#pragma once
#include <string>

namespace zv {

// Creates the folder (and missing parents) if absent; a folder made here is 0700.
// False with the reason when it does not exist afterwards.
bool MakePrivateFolder(const std::string& folder, std::string& why);

// Replaces the file with `contents` so that a crash leaves either the old or the
// new file, never a torn one: a temporary file (0600) in the same folder is
// written, synced, renamed over the file, and the folder is synced.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& why);

// Why `path` (a file, or a folder to create files in) cannot be written; empty
// when it can, or when it does not exist (nothing to say yet).
std::string WhyNotWritable(const std::string& path);

}  // namespace zv
