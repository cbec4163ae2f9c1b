/*
 * Works out world position, rotation and scale on demand by recursing up the parent chain. Nothing
 * is cached, so a changed local value shows at once in the whole subtree, and the world setters
 * convert back into the parent's space before storing. SetParent keeps the links on both sides in
 * step, then has the object recompute its active state.
 */
#include "platform/object/transform.h"

#include <algorithm>

#include "platform/object/game_object.h"

namespace zv {

Vec3 Transform::TransformPoint(Vec3 p) const {
  // Scale, then rotate, then move: with scale 2, no rotation and localPosition x = 1, a point at x
  // = 3 lands at 7.
  Vec3 inParent = localPosition + localRotation * Vec3::Scale(localScale, p);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 q = localRotation.Inverse() * (inParent - localPosition);
  // Undoes the steps in reverse, (7 - 1) / 2 = 3; an axis with almost no scale yields 0 instead of
  // a division by zero.
  auto inv = [](float s) { return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f; };
  return {q.x * inv(localScale.x), q.y * inv(localScale.y), q.z * inv(localScale.z)};
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quat world) {
  localRotation = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
  // Multiplies per axis and ignores rotation, so under a rotated parent with uneven scale it is
  // only an approximation.
  return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale) : localScale;
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
  Vec3 worldDelta = worldSpace ? delta : rotation() * delta;
  SetPosition(position() + worldDelta);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Read before the links change, since these getters go through parent_.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  bool wasActive = gameObject_->activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    // A world scale of 6 under a parent scale of 2 becomes a local 3; under a near-zero parent
    // scale the world value is stored as it is.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  // Last, because the hooks this may run should see the new parent and the final local values.
  gameObject_->OnHierarchyActiveChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // The index counts positions without this transform: moving a to 2 in [a, b, c] gives [b, c, a],
  // and larger values also mean the end.
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    // The first child matching the head decides the result; if the rest of the path fails below
    // it, later siblings of the same name are not tried.
    if (c->gameObject_->name == head)
      return slash == std::string_view::npos ? c : c->Find(path.substr(slash + 1));
  }
  return nullptr;
}

}  // namespace zv
