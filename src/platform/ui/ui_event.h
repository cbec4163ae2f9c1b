// Pointer routing. Each pointer event goes to the topmost raycast target under
// it: canvases by sortingOrder (highest first), and inside a canvas the graphic
// drawn last (later siblings and children draw over earlier ones). From that
// graphic's object the event bubbles up to the first UI behaviour that takes it.
//
// A press that starts a drag on a different behaviour (a button inside a scroll
// list) hands over to the drag: the button gets its pointer-up and no click.
// A wheel turn goes the same way, to the first behaviour under the pointer that
// takes it (a scroll list).
// The routing runs in Phase::Input, right after the input module.
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/ui/canvas.h"

namespace zv {

class Graphic;

struct PointerData {
  int id = 0;
  Vec2 screenPosition;   // pixels, origin bottom-left
  Vec2 position;         // canvas units of the target's canvas
  Vec2 pressPosition;    // canvas units where the press began
  Vec2 delta;            // canvas units moved since the previous event
  Canvas* canvas = nullptr;
};

// Base of every UI component that can receive pointer events.
class UIBehaviour : public Component {
 public:
  // Return true to take the press (it then gets up, click and held).
  virtual bool OnPointerDown(const PointerData&) { return false; }
  virtual void OnPointerHeld(const PointerData&) {}  // every frame while pressed
  virtual void OnPointerUp(const PointerData&) {}
  virtual void OnPointerClick(const PointerData&) {}
  // Return true to receive drags that start on this object or its children.
  virtual bool WantsDrag() const { return false; }
  virtual void OnBeginDrag(const PointerData&) {}
  virtual void OnDrag(const PointerData&) {}
  virtual void OnEndDrag(const PointerData&) {}
  // A wheel turn over this object or its children; return true to take it.
  virtual bool OnScroll(const PointerData&, Vec2 /*notches*/) { return false; }
};

class UISystem {
 public:
  // Registers the routing in Phase::Input (and the input module before it).
  static void EnsureSystem();
  // Routes this frame's pointer events.
  static void Process();
  // The topmost raycast target at a screen position, or nullptr.
  static Graphic* RaycastTop(Vec2 screenPosition);
  // Graphics of a canvas in drawing order, each with its clip rectangle set.
  static void CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out);
  // Canvases by sortingOrder, lowest first (drawing order).
  static void SortedCanvases(std::vector<Canvas*>& out);
  // Drag threshold in canvas units.
  static inline float dragThreshold = 10;
};

}  // namespace zv
