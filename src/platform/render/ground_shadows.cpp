// This frame's ground shadows (see ground_shadows.h).
#include "platform/render/ground_shadows.h"

#include "platform/time/time.h"

namespace zv {

namespace {
// Fixed storage reused every frame: the first Add or count call in a new frame rewinds it, so
// nobody has to clear it.
GroundShadow gItems[GroundShadows::kCapacity];
int gCount = 0;
int gFrame = -1;
}  // namespace

void GroundShadows::StartFrameIfNew() {
  if (gFrame == Time::frameCount) return;
  gFrame = Time::frameCount;
  gCount = 0;
}

bool GroundShadows::Add(Vec3 centre, float radiusX, float radiusZ, float alpha) {
  StartFrameIfNew();
  // A shadow with no opacity is refused too, without taking a slot.
  if (gCount >= kCapacity || alpha <= 0) return false;
  gItems[gCount++] = {centre, radiusX, radiusZ, alpha};
  return true;
}

int GroundShadows::count() {
  StartFrameIfNew();
  return gCount;
}

// Does not check for a new frame itself: call count() first and read only that many entries.
const GroundShadow* GroundShadows::items() { return gItems; }

}  // namespace zv
