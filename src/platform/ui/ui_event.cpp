// Pointer routing to the topmost target. Lists used per frame are reserved once
// and reused.
#include "platform/ui/ui_event.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/object/engine.h"
#include "platform/object/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll.h"

namespace zv {

namespace {

// Pointer events become callbacks on UI components here, with one slot of state carrying a pointer
// from its press to its release. A down event raycasts once and stores who took the press, who
// wants drags and on which canvas; moves and the release then go to those stored targets, wherever
// the pointer is by then. Wheel turns keep no state and raycast afresh. Drawing order and hit
// testing share one tree walk, read backwards for hits.
struct PointerState {
  // A negative id marks a free slot.
  int id = -1;
  Ref<UIBehaviour> press;
  Ref<UIBehaviour> drag;
  bool dragging = false;
  Vec2 pressScreen;
  Vec2 lastScreen;
  Ref<Canvas> canvas;
};

struct Routing {
  int systemResetCount = -1;
  // RaycastTop refills both lists on each call, so their contents don't outlast the next raycast.
  std::vector<Canvas*> canvases;
  std::vector<Graphic*> graphics;
  PointerState pointers[10];
  Routing() {
    canvases.reserve(32);
    graphics.reserve(1024);
  }
};

Routing& R() {
  static Routing r;
  return r;
}

// Parents are added before their children, which gives drawing order. An inactive object drops its
// whole subtree.
void Collect(GameObject* g, bool clipped, Rect clip, std::vector<Graphic*>& out) {
  if (!g->activeInHierarchy()) return;
  for (auto& c : g->components()) {
    if (auto* gr = dynamic_cast<Graphic*>(c.get())) {
      gr->clipped = clipped;
      gr->clipRect = clip;
      if (gr->enabled()) out.push_back(gr);
    }
  }
  const ScrollRect* s = g->GetComponent<ScrollRect>();
  const RectMask* mask = g->GetComponent<RectMask>();
  if ((s && s->enabled() && s->clip) || (mask && mask->enabled())) {
    UIFrame f;
    if (ComputeUIFrame(g, f)) {
      // Set after this object's own graphics were stored, so a mask clips its children and not
      // itself. Nested masks intersect; clip is a by-value copy, so siblings are unaffected.
      clip = clipped ? Rect::Intersect(clip, f.world()) : f.world();
      clipped = true;
    }
  }
  for (Transform* t : g->transform.children()) Collect(t->gameObject(), clipped, clip, out);
}

PointerState* StateFor(int id, bool create) {
  Routing& r = R();
  for (PointerState& p : r.pointers)
    if (p.id == id) return &p;
  if (!create) return nullptr;
  // With all ten slots taken the new pointer gets none, and its later moves and release are
  // ignored too.
  for (PointerState& p : r.pointers)
    if (p.id < 0) {
      p = PointerState{};
      p.id = id;
      return &p;
    }
  return nullptr;
}

// Call this before updating lastScreen, or delta comes out zero. At scale 2, a move from x = 100
// to x = 130 pixels gives a delta of 15 units.
PointerData MakeData(const PointerState& s, Vec2 screen, Canvas* canvas) {
  PointerData d;
  d.id = s.id;
  d.canvas = canvas;
  d.screenPosition = screen;
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  d.position = screen / scale;
  d.pressPosition = s.pressScreen / scale;
  d.delta = (screen - s.lastScreen) / scale;
  return d;
}

// An object counts as under itself; a null g gives false.
bool IsUnder(const GameObject* g, const GameObject* ancestor) {
  for (const Transform* t = g ? &g->transform : nullptr; t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

void HandleDown(PointerState& s, Vec2 screen) {
  s.pressScreen = s.lastScreen = screen;
  s.press.reset();
  s.drag.reset();
  s.dragging = false;
  Graphic* hit = UISystem::RaycastTop(screen);
  if (!hit) return;
  s.canvas.reset();
  UIFrame f;
  if (ComputeUIFrame(hit->gameObject(), f)) s.canvas = f.canvas;
  PointerData d = MakeData(s, screen, s.canvas.get());
  bool pressTaken = false;
  // Press and drag are looked for separately, so the climb goes on until both are found or the
  // root is passed. A button in a scroll list can take the press while the list gets the drag.
  for (const Transform* t = &hit->gameObject()->transform; t; t = t->parent()) {
    for (auto& c : t->gameObject()->components()) {
      auto* b = dynamic_cast<UIBehaviour*>(c.get());
      if (!b || !b->isActiveAndEnabled()) continue;
      if (!pressTaken && b->OnPointerDown(d)) {
        s.press = b;
        pressTaken = true;
      }
      if (!s.drag && b->WantsDrag()) s.drag = b;
    }
    if (pressTaken && s.drag) break;
  }
}

void HandleMove(PointerState& s, Vec2 screen) {
  PointerData d = MakeData(s, screen, s.canvas.get());
  s.lastScreen = screen;
  UIBehaviour* drag = s.drag.get();
  if (!drag) return;
  if (!s.dragging) {
    // Measured in canvas units: at scale 2 a threshold of 10 means 20 pixels. Once dragging is
    // set, moving back towards the press point doesn't end the drag.
    if ((d.position - d.pressPosition).Length() < UISystem::dragThreshold) return;
    s.dragging = true;
    // The drag takes over from a different press target: no click for it.
    if (UIBehaviour* press = s.press.get(); press && press != drag) {
      press->OnPointerUp(d);
      s.press.reset();
    }
    drag->OnBeginDrag(d);
  }
  drag->OnDrag(d);
}

void HandleWheel(const WheelEvent& e) {
  Graphic* hit = UISystem::RaycastTop(e.position);
  if (!hit) return;
  UIFrame f;
  if (!ComputeUIFrame(hit->gameObject(), f)) return;
  PointerData d;
  d.canvas = f.canvas;
  d.screenPosition = e.position;
  d.position = d.pressPosition = e.position / f.canvas->scaleFactor();
  for (const Transform* t = &hit->gameObject()->transform; t; t = t->parent())
    for (auto& c : t->gameObject()->components()) {
      auto* b = dynamic_cast<UIBehaviour*>(c.get());
      if (b && b->isActiveAndEnabled() && b->OnScroll(d, e.notches)) return;
    }
}

void HandleUp(PointerState& s, Vec2 screen) {
  PointerData d = MakeData(s, screen, s.canvas.get());
  s.lastScreen = screen;
  if (UIBehaviour* press = s.press.get()) {
    press->OnPointerUp(d);
    // Raycast after OnPointerUp, so changes made by that handler count. A hit on a child, such as
    // a button's label, still clicks the press target.
    Graphic* hit = UISystem::RaycastTop(screen);
    if (hit && IsUnder(hit->gameObject(), press->gameObject()) && press->isActiveAndEnabled()) press->OnPointerClick(d);
  }
  // A drag that never passed the threshold had no begin, so it gets no end.
  if (UIBehaviour* drag = s.drag.get(); drag && s.dragging) drag->OnEndDrag(d);
  s = PointerState{};
}

}  // namespace

void UISystem::EnsureSystem() {
  Routing& r = R();
  // Repeated calls do nothing until the engine's reset count changes; then old presses are dropped
  // and the system is registered again.
  if (r.systemResetCount == Engine::resetCount()) return;
  r.systemResetCount = Engine::resetCount();
  for (PointerState& p : r.pointers) p = PointerState{};
  Input::EnsureSystem();
  Engine::Get().AddSystem(Phase::Input, [] { UISystem::Process(); });
}

void UISystem::SortedCanvases(std::vector<Canvas*>& out) {
  out.assign(Canvas::all().begin(), Canvas::all().end());
  // Only root canvases draw; a canvas inside another is part of its parent's tree.
  out.erase(std::remove_if(out.begin(), out.end(),
                           [](Canvas* c) {
                             // Starts at the parent, so a canvas doesn't rule itself out.
                             for (Transform* t = c->gameObject()->transform.parent(); t; t = t->parent())
                               if (t->gameObject()->GetComponent<Canvas>()) return true;
                             return false;
                           }),
            out.end());
  // Stable like std::stable_sort but without its scratch buffer: this runs every
  // frame, over a handful of canvases.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j) std::swap(out[j], out[j - 1]);
}

void UISystem::CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out) {
  out.clear();
  Collect(canvas.gameObject(), false, {}, out);
}

Graphic* UISystem::RaycastTop(Vec2 screen) {
  Routing& r = R();
  SortedCanvases(r.canvases);
  // Backwards through both lists: with orders 0, 5, 5 the last canvas is tried first.
  for (auto it = r.canvases.rbegin(); it != r.canvases.rend(); ++it) {
    Canvas* c = *it;
    CollectGraphics(*c, r.graphics);
    Vec2 p = c->ScreenToCanvas(screen);
    for (auto g = r.graphics.rbegin(); g != r.graphics.rend(); ++g)
      if ((*g)->raycastTarget && (*g)->Raycast(p)) return *g;
  }
  return nullptr;
}

void UISystem::Process() {
  Routing& r = R();
  for (const PointerEvent& e : Input::pointerEvents()) {
    // Only a down event may claim a slot.
    PointerState* s = StateFor(e.id, e.phase == PointerPhase::Down);
    if (!s) continue;
    switch (e.phase) {
      case PointerPhase::Down: HandleDown(*s, e.position); break;
      case PointerPhase::Move: HandleMove(*s, e.position); break;
      case PointerPhase::Up: HandleUp(*s, e.position); break;
    }
  }
  for (const WheelEvent& e : Input::wheelEvents()) HandleWheel(e);
  // Pressed targets hear about it every frame until release.
  for (PointerState& s : r.pointers) {
    // A press and release within one frame has already freed its slot, so it gets no held call.
    if (s.id < 0) continue;
    if (UIBehaviour* press = s.press.get()) press->OnPointerHeld(MakeData(s, s.lastScreen, s.canvas.get()));
  }
}

}  // namespace zv
