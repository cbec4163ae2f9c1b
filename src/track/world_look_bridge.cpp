// The world-look bridge (see world_look_bridge.h).
// PENDING: physics is not on this branch yet; until it is, the shadow ray hits
// nothing and the shadow stays hidden.
#include "track/world_look_bridge.h"

#include "platform/object/game_object.h"
#include "platform/render/camera.h"

namespace world_look {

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
  if (!target || !material) return;
  if (zv::MeshRenderer* r = target->GetComponent<zv::MeshRenderer>()) r->material = material;
}
bool RaycastDown(zv::Vec3, float, uint32_t, zv::Vec3&) { return false; }

}  // namespace world_look
