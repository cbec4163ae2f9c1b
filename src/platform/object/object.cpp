#include "platform/object/object.h"

namespace zv {

ObjectTable::Remap* ObjectTable::activeRemap = nullptr;
static int gNextInstanceId = 1;

// The table is never destroyed: the engine's scenes (a static made earlier, so
// destroyed later) still release their objects' slots at process exit.
std::vector<ObjectTable::Entry>& ObjectTable::Entries() {
  static auto* entries = new std::vector<Entry>(1);  // slot 0 means "no object"
  return *entries;
}

std::vector<uint32_t>& ObjectTable::FreeSlots() {
  static auto* free = new std::vector<uint32_t>();
  return *free;
}

uint32_t ObjectTable::Acquire(Object* object, uint32_t& generation) {
  auto& entries = Entries();
  auto& free = FreeSlots();
  uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries.size());
    entries.push_back({});
  }
  entries[slot].object = object;
  generation = entries[slot].generation;
  return slot;
}

std::pair<uint32_t, uint32_t> ObjectTable::Reserve() {
  uint32_t gen = 0;
  uint32_t slot = Acquire(nullptr, gen);
  Entries()[slot].reserved = true;
  return {slot, gen};
}

Object* ObjectTable::Resolve(uint32_t slot, uint32_t generation) {
  auto& entries = Entries();
  if (slot >= entries.size()) return nullptr;
  const Entry& e = entries[slot];
  return e.generation == generation ? e.object : nullptr;
}

void ObjectTable::Release(uint32_t slot) {
  auto& entries = Entries();
  if (slot == 0 || slot >= entries.size()) return;
  entries[slot].object = nullptr;
  entries[slot].reserved = false;
  entries[slot].generation++;
  FreeSlots().push_back(slot);
}

size_t ObjectTable::LiveCount() {
  size_t n = 0;
  for (const Entry& e : Entries()) n += e.object != nullptr;
  return n;
}

Object::Object() { Register(); }
Object::Object(const Object&) { Register(); }
Object::~Object() { ObjectTable::Release(slot_); }

void Object::Register() {
  instanceId_ = gNextInstanceId++;
  ObjectTable::Remap* r = ObjectTable::activeRemap;
  if (r && r->next < r->reserved.size()) {
    // A copy being built takes the slot reserved for it, so handles remapped
    // before it existed already point at it.
    auto [slot, gen] = r->reserved[r->next++];
    slot_ = slot;
    generation_ = gen;
    auto& e = ObjectTable::Entries()[slot];
    e.object = this;
    e.reserved = false;
    return;
  }
  slot_ = ObjectTable::Acquire(this, generation_);
}

}  // namespace zv
