// Registration of cameras and mesh renderers while they are enabled. Removal
// swaps the last entry in, so both lists stay dense without searching.
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/object/game_object.h"

namespace zv {

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> list;
  return list;
}
std::vector<MeshRenderer*>& Renderers() {
  static std::vector<MeshRenderer*> list = [] {
    std::vector<MeshRenderer*> v;
    v.reserve(4096);
    return v;
  }();
  return list;
}

template <class T>
void AddTo(std::vector<T*>& list, T* item, int& index) {
  if (index >= 0) return;
  index = static_cast<int>(list.size());
  list.push_back(item);
}
}  // namespace

float Camera::VerticalFieldOfView(float aspect) const {
  if (!(aspect > 0) || !(narrowestAspect > 0) || aspect >= narrowestAspect) return fieldOfView;
  // Keep the horizontal half-angle of the narrowest shape: tan(h) = tan(v) * aspect.
  float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f) * narrowestAspect / aspect;
  return 2.0f * std::atan(tanHalf) * kRad2Deg;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world, float aspect) const {
  const Transform& t = gameObject()->transform;
  // The world is left-handed and the camera looks along its +z, so the view
  // frame needs no mirror here (the renderer's mirror is only for GL).
  Vec3 local = t.rotation().Inverse() * (world - t.position());
  if (local.z <= 1e-6f) return {0.5f, 0.5f, local.z};
  if (!(aspect > 0)) aspect = 1.0f;
  float tanY = std::tan(VerticalFieldOfView(aspect) * kDeg2Rad * 0.5f);
  float tanX = tanY * aspect;
  return {0.5f + 0.5f * local.x / (local.z * tanX), 0.5f + 0.5f * local.y / (local.z * tanY), local.z};
}

const std::vector<Camera*>& Camera::all() { return Cameras(); }

Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return Cameras().empty() ? nullptr : Cameras().front();
}

void Camera::OnEnable() { AddTo(Cameras(), this, listIndex_); }

void Camera::OnDisable() {
  auto& list = Cameras();
  if (listIndex_ < 0) return;
  // Cameras are few and their order (creation) breaks depth ties: keep it.
  list.erase(list.begin() + listIndex_);
  for (size_t i = static_cast<size_t>(listIndex_); i < list.size(); ++i) list[i]->listIndex_ = static_cast<int>(i);
  listIndex_ = -1;
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Renderers(); }

void MeshRenderer::OnEnable() { AddTo(Renderers(), this, listIndex_); }

void MeshRenderer::OnDisable() {
  auto& list = Renderers();
  if (listIndex_ < 0) return;
  MeshRenderer* last = list.back();
  list[static_cast<size_t>(listIndex_)] = last;
  last->listIndex_ = listIndex_;
  list.pop_back();
  listIndex_ = -1;
}

}  // namespace zv
