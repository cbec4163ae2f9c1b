// Projection of mesh bounds through the main camera (view_box.h).
#include "common/view_box.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/core/screen.h"

namespace zvtest {

namespace {

// An inactive object cuts off its whole branch, while a disabled renderer or one without a mesh
// only adds nothing itself and its children are still visited.
void Add(const zv::GameObject* g, const zv::Camera& camera, float aspect, ViewBox& box) {
  if (!g->activeInHierarchy()) return;
  if (const zv::MeshRenderer* r = g->GetComponent<zv::MeshRenderer>(); r && r->enabled() && r->mesh) {
    const zv::Vec3 lo = r->mesh->boundsMin, hi = r->mesh->boundsMax;
    // The three bits of `corner` pick low or high for x, y and z: 5 is binary 101, so hi.x, lo.y,
    // hi.z. All eight are projected because a turned mesh can have its extreme at any of them.
    for (int corner = 0; corner < 8; ++corner) {
      zv::Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
      zv::Vec3 v = camera.WorldToViewportPoint(g->transform.TransformPoint(local), aspect);
      box.minX = std::min(box.minX, v.x);
      box.maxX = std::max(box.maxX, v.x);
      box.minY = std::min(box.minY, v.y);
      box.maxY = std::max(box.maxY, v.y);
      // A single corner level with or behind the camera brings this to 0 or less, and Inside()
      // then fails whatever x and y say.
      box.nearest = std::min(box.nearest, v.z);
    }
  }
  for (const zv::Transform* child : g->transform.children()) Add(child->gameObject(), camera, aspect, box);
}

}  // namespace

ViewBox ProjectMeshes(const zv::GameObject* root) {
  ViewBox box;
  const zv::Camera* camera = zv::Camera::main();
  if (!root || !camera) return box;
  // The height is raised to at least 1 so that an unset screen does not divide by zero.
  float aspect = static_cast<float>(zv::Screen::width) / static_cast<float>(std::max(1, zv::Screen::height));
  Add(root, *camera, aspect, box);
  return box;
}

}  // namespace zvtest
