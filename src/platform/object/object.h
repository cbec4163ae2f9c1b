// Every scene object, transform and component is an Object with a stable instance
// id. Ref<T> is a handle (slot + generation) that reads as empty once its target
// has been destroyed, so anything that may outlive its target holds a Ref, never a
// raw pointer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace zv {

class Object {
 public:
  Object();
  // A copy is a new object with its own id; the id is never copied.
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return generation_; }
  // Unique among live objects and never reused within a process run.
  int GetInstanceID() const { return instanceId_; }

 private:
  void Register();
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  int instanceId_ = 0;
};

// The table that maps handles to live objects.
class ObjectTable {
 public:
  static Object* Resolve(uint32_t slot, uint32_t generation);
  static void Release(uint32_t slot);
  static uint32_t Acquire(Object* object, uint32_t& generation);
  static size_t LiveCount();

  // While a template is copied, handles into the template are redirected to the
  // copy. The copier reserves the copy's slots first and fills this map.
  struct Remap {
    std::unordered_map<uint32_t, std::pair<uint32_t, uint32_t>> slots;  // old slot -> new (slot, gen)
    std::vector<std::pair<uint32_t, uint32_t>> reserved;                // in creation order
    size_t next = 0;
  };
  static Remap* activeRemap;
  static std::pair<uint32_t, uint32_t> Reserve();

 private:
  struct Entry {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool reserved = false;
  };
  static std::vector<Entry>& Entries();
  static std::vector<uint32_t>& FreeSlots();
  friend class Object;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      slot_ = target->Slot();
      generation_ = target->Generation();
    }
  }
  template <class U>
  Ref(const Ref<U>& other) : slot_(other.slot_), generation_(other.generation_) {
    static_assert(std::is_base_of_v<T, U>, "Ref<T> from Ref<U> needs U derived from T");
  }
  Ref(const Ref& other) : slot_(other.slot_), generation_(other.generation_) { RemapIfCopying(); }
  Ref& operator=(const Ref& other) {
    slot_ = other.slot_;
    generation_ = other.generation_;
    RemapIfCopying();
    return *this;
  }

  T* get() const { return slot_ ? static_cast<T*>(ObjectTable::Resolve(slot_, generation_)) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { slot_ = generation_ = 0; }

 private:
  template <class U>
  friend class Ref;
  void RemapIfCopying() {
    ObjectTable::Remap* r = ObjectTable::activeRemap;
    if (!r || !slot_) return;
    auto it = r->slots.find(slot_);
    if (it != r->slots.end() && ObjectTable::Resolve(slot_, generation_)) {
      slot_ = it->second.first;
      generation_ = it->second.second;
    }
  }
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace zv
