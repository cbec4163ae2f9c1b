// Scroll lists and simple layout.
//
// ScrollRect: its own rectangle is the viewport (children are clipped to it);
// RectMask clips the same way without scrolling.
// dragging moves `content`; a sideways list laid right to left starts at the right. Elastic lists may be pulled past their ends and
// spring back; released lists keep moving and slow down by decelerationRate
// (the fraction of speed kept per second). Runs on unscaled time, so lists
// scroll while the game is paused.
//
// LayoutGroup stacks its active children from the top (vertical) or the left
// (horizontal) using each child's LayoutElement preferred size (else its own
// size), and with fitContent resizes itself to hold them (a list's content).
#pragma once
#include "platform/object/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_event.h"

namespace zv {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public ComponentT<ScrollRect, UIBehaviour> {
 public:
  Ref<RectTransform> content;
  bool horizontal = false;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;
  bool clip = true;
  float wheelStep = 60;  // canvas units per wheel notch
  // Shown while more of the content lies past the view's end (below, or past
  // the reading end of a sideways list): a fade or an arrow saying there is more.
  Ref<GameObject> moreHint;

  Vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  // 0 at the start (top / left) to 1 at the end; the list's scroll position.
  float normalizedPosition() const;
  void SetNormalizedPosition(float t);
  // Scrolls the least distance that shows the whole of `child` (a part of the
  // content); false when either has no place on a canvas yet.
  bool Reveal(GameObject* child);

  bool WantsDrag() const override { return true; }
  void OnBeginDrag(const PointerData& p) override;
  void OnDrag(const PointerData& p) override;
  void OnEndDrag(const PointerData& p) override;
  // A wheel notch moves the list by wheelStep, never past its ends.
  bool OnScroll(const PointerData& p, Vec2 notches) override;
  void LateUpdate() override;

 private:
  // How far the content lies outside the allowed range after moving its
  // anchored position by extraMove, as a move of its anchored position.
  Vec2 OutOfBounds(Vec2 extraMove) const;
  bool Frames(Rect& view, Rect& contentRect, bool* mirrored = nullptr) const;
  float AnchoredX() const;
  void ShowMoreHint();  // -1 when the content is laid right to left
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 velocity_;
  Vec2 previousPosition_;
  bool dragging_ = false;
  Vec2 springVelocity_;
};

// Clips its children to its own rectangle, as a scroll list's viewport does,
// without scrolling: a row that grows reveals its lower part as it opens.
class RectMask : public ComponentT<RectMask> {};

class LayoutElement : public ComponentT<LayoutElement> {
 public:
  float preferredWidth = -1;  // -1: use the rectangle's own size
  float preferredHeight = -1;
  bool ignoreLayout = false;
};

class LayoutGroup : public ComponentT<LayoutGroup> {
 public:
  bool vertical = true;
  float spacing = 0;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  bool stretchChildren = true;  // children fill the cross direction
  bool fitContent = false;      // resize this rectangle along the stacking direction
  void LateUpdate() override { Arrange(); }
  void Arrange();
};

}  // namespace zv
