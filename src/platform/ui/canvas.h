// The UI canvas and anchored rectangles.
//
// A Canvas (on the root of a UI tree) has a reference size of 480 x 800 units and
// is fitted to the window by the smaller of the two ratios (window width / 480,
// window height / 800), so the whole reference area is always visible. The canvas
// then spans the whole window: window size / scale, at least 480 x 800 units, the
// extra going to the longer side. Parts anchored to an edge or corner sit at the
// window's edges; centred parts stay centred. UI coordinates are these units with
// the origin at the bottom-left and y up, like pointer positions.
//
// A RectTransform places its object inside its parent's rectangle: anchors
// (fractions of the parent), a pivot (fraction of itself), the anchored position
// (pivot offset from the anchor point) and the size delta (size beyond the
// anchors' span). The Transform's localScale scales the rectangle and its
// children about the pivot; localPosition x/y is added to the anchored position
// (so position animations move UI too). The rotation about z turns the rectangle
// and its children about the pivot, counter-clockwise for positive angles, in
// drawing and in pointer hits; scroll clipping stays axis-aligned.
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"

namespace zv {

struct Rect {
  Vec2 min;
  Vec2 max;
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  static Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)}, {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
    if (r.max.x < r.min.x) r.max.x = r.min.x;
    if (r.max.y < r.min.y) r.max.y = r.min.y;
    return r;
  }
};

// The UI's reading direction, asked of the game (its current language). Right to
// left mirrors the whole interface: every rectangle is placed mirrored across its
// parent's (so rows, corners and close buttons swap sides at every level), labels
// swap left and right alignment, and images marked as pointing a way are drawn
// flipped. Content is never flipped otherwise: text, digits and pictures read as
// they are. A canvas or rectangle with keepLeftToRight (the parts laid against the
// 3D view, a word spelt out letter by letter) keeps its own and its children's
// left-to-right placement.
class ReadingDirection {
 public:
  static bool RightToLeft() { return source_ && source_(); }
  static void SetSource(bool (*source)()) { source_ = source; }

 private:
  static inline bool (*source_)() = nullptr;
};

class Canvas : public ComponentT<Canvas> {
 public:
  Vec2 referenceResolution{480, 800};
  int sortingOrder = 0;  // higher canvases draw over and get pointer events first
  bool keepLeftToRight = false;  // nothing on it mirrors (see ReadingDirection)

  // Screen pixels per canvas unit that fit a reference area into a screen; a
  // degenerate size counts as one pixel.
  static float FitScale(Vec2 screen, Vec2 reference);
  // Screen pixels per canvas unit for the current screen.
  float scaleFactor() const;
  // The canvas size in its own units (screen size / scale).
  Vec2 size() const;
  Vec2 ScreenToCanvas(Vec2 screen) const { return screen / scaleFactor(); }
  Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * scaleFactor(); }

  static const std::vector<Canvas*>& all();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  Canvas() = default;
  Canvas(const Canvas& o)
      : ComponentT<Canvas>(o),
        referenceResolution(o.referenceResolution),
        sortingOrder(o.sortingOrder),
        keepLeftToRight(o.keepLeftToRight) {}

 private:
  int listIndex_ = -1;
};

class RectTransform : public ComponentT<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  // Right to left, this rectangle and everything under it keep the left-to-right
  // placement (see ReadingDirection).
  bool keepLeftToRight = false;

  // Anchors at one point of the parent with a fixed size.
  void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f}) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotAt;
  }
  // Stretches over the parent, inset by the given margins (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
  }
  // The rectangle in canvas units (scale applied); false when no canvas is above.
  bool WorldRect(Rect& out) const;
};

// Where a UI object lies: its rectangle in its parent's layout space, the map
// (aligned = offset + scale * p) from its own layout space to canvas units as if
// nothing were rotated, and the turn of its own and its parents' rotations that
// then carries aligned points to the canvas (canvas = turnShift + R * aligned).
struct UIFrame {
  Rect rect;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
  Vec2 turn{1, 0};  // cosine and sine of the whole turn
  Vec2 turnShift{0, 0};
  Canvas* canvas = nullptr;
  bool mirrored = false;  // laid out right to left (its own place and its children's)
  Rect world() const;  // rect mapped to canvas units (scale about the pivot applied), before the turn
  bool turned() const { return turn.x != 1 || turn.y != 0; }
  Vec2 Turn(Vec2 aligned) const {
    return Vec2{turn.x * aligned.x - turn.y * aligned.y, turn.y * aligned.x + turn.x * aligned.y} + turnShift;
  }
  Vec2 Unturn(Vec2 canvasPoint) const {
    Vec2 d = canvasPoint - turnShift;
    return {turn.x * d.x + turn.y * d.y, -turn.y * d.x + turn.x * d.y};
  }
  Vec2 ToLayout(Vec2 canvasPoint) const;  // canvas units -> this object's layout space
};
// Computes the frame of any object under a canvas (an object without a
// RectTransform fills its parent). False when there is no canvas above.
bool ComputeUIFrame(const GameObject* object, UIFrame& out);

}  // namespace zv
