// Content identity of a folder (see content_identity.h). Paths are ordered as
// std::filesystem::path orders them (component by component), which is the
// order the game hashes them in.
#include "content_identity.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace scores {

std::uint64_t ContentFolderIdentity(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw std::runtime_error("the content folder " + folder + " is not a folder");
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json") {
      fs::path rel = fs::relative(it->path(), folder, ec);
      // Only the top-level config.json is left out; a nested one has a longer relative path and is
      // hashed.
      if (rel != "config.json") files.push_back(rel);
    }
  }
  // A failed open or step ends the loop with ec set, so a partial listing throws here.
  if (ec) throw std::runtime_error("the content folder " + folder + " could not be read: " + ec.message());
  if (files.empty()) throw std::runtime_error("the content folder " + folder + " holds no game content (*.json)");
  // Directory iteration has no specified order, and h depends on the order.
  std::sort(files.begin(), files.end());
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      h ^= static_cast<unsigned char>(bytes[i]);
      h *= 1099511628211ull;
    }
  };
  for (const fs::path& rel : files) {
    // Forward slashes on every platform, so the separator does not alter the hash.
    const std::string name = rel.generic_string();
    mix(name.c_str(), name.size() + 1);
    std::ifstream in(fs::path(folder) / rel, std::ios::binary);
    if (!in) throw std::runtime_error("the content file " + name + " could not be read");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mix(bytes.data(), bytes.size());
  }
  return h;
}

}  // namespace scores
