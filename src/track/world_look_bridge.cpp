// The world-look bridge (see world_look_bridge.h).
#include "track/world_look_bridge.h"

#include "platform/object/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace world_look {

// Passes the look components' requests on to the render settings, a mesh renderer or physics. The
// curvature is handed out by reference, so a write through it changes the render settings
// directly, while fog distances are copied in and out.
CurvedWorldValues& CurvedWorld() { return zv::RenderSettings::curvedWorld; }
void SetFog(float start, float end) {
  zv::RenderSettings::fogStartDistance = start;
  zv::RenderSettings::fogEndDistance = end;
}
void GetFog(float& start, float& end) {
  start = zv::RenderSettings::fogStartDistance;
  end = zv::RenderSettings::fogEndDistance;
}
void SetRendererMaterial(zv::GameObject* target, const std::shared_ptr<LookMaterial>& material) {
  // A null material leaves the current one showing.
  if (!target || !material) return;
  if (zv::MeshRenderer* r = target->GetComponent<zv::MeshRenderer>()) r->material = material;
}
bool RaycastDown(zv::Vec3 origin, float maxDistance, uint32_t layerMask, zv::Vec3& hitPoint) {
  zv::RaycastHit hit;
  // On a miss hitPoint keeps its old value.
  if (!zv::Physics::Raycast(origin, zv::Vec3{0, -1, 0}, hit, maxDistance, layerMask)) return false;
  hitPoint = hit.point;
  return true;
}

}  // namespace world_look
