// A frame-by-frame trace of the state a run's record covers, for finding where a
// replay parts from its recording: ZORVANE_TRACE=PREFIX writes PREFIX.N (N the
// record's number in the launch; 1 in a replay), one line per frame of hashes by
// part; ZORVANE_TRACE_FULL=A-B also writes the parts in full for frames A to B.
#include "app/run_trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/object/engine.h"
#include "platform/object/game_object.h"
#include "platform/object/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/world.h"
#include "platform/time/time.h"
#include "state/modules.h"
#include "state/run_recorder.h"

#include <btBulletDynamicsCommon.h>

namespace {

std::string gPrefix;
// With both at -1 no frame from 0 on falls in the range, so full output is off. "100-120" turns it
// on for 21 frames; a lone "100" leaves the end at -1 and matches none.
long gFullFrom = -1, gFullTo = -1;
FILE* gFile = nullptr;
int gFileRecord = -1;

// Mixes in one byte at a time, XOR and then multiply, so the order of the bytes counts as well as
// their values.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Mix(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  // The closing zero is mixed in too, so "ab" followed by "c" does not feed the same bytes as "a"
  // followed by "bc".
  void Text(const std::string& s) { Mix(s.data(), s.size() + 1); }
};

std::string Path(const zv::GameObject* g) {
  std::string out = g->name;
  for (const zv::Transform* t = g->transform.parent(); t; t = t->parent()) out = t->gameObject()->name + "/" + out;
  return out;
}

// Walks the tree depth first. An inactive object adds its path and its flag, then its subtree is
// skipped, so moves inside it leave the hash alone. Positions go in as raw bytes, so a drift in
// the last bit shows.
void Objects(zv::GameObject* g, Hash& h, std::string* full, const std::string& parent) {
  const std::string path = parent.empty() ? g->name : parent + "/" + g->name;
  const bool on = g->activeInHierarchy();
  h.Text(path);
  h.Mix(&on, 1);
  if (!on) return;
  const zv::Vec3 p = g->transform.position();
  h.Mix(&p, sizeof p);
  if (full) {
    char line[96];
    std::snprintf(line, sizeof line, " %.9g %.9g %.9g", p.x, p.y, p.z);
    *full += "  obj " + path + line + "\n";
  }
  for (zv::Transform* child : g->transform.children()) Objects(child->gameObject(), h, full, path);
}

void Write(long frame, int record) {
  // A new record number closes the old file and starts another. The number is kept even when
  // opening fails, so later frames of that record return below without trying again.
  if (record != gFileRecord) {
    if (gFile) std::fclose(gFile);
    gFile = std::fopen((gPrefix + "." + std::to_string(record)).c_str(), "w");
    gFileRecord = record;
  }
  if (!gFile) return;
  const bool wantFull = frame >= gFullFrom && frame <= gFullTo;
  std::string full;
  std::string* f = wantFull ? &full : nullptr;

  Hash core;
  core.Mix(&Modules::scorePlayer, sizeof Modules::scorePlayer);
  core.Mix(&Modules::coinPlayer, sizeof Modules::coinPlayer);
  core.Mix(&Modules::speedGame, sizeof Modules::speedGame);
  const int status = static_cast<int>(Modules::statusGame);
  core.Mix(&status, sizeof status);
  const zv::Random::State rnd = zv::Random::state();
  // The count of draws shows a run that took one random number more or fewer, even before anything
  // on the road has moved differently.
  core.Mix(&rnd.draws, sizeof rnd.draws);
  const double t = zv::Time::time;
  core.Mix(&t, sizeof t);

  Hash objects;
  std::vector<zv::GameObject*> roots;
  zv::Engine::Get().activeScene().GetRootObjects(roots);
  zv::Engine::Get().persistentScene().GetRootObjects(roots);
  for (zv::GameObject* root : roots) Objects(root, objects, f, "");

  // The order Bullet holds its objects in, by the colliders they stand for.
  Hash physics;
  zv::PhysicsWorld& world = zv::PhysicsWorld::Get();
  const btCollisionObjectArray& array = world.bullet().getCollisionObjectArray();
  for (int i = 0; i < array.size(); ++i) {
    const zv::Collider* c = world.ColliderOf(array[i], -1);
    // Paths are hashed and not addresses, which can change from launch to launch. The same
    // colliders held in another order give another hash; an object without a collider counts as
    // "?".
    const std::string name = c ? Path(c->gameObject()) : "?";
    physics.Text(name);
    if (f) *f += "  bullet " + std::to_string(i) + " " + name + "\n";
  }
  const int pairs = world.bullet().getPairCache()->getNumOverlappingPairs();
  physics.Mix(&pairs, sizeof pairs);

  std::fprintf(gFile, "%ld s%d r%llu t%.9g core %016llx objects %016llx physics %016llx n%d pairs %d\n", frame, status,
               static_cast<unsigned long long>(rnd.draws), t, static_cast<unsigned long long>(core.h),
               static_cast<unsigned long long>(objects.h), static_cast<unsigned long long>(physics.h), array.size(),
               pairs);
  if (f) std::fputs(full.c_str(), gFile);
}

}  // namespace

// With the variable unset or empty the hook is left alone and nothing is traced. Otherwise no file
// is opened here: Write opens the first one when it is first called, so the prefix and the range
// must be set before the hook.
void InstallRunTrace() {
  const char* prefix = std::getenv("ZORVANE_TRACE");
  if (!prefix || !*prefix) return;
  gPrefix = prefix;
  if (const char* full = std::getenv("ZORVANE_TRACE_FULL")) std::sscanf(full, "%ld-%ld", &gFullFrom, &gFullTo);
  RunRecorder::onRecordFrame = Write;
}
