// Canvas scaling and anchored layout. Frames are computed on demand by walking up
// to the canvas; UI trees are shallow, so this stays cheap without caching.
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/object/game_object.h"
#include "platform/ui/ui_event.h"
#include "platform/core/screen.h"

namespace zv {

namespace {
Vec2 ScreenSize() {
  return {static_cast<float>(std::max(1, Screen::width)), static_cast<float>(std::max(1, Screen::height))};
}

std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> list;
  return list;
}

// The turn of a UI object's own rotation: its z angle (the engine's Euler order
// puts z first) as cosine and sine, read from the rotation without trigonometry.
// Angles about x and y do not turn a flat rectangle.
Vec2 OwnTurn(const Quat& q) {
  if (q.x == 0 && q.y == 0 && q.z == 0) return {1, 0};
  Vec2 t{1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.x * q.y + q.w * q.z)};
  float length = std::sqrt(t.x * t.x + t.y * t.y);
  if (length < 1e-6f) return {1, 0};
  return t / length;
}

}  // namespace

float Canvas::FitScale(Vec2 screen, Vec2 reference) {
  float w = std::max(1.0f, screen.x), h = std::max(1.0f, screen.y);
  return std::min(w / std::max(1.0f, reference.x), h / std::max(1.0f, reference.y));
}

float Canvas::scaleFactor() const { return FitScale(ScreenSize(), referenceResolution); }

Vec2 Canvas::size() const {
  Vec2 screen = ScreenSize();
  return screen / FitScale(screen, referenceResolution);
}

const std::vector<Canvas*>& Canvas::all() { return Canvases(); }

void Canvas::Awake() { UISystem::EnsureSystem(); }

void Canvas::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(Canvases().size());
  Canvases().push_back(this);
}

void Canvas::OnDisable() {
  auto& list = Canvases();
  if (listIndex_ < 0) return;
  list.erase(list.begin() + listIndex_);
  for (size_t i = static_cast<size_t>(listIndex_); i < list.size(); ++i) list[i]->listIndex_ = static_cast<int>(i);
  listIndex_ = -1;
}

Rect UIFrame::world() const { return {offset + Vec2{rect.min.x * scale.x, rect.min.y * scale.y},
                                      offset + Vec2{rect.max.x * scale.x, rect.max.y * scale.y}}; }

Vec2 UIFrame::ToLayout(Vec2 canvasPoint) const {
  Vec2 p = Unturn(canvasPoint);
  return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0, scale.y != 0 ? (p.y - offset.y) / scale.y : 0};
}

bool ComputeUIFrame(const GameObject* g, UIFrame& out) {
  if (!g) return false;
  if (Canvas* c = g->GetComponent<Canvas>()) {
    out.canvas = c;
    out.mirrored = ReadingDirection::RightToLeft() && !c->keepLeftToRight;
    out.rect = {{0, 0}, c->size()};
    out.offset = {0, 0};
    out.scale = {1, 1};
    return true;
  }
  Transform* parent = g->transform.parent();
  if (!parent) return false;
  UIFrame pf;
  if (!ComputeUIFrame(parent->gameObject(), pf)) return false;
  out.canvas = pf.canvas;
  const RectTransform* rt = g->GetComponent<RectTransform>();
  out.mirrored = pf.mirrored && !(rt && rt->keepLeftToRight);
  Vec2 pivotPoint = pf.rect.center();
  if (rt) {
    Vec2 anchorMin = rt->anchorMin, anchorMax = rt->anchorMax, pivot = rt->pivot, position = rt->anchoredPosition;
    Vec2 extra{g->transform.localPosition.x, g->transform.localPosition.y};
    if (out.mirrored) {
      anchorMin.x = 1 - rt->anchorMax.x;
      anchorMax.x = 1 - rt->anchorMin.x;
      pivot.x = 1 - pivot.x;
      position.x = -position.x;
      extra.x = -extra.x;
    }
    Vec2 ps = pf.rect.size();
    Vec2 aMin{pf.rect.min.x + anchorMin.x * ps.x, pf.rect.min.y + anchorMin.y * ps.y};
    Vec2 aMax{pf.rect.min.x + anchorMax.x * ps.x, pf.rect.min.y + anchorMax.y * ps.y};
    Vec2 size = aMax - aMin + rt->sizeDelta;
    pivotPoint = Vec2{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y} + position + extra;
    out.rect.min = {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y};
    out.rect.max = out.rect.min + size;
  } else {
    out.rect = pf.rect;
  }
  // Scale about the pivot: p -> pv + (p - pv) * s, composed with the parent's map.
  Vec2 s{g->transform.localScale.x, g->transform.localScale.y};
  Vec2 local{pivotPoint.x * (1 - s.x), pivotPoint.y * (1 - s.y)};
  out.offset = pf.offset + Vec2{pf.scale.x * local.x, pf.scale.y * local.y};
  out.scale = {pf.scale.x * s.x, pf.scale.y * s.y};
  // Its own turn about its pivot (in aligned canvas units), then the parents' turn.
  Vec2 own = OwnTurn(g->transform.localRotation);
  out.turn = {pf.turn.x * own.x - pf.turn.y * own.y, pf.turn.y * own.x + pf.turn.x * own.y};
  out.turnShift = pf.turnShift;
  if (own.x != 1 || own.y != 0) {
    Vec2 pv = pf.offset + Vec2{pf.scale.x * pivotPoint.x, pf.scale.y * pivotPoint.y};
    Vec2 turnedPv{own.x * pv.x - own.y * pv.y, own.y * pv.x + own.x * pv.y};
    Vec2 d = pv - turnedPv;
    out.turnShift = pf.turnShift + Vec2{pf.turn.x * d.x - pf.turn.y * d.y, pf.turn.y * d.x + pf.turn.x * d.y};
  }
  return true;
}

bool RectTransform::WorldRect(Rect& out) const {
  UIFrame f;
  if (!ComputeUIFrame(gameObject(), f)) return false;
  out = f.world();
  return true;
}

}  // namespace zv
