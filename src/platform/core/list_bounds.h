// Bounds on the lists of a content document. Every list a loader turns into
// objects has a most-entries rule of its own; checking them all in one walk over
// the parsed document, before anything is built, keeps a grown file from taking
// the machine's memory and names the list that is too long.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zv {

struct ListBound {
  // The list's place: member names joined by ".", "*" for any member and "[]"
  // for any entry of a list ("characters", "bodies.*.bones", "boards[].parts").
  // A list is an array, or an object whose members are named entries.
  const char* path;
  std::size_t most;
  const char* why;  // the rule the bound comes from, said in the message
};

// The first list longer than its bound: its field as the loaders name fields
// ("characters", "bodies.N01.bones", "boards[3].parts") and what is wrong.
struct LongList {
  std::string field, what;
  explicit operator bool() const { return !field.empty(); }
};

// Walks only as deep as some bound reaches; a list is counted before its entries
// are visited.
LongList FindLongList(const nlohmann::json& root, const std::vector<ListBound>& bounds);

}  // namespace zv
