// Copies of templates kept hidden for their next use. Things that come and go
// while the game plays (a model worn for a while, a prop shown now and then) are
// parked here instead of being destroyed, so showing them again allocates
// nothing. A parked copy leaves its parent (name lookups under the old parent no
// longer find it) and goes with its scene like any other object.
#pragma once
#include <vector>

#include "platform/object/game_object.h"

namespace zv {

class SpareCopies {
 public:
  // A parked copy of `original`, active again and without a parent, or nullptr.
  GameObject* Take(const GameObject* original);
  // Notes that `copy` was made from `original`, so that Park can keep it.
  void Note(GameObject* copy, const GameObject* original);
  // Hides a noted copy and keeps it for the next Take; false (nothing done) when
  // the copy was not noted here.
  bool Park(GameObject* copy);
  int parkedCount() const;

 private:
  struct Entry {
    Ref<GameObject> copy;
    Ref<const GameObject> original;
    bool parked = false;
  };
  void DropGone();
  std::vector<Entry> entries_;
};

}  // namespace zv
