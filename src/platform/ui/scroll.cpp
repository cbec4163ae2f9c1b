// Scroll list physics and stacking layout.
#include "platform/ui/scroll.h"

#include <cmath>

#include "platform/object/game_object.h"
#include "platform/time/time.h"

namespace zv {

// Both rectangles come out in the same world space, so callers can compare edges directly. On
// false the outputs are left untouched; mirrored is the content's own reading direction, not the
// view's.
bool ScrollRect::Frames(Rect& view, Rect& contentRect, bool* mirrored) const {
  RectTransform* c = content.get();
  UIFrame vf, cf;
  if (!c || !ComputeUIFrame(gameObject(), vf) || !ComputeUIFrame(c->gameObject(), cf)) return false;
  view = vf.world();
  contentRect = cf.world();
  if (mirrored) *mirrored = cf.mirrored;
  return true;
}

// A content laid right to left moves the opposite way to its anchored x, and
// starts at the right.
float ScrollRect::AnchoredX() const {
  // The factor works both ways: it turns a world x step into an anchored one and back. Without a
  // content or a frame it is 1.
  RectTransform* c = content.get();
  UIFrame cf;
  return c && ComputeUIFrame(c->gameObject(), cf) && cf.mirrored ? -1.0f : 1.0f;
}

// Returns the correction to add to move, in anchored units, so that the content lies within its
// bounds; zero means it fits. With a view from 0 to 100 and a content from -200 to 100, a move of
// -30 puts the top at 70 and the result is +30.
Vec2 ScrollRect::OutOfBounds(Vec2 move) const {
  Rect view, cr;
  bool mirrored = false;
  if (!Frames(view, cr, &mirrored)) return {};
  const float sx = mirrored ? -1.0f : 1.0f;
  cr.min = cr.min + Vec2{move.x * sx, move.y};
  cr.max = cr.max + Vec2{move.x * sx, move.y};
  Vec2 off;
  // A content smaller than the view keeps its start (top / left) at the view's.
  auto axis = [](float vmin, float vmax, float cmin, float cmax, bool startAtMax) {
    float vs = vmax - vmin, cs = cmax - cmin;
    if (cs <= vs) return startAtMax ? vmax - cmax : vmin - cmin;
    // The content is larger than the view here, so at most one of these two gaps can be open.
    if (cmin > vmin) return vmin - cmin;
    if (cmax < vmax) return vmax - cmax;
    return 0.0f;
  };
  if (horizontal) off.x = sx * axis(view.min.x, view.max.x, cr.min.x, cr.max.x, mirrored);
  // World y grows upwards, so the start of a vertical list is its max edge.
  if (vertical) off.y = axis(view.min.y, view.max.y, cr.min.y, cr.max.y, true);
  return off;
}

void ScrollRect::OnBeginDrag(const PointerData& p) {
  RectTransform* c = content.get();
  if (!c) return;
  dragging_ = true;
  // Pointer and content starts are kept as a pair: OnDrag works from them each time, so
  // rubber-band shortening does not add up from one event to the next.
  pointerStart_ = p.position;
  contentStart_ = c->anchoredPosition;
  previousPosition_ = c->anchoredPosition;
  velocity_ = {};
}

// Pulling past an end gives less and less: the usual rubber band.
static float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result keeps the sign of the pull and stays below viewSize: a pull of 100 on a view of 400
  // gives (1 - 1 / 1.1375) * 400, about 48.
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

void ScrollRect::OnDrag(const PointerData& p) {
  RectTransform* c = content.get();
  if (!c || !dragging_) return;
  Vec2 delta = p.position - pointerStart_;
  delta.x *= AnchoredX();
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Vec2 target = contentStart_ + delta;
  // OutOfBounds measures from where the content stands now, so it needs the step from there, not
  // the whole delta since the drag began.
  Vec2 move = target - c->anchoredPosition;
  Vec2 off = OutOfBounds(move);
  if (movementType == ScrollMovement::Elastic && (off.x != 0 || off.y != 0)) {
    Rect view, cr;
    Frames(view, cr);
    // Allowed past the end by a rubber-band share of the pull.
    if (off.x != 0) target.x += off.x - RubberDelta(off.x, view.size().x);
    // Adding off alone would stop at the edge; taking away the rubber share leaves that much
    // stretch. For off = -100 on a view of 400 the target changes by about -52, leaving 48 past
    // the end.
    if (off.y != 0) target.y += off.y - RubberDelta(off.y, view.size().y);
  } else if (movementType == ScrollMovement::Clamped) {
    target = target + off;
  }
  c->anchoredPosition = target;
}

// velocity_ is kept, so LateUpdate carries on with the speed it tracked during the drag.
void ScrollRect::OnEndDrag(const PointerData&) { dragging_ = false; }

bool ScrollRect::OnScroll(const PointerData&, Vec2 notches) {
  RectTransform* c = content.get();
  if (!c || dragging_) return false;
  // Turning away shows what lies above: the content moves down. A tilt to the
  // right shows what lies to the right; a sideways-only list takes the turn too,
  // away going back towards its start (the left, or the right when mirrored).
  Vec2 move;
  if (vertical) move.y = -notches.y * wheelStep;
  if (horizontal) {
    const float sx = AnchoredX();
    float worldX = -notches.x * wheelStep;
    if (!vertical) worldX += notches.y * wheelStep * sx;
    // Back to anchored units. The turn's share has been multiplied by sx twice, so it has the same
    // sign in both reading directions.
    move.x = worldX * sx;
  }
  if (move.x == 0 && move.y == 0) return false;
  // Clamped to the ends: the wheel never leaves a list stretched.
  Vec2 before = OutOfBounds({});
  // With 10 units left before the end and a step of 60, off is -50 and the content moves by 10.
  Vec2 off = OutOfBounds(move);
  if (before.x == 0) move.x += off.x;
  if (before.y == 0) move.y += off.y;
  c->anchoredPosition = c->anchoredPosition + move;
  // Otherwise a throw still running would carry on after the wheel step.
  velocity_ = {};
  return true;
}

void ScrollRect::ShowMoreHint() {
  GameObject* hint = moreHint.get();
  Rect view, cr;
  bool mirrored = false;
  if (!hint || !Frames(view, cr, &mirrored)) return;
  constexpr float kSlack = 2;  // canvas units: a row flush with the edge is all shown
  bool more = false;
  // Only the far end counts, and the vertical axis decides when both scroll. With the view's
  // bottom at -200, a content reaching -203 shows the hint and one reaching -202 does not.
  if (vertical) more = cr.min.y < view.min.y - kSlack;
  else if (horizontal) more = mirrored ? cr.min.x < view.min.x - kSlack : cr.max.x > view.max.x + kSlack;
  if (hint->activeSelf() != more) hint->SetActive(more);
}

void ScrollRect::LateUpdate() {
  ShowMoreHint();
  RectTransform* c = content.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime;
  // dt is a divisor below; the hint has already been updated by then.
  if (dt <= 0) return;
  Vec2 pos = c->anchoredPosition;
  if (dragging_) {
    // Track the drag speed, smoothed, for the throw.
    Vec2 v = (pos - previousPosition_) / dt;
    // The blend follows the frame time: at 60 frames a second each frame takes in about a sixth of
    // the new speed, and from 0.1 s upwards all of it.
    float k = mathf::Clamp01(dt * 10);
    velocity_ = velocity_ + (v - velocity_) * k;
  } else {
    Vec2 off = OutOfBounds({});
    for (int axis = 0; axis < 2; ++axis) {
      float& p = axis == 0 ? pos.x : pos.y;
      float& vel = axis == 0 ? velocity_.x : velocity_.y;
      float o = axis == 0 ? off.x : off.y;
      if (movementType == ScrollMovement::Elastic && o != 0) {
        float speed = vel;
        // The spring starts from the throw's speed, so a list flung past its end slows and returns
        // without a jolt.
        p = mathf::SmoothDamp(p, p + o, speed, elasticity, 1e9f, dt);
        vel = std::fabs(speed) < 1 ? 0 : speed;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // at 0.1, a speed of 1000 falls to 100.
        vel *= std::pow(decelerationRate, dt);
        if (std::fabs(vel) < 1) vel = 0;
        p += vel * dt;
      } else {
        vel = 0;
      }
    }
    if (movementType == ScrollMovement::Clamped) {
      // Written first because OutOfBounds reads the content's place from its transform, not from
      // pos.
      c->anchoredPosition = pos;
      pos = pos + OutOfBounds({});
    }
    if (!horizontal) pos.x = c->anchoredPosition.x;
    if (!vertical) pos.y = c->anchoredPosition.y;
    c->anchoredPosition = pos;
  }
  // Drag events move the content between updates; the next update takes its speed from this
  // position.
  previousPosition_ = c->anchoredPosition;
}

float ScrollRect::normalizedPosition() const {
  Rect view, cr;
  bool mirrored = false;
  if (!Frames(view, cr, &mirrored)) return 0;
  if (vertical) {
    float range = cr.size().y - view.size().y;
    // 0 is the top and 1 the bottom: with a content of 500 in a view of 300 and its top 50 above
    // the view's, -50 / -200 gives 0.25.
    return range > 0 ? mathf::Clamp01((view.max.y - cr.max.y) / -range) : 0.0f;
  }
  float range = cr.size().x - view.size().x;
  if (range <= 0) return 0.0f;
  return mathf::Clamp01(mirrored ? (cr.max.x - view.max.x) / range : (view.min.x - cr.min.x) / range);
}

bool ScrollRect::Reveal(GameObject* child) {
  RectTransform* c = content.get();
  Rect view, cr;
  UIFrame part;
  if (!c || !child || !Frames(view, cr) || !ComputeUIFrame(child, part)) return false;
  const Rect r = part.world();
  // A part beyond one edge of the view is moved just inside that edge.
  auto move = [](float vmin, float vmax, float rmin, float rmax) {
    // A part sticking out on both sides is aligned by its max edge. In a view from 0 to 300, a row
    // from -40 to 20 moves by +40.
    if (rmax > vmax) return vmax - rmax;
    if (rmin < vmin) return vmin - rmin;
    return 0.0f;
  };
  if (vertical) c->anchoredPosition.y += move(view.min.y, view.max.y, r.min.y, r.max.y);
  if (horizontal) c->anchoredPosition.x += AnchoredX() * move(view.min.x, view.max.x, r.min.x, r.max.x);
  velocity_ = {};
  return true;
}

void ScrollRect::SetNormalizedPosition(float t) {
  RectTransform* c = content.get();
  Rect view, cr;
  bool mirrored = false;
  if (!c || !Frames(view, cr, &mirrored)) return;
  t = mathf::Clamp01(t);
  if (vertical) {
    float range = std::max(0.0f, cr.size().y - view.size().y);
    // The inverse of normalizedPosition: the content's top goes range * t above the view's. A
    // content that fits has range 0 and goes to its start for any t.
    c->anchoredPosition.y += (view.max.y + range * t) - cr.max.y;
  } else {
    float range = std::max(0.0f, cr.size().x - view.size().x);
    // The step is worked out in world x and subtracted, since mirrored anchored x runs the other
    // way.
    if (mirrored) c->anchoredPosition.x -= (view.max.x + range * t) - cr.max.x;
    else c->anchoredPosition.x += (view.min.x - range * t) - cr.min.x;
  }
  velocity_ = {};
}

void LayoutGroup::Arrange() {
  UIFrame self;
  if (!ComputeUIFrame(gameObject(), self)) return;
  float cursor = vertical ? paddingTop : paddingLeft;
  int placed = 0;
  for (Transform* t : gameObject()->transform.children()) {
    GameObject* child = t->gameObject();
    if (!child->activeSelf()) continue;
    RectTransform* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    LayoutElement* le = child->GetComponent<LayoutElement>();
    if (le && le->ignoreLayout) continue;
    // Spacing goes only between placed children. With padding 10, spacing 5 and heights 40 and 60,
    // the tops lie at 10 and 55 and the cursor ends at 115.
    if (placed++ > 0) cursor += spacing;
    if (vertical) {
      // A negative preferred height counts as unset. Both y anchors are then put at the top, which
      // makes sizeDelta.y the full height.
      float h = le && le->preferredHeight >= 0 ? le->preferredHeight : rt->sizeDelta.y;
      rt->anchorMin = {stretchChildren ? 0.0f : 0.5f, 1};
      rt->anchorMax = {stretchChildren ? 1.0f : 0.5f, 1};
      rt->pivot = {0.5f, 1};
      // Half the padding difference shifts the centre: with 20 left and 10 right, a stretched
      // child is 30 narrower than the group and sits 5 to the right.
      rt->anchoredPosition = {(paddingLeft - paddingRight) * 0.5f, -cursor};
      rt->sizeDelta = {stretchChildren ? -(paddingLeft + paddingRight) : rt->sizeDelta.x, h};
      cursor += h;
    } else {
      float w = le && le->preferredWidth >= 0 ? le->preferredWidth : rt->sizeDelta.x;
      rt->anchorMin = {0, stretchChildren ? 0.0f : 0.5f};
      rt->anchorMax = {0, stretchChildren ? 1.0f : 0.5f};
      rt->pivot = {0, 0.5f};
      rt->anchoredPosition = {cursor, (paddingBottom - paddingTop) * 0.5f};
      rt->sizeDelta = {w, stretchChildren ? -(paddingTop + paddingBottom) : rt->sizeDelta.y};
      cursor += w;
    }
  }
  if (!fitContent) return;
  RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  float total = cursor + (vertical ? paddingBottom : paddingRight);
  // Only the part of the size the anchors do not give.
  UIFrame parent;
  Transform* p = gameObject()->transform.parent();
  if (!p || !ComputeUIFrame(p->gameObject(), parent)) return;
  Vec2 ps = parent.rect.size();
  // Size is anchor span times parent size plus sizeDelta: for a total of 400 with anchors spanning
  // half of a 300 parent, sizeDelta becomes 250.
  if (vertical) own->sizeDelta.y = total - (own->anchorMax.y - own->anchorMin.y) * ps.y;
  else own->sizeDelta.x = total - (own->anchorMax.x - own->anchorMin.x) * ps.x;
}

}  // namespace zv
