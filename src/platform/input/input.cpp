// Input: a queue of raw events applied once per frame. Buffers are reserved up
// front and reused, so the steady loop does not allocate.
#include "platform/input/input.h"

#include <array>

#include "platform/object/engine.h"

namespace zv {

namespace {

enum class RawKind { Pointer, Wheel, Key, Pad };
struct RawEvent {
  RawKind kind = RawKind::Key;
  PointerEvent pointer;
  WheelEvent wheel;
  int code = 0;
  bool down = false;
  bool nextFrame = false;  // held back one frame (the release of PressKey)
};

constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kPads = static_cast<int>(PadButton::Count);

// Three stages live here: what was pushed since the last Update (queue, pendingText), what waits
// one more frame (deferred), and what the current frame reads (the rest). Clearing a vector keeps
// its capacity, so the reserved room serves again.
struct State {
  std::vector<RawEvent> queue;
  std::vector<RawEvent> deferred;
  std::vector<PointerEvent> frameEvents;
  std::vector<WheelEvent> frameWheel;
  std::array<bool, kKeys> key{}, keyDown{}, keyUp{};
  std::array<bool, kPads> pad{}, padDown{};
  // The id of the pointer that owns held and position, or -1 when none is down.
  int primaryId = -1;
  bool held = false;
  Vec2 position;
  int systemResetCount = -1;
  std::string pendingText, frameText;
  State() {
    pendingText.reserve(64);
    frameText.reserve(64);
    queue.reserve(256);
    deferred.reserve(64);
    frameEvents.reserve(256);
    frameWheel.reserve(64);
  }
};

State& S() {
  static State s;
  return s;
}

void PushPointer(PointerPhase phase, Vec2 p, int id) {
  RawEvent e;
  e.kind = RawKind::Pointer;
  e.pointer = {id, phase, p};
  S().queue.push_back(e);
}

}  // namespace

void Input::PushPointerDown(Vec2 position, int id) { PushPointer(PointerPhase::Down, position, id); }
void Input::PushPointerMove(Vec2 position, int id) { PushPointer(PointerPhase::Move, position, id); }
void Input::PushWheel(Vec2 position, Vec2 notches) {
  RawEvent e;
  e.kind = RawKind::Wheel;
  e.wheel = {position, notches};
  S().queue.push_back(e);
}
void Input::PushPointerUp(Vec2 position, int id) { PushPointer(PointerPhase::Up, position, id); }

void Input::PushKey(Key key, bool down) {
  RawEvent e;
  e.kind = RawKind::Key;
  e.code = static_cast<int>(key);
  e.down = down;
  S().queue.push_back(e);
}

// Two entries go in together, but the release is marked to sit out one Update. A press pushed
// before frame 5 reads as held in frame 5 and as released in frame 6.
void Input::PressKey(Key key) {
  PushKey(key, true);
  RawEvent up;
  up.kind = RawKind::Key;
  up.code = static_cast<int>(key);
  up.down = false;
  up.nextFrame = true;
  S().queue.push_back(up);
}

void Input::PushPadButton(PadButton button, bool down) {
  RawEvent e;
  e.kind = RawKind::Pad;
  e.code = static_cast<int>(button);
  e.down = down;
  S().queue.push_back(e);
}

void Input::PushText(const std::string& utf8) { S().pendingText += utf8; }
const std::string& Input::textTyped() { return S().frameText; }

// Key::Count is turned away here because it would index one past the end of the array.
bool Input::GetKey(Key key) { return key < Key::Count && S().key[static_cast<int>(key)]; }
bool Input::GetKeyDown(Key key) { return key < Key::Count && S().keyDown[static_cast<int>(key)]; }
bool Input::GetKeyUp(Key key) { return key < Key::Count && S().keyUp[static_cast<int>(key)]; }
bool Input::GetPadButton(PadButton b) { return b < PadButton::Count && S().pad[static_cast<int>(b)]; }
bool Input::GetPadButtonDown(PadButton b) { return b < PadButton::Count && S().padDown[static_cast<int>(b)]; }
const std::vector<PointerEvent>& Input::pointerEvents() { return S().frameEvents; }
const std::vector<WheelEvent>& Input::wheelEvents() { return S().frameWheel; }
bool Input::pointerHeld() { return S().held; }
Vec2 Input::pointerPosition() { return S().position; }

// One-frame state is emptied first, while key, pad, held and position carry over until an event
// changes them.
void Input::Update() {
  State& s = S();
  s.frameEvents.clear();
  s.frameWheel.clear();
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.padDown.fill(false);
  s.frameText.assign(s.pendingText);
  s.pendingText.clear();
  // Releases held back by PressKey come first: they belong to this frame.
  s.queue.insert(s.queue.begin(), s.deferred.begin(), s.deferred.end());
  // Emptied before the loop, since the loop fills it again with the releases meant for the next
  // frame.
  s.deferred.clear();
  for (size_t i = 0; i < s.queue.size(); ++i) {
    // A copy, so that the mark can be taken off before the event is put aside; otherwise it would
    // be put aside again in each later frame.
    RawEvent e = s.queue[i];
    if (e.nextFrame) {
      e.nextFrame = false;
      s.deferred.push_back(e);
      continue;
    }
    switch (e.kind) {
      case RawKind::Pointer: {
        const PointerEvent& p = e.pointer;
        s.frameEvents.push_back(p);
        // The first finger down becomes the primary pointer and a second one does not replace it.
        // When finger 1 lifts while finger 2 stays down, nothing is held until another Down
        // arrives.
        if (p.phase == PointerPhase::Down && s.primaryId < 0) {
          s.primaryId = p.id;
          s.held = true;
        }
        // Moves made while no pointer is down still reach frameEvents but leave position alone.
        // After a release, position keeps the place of the release.
        if (p.id == s.primaryId) {
          s.position = p.position;
          if (p.phase == PointerPhase::Up) {
            s.primaryId = -1;
            s.held = false;
          }
        }
        break;
      }
      case RawKind::Wheel:
        s.frameWheel.push_back(e.wheel);
        break;
      case RawKind::Key:
        // An edge is noted only when the state really changes, so a repeated down gives no second
        // keyDown. A press and release in the same frame sets both keyDown and keyUp and leaves
        // key false, so a tap shorter than a frame is still seen through GetKeyDown.
        if (e.down && !s.key[e.code]) s.keyDown[e.code] = true;
        if (!e.down && s.key[e.code]) s.keyUp[e.code] = true;
        s.key[e.code] = e.down;
        break;
      case RawKind::Pad:
        if (e.down && !s.pad[e.code]) s.padDown[e.code] = true;
        s.pad[e.code] = e.down;
        break;
    }
  }
  s.queue.clear();
}

// Can be called repeatedly: the reset count differs from the stored one at the first call and
// after an engine reset, and only then is Update registered. A second registration would run
// Update twice a frame, and the second run would wipe the events of the first.
void Input::EnsureSystem() {
  State& s = S();
  if (s.systemResetCount == Engine::resetCount()) return;
  s.systemResetCount = Engine::resetCount();
  Clear();
  Engine::Get().AddSystem(Phase::Input, [] { Input::Update(); });
}

// Leaves systemResetCount alone, because the registration with the engine still stands.
void Input::Clear() {
  State& s = S();
  s.queue.clear();
  s.deferred.clear();
  s.frameEvents.clear();
  s.frameWheel.clear();
  s.pendingText.clear();
  s.frameText.clear();
  s.key.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.pad.fill(false);
  s.padDown.fill(false);
  s.primaryId = -1;
  s.held = false;
  s.position = {};
}

}  // namespace zv
