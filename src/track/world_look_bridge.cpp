// The world-look bridge (see world_look_bridge.h).
// PENDING: the renderer and physics are not on this branch yet; until they are,
// the values are kept here and the ray hits nothing.
#include "track/world_look_bridge.h"

namespace world_look {
namespace {
CurvedWorldValues curved;
float fogStart = 70, fogEnd = 130;
}  // namespace

CurvedWorldValues& CurvedWorld() { return curved; }
void SetFog(float start, float end) {
  fogStart = start;
  fogEnd = end;
}
void GetFog(float& start, float& end) {
  start = fogStart;
  end = fogEnd;
}
void SetRendererMaterial(zv::GameObject*, const std::shared_ptr<LookMaterial>&) {}
bool RaycastDown(zv::Vec3, float, uint32_t, zv::Vec3&) { return false; }

}  // namespace world_look
