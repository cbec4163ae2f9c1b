// Hidden copies of templates for their next use (see spare_copies.h).
#include "platform/object/spare_copies.h"

#include <algorithm>

namespace zv {

void SpareCopies::DropGone() {
  // A destroyed object still resolves until it is deleted, hence the extra destroyed() test. When
  // only the template is gone, the entry goes but the copy itself is left alone.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return !e.copy || e.copy->destroyed() || !e.original; }),
                 entries_.end());
}

GameObject* SpareCopies::Take(const GameObject* original) {
  if (!original) return nullptr;
  DropGone();
  for (Entry& e : entries_) {
    if (!e.parked || e.original.get() != original) continue;
    // Marked as taken before activation, so a Take made while the copy wakes cannot return it a
    // second time.
    e.parked = false;
    GameObject* copy = e.copy.get();
    copy->SetActive(true);
    return copy;
  }
  return nullptr;
}

void SpareCopies::Note(GameObject* copy, const GameObject* original) {
  if (!copy || !original) return;
  DropGone();
  for (Entry& e : entries_)
    if (e.copy.get() == copy) {
      // Noting a copy again rewrites its entry, so each copy keeps a single one.
      e.original = original;
      e.parked = false;
      return;
    }
  entries_.push_back({copy, original, false});
}

bool SpareCopies::Park(GameObject* copy) {
  if (!copy || copy->destroyed()) return false;
  for (Entry& e : entries_) {
    if (e.copy.get() != copy || !e.original) continue;
    e.parked = true;
    // Hidden before it is detached: leaving an inactive parent with its own flag still on would
    // wake it as a root of a loaded scene.
    copy->SetActive(false);
    copy->transform.SetParent(nullptr, false);
    return true;
  }
  return false;
}

int SpareCopies::parkedCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const Entry& e) { return e.parked && e.copy && e.original; }));
}

}  // namespace zv
