// The track content: sceneries and segments. The first byte picks which shipped
// file the rest of the input replaces.
#include <fstream>
#include <sstream>

#include "fuzz_support.h"
#include "track/track_content.h"

// Puts the input in place of one shipped track file, in memory, parses the whole set and traps
// when the parser fails without giving an error text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zv::SetLogQuiet(true);
  static const char* const names[] = {"sceneries.json", "segments_city.json", "segments_bonus.json"};
  // Read from disk on the first non-empty input; later inputs start from a copy of it, so a
  // replaced text does not carry over.
  static const std::vector<std::pair<std::string, std::string>> shipped = [] {
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : {"sceneries.json", "segments_city.json", "segments_market.json", "segments_rail.json",
                             "segments_bonus.json"}) {
      std::ifstream in(std::string(ZV_CONTENT_DIR) + "/track/" + name);
      std::stringstream text;
      text << in.rdbuf();
      files.emplace_back(name, text.str());
    }
    return files;
  }();
  std::vector<std::pair<std::string, std::string>> files = shipped;
  const std::string replaced = names[data[0] % 3];
  // A one-byte input leaves an empty text here.
  for (auto& [name, text] : files)
    if (name == replaced) text = fuzz::Text(data + 1, size - 1);
  TrackContent content;
  std::string error;
  if (!ParseTrackContent(files, content, error)) fuzz::Check(!error.empty());
  return 0;
}
