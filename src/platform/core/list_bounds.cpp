/*
 * Checks a parsed JSON document against a table of list bounds and reports the first list that is
 * too long. Each bound's path is split into steps once, and a recursive walk then compares its own
 * place in the document with those steps. A branch that no pattern leads into is skipped. The walk
 * stops at the first breach, which comes back as a LongList; an empty one means that all bounds
 * hold.
 */
#include "platform/core/list_bounds.h"

namespace zv {

namespace {

using nlohmann::json;

// "boards[].parts" becomes "boards", "[]", "parts". Empty pieces are dropped, so the dot after
// "[]" adds no step, and an empty path has no steps and so means the document itself.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> out;
  std::string piece;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '.') {
      if (!piece.empty()) out.push_back(piece);
      piece.clear();
    } else if (path.compare(i, 2, "[]") == 0) {
      if (!piece.empty()) out.push_back(piece);
      piece.clear();
      out.push_back("[]");
      ++i;
    } else {
      piece += path[i];
    }
  }
  if (!piece.empty()) out.push_back(piece);
  return out;
}

struct Pattern {
  std::vector<std::string> steps;
  const ListBound* bound;
};

bool StepMatches(const std::string& pattern, const std::string& step) {
  // Entries of an array match only "[]", so "*" stands for members of an object and not for array
  // entries.
  if (pattern == "[]" || step == "[]") return pattern == step;
  return pattern == "*" || pattern == step;
}

class Walk {
 public:
  explicit Walk(const std::vector<ListBound>& bounds) {
    for (const ListBound& b : bounds) patterns_.push_back({Split(b.path), &b});
  }

  bool Visit(const json& node, const std::string& field, LongList& out) {
    if (!node.is_array() && !node.is_object()) return true;
    bool deeper = false;
    for (const Pattern& p : patterns_) {
      if (!Prefix(p)) continue;
      if (p.steps.size() == steps_.size()) {
        if (node.size() > p.bound->most) {
          // The field must not stay empty, because LongList counts as found only when it has one.
          out.field = field.empty() ? "(top)" : field;
          out.what = std::to_string(node.size()) + " entries, at most " + std::to_string(p.bound->most) + " (" +
                     p.bound->why + ")";
          return false;
        }
      } else {
        deeper = true;
      }
    }
    if (!deeper) return true;
    if (node.is_array()) {
      // One step serves all entries, since patterns do not tell indexes apart; the real index goes
      // only into the field's name.
      steps_.push_back("[]");
      for (size_t i = 0; i < node.size(); ++i)
        if (!Visit(node[i], field + "[" + std::to_string(i) + "]", out)) return false;
    } else {
      for (auto it = node.begin(); it != node.end(); ++it) {
        steps_.push_back(it.key());
        if (!Visit(*it, field.empty() ? it.key() : field + "." + it.key(), out)) return false;
        steps_.pop_back();
      }
      // Each member's step is already popped, so the pop below, meant for the array's step, must
      // not run.
      return true;
    }
    steps_.pop_back();
    return true;
  }

 private:
  // The walk's place so far lies on the way to (or at) the pattern's list.
  bool Prefix(const Pattern& p) const {
    if (steps_.size() > p.steps.size()) return false;
    for (size_t i = 0; i < steps_.size(); ++i)
      if (!StepMatches(p.steps[i], steps_[i])) return false;
    return true;
  }

  std::vector<Pattern> patterns_;
  std::vector<std::string> steps_;
};

}  // namespace

LongList FindLongList(const json& root, const std::vector<ListBound>& bounds) {
  LongList out;
  Walk(bounds).Visit(root, "", out);
  return out;
}

}  // namespace zv
