// Device input as the game sees it: pointer events (mouse and touch) and mouse
// wheel turns in screen pixels with the origin at the bottom-left and y up, the device back key,
// keyboard and gamepad state for the game to map, and typed text.
//
// Everything arrives through a queue (the window pushes what SDL reports, tests
// and the headless driver push scripted input) and is applied at the start of a
// frame, in Phase::Input, so a frame sees one consistent state. Call
// Input::EnsureSystem() once a frame loop exists (the window and the UI do).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace zv {

enum class Key { Left, Right, Up, Down, W, A, S, D, Space, Shift, Escape, F3, F11, F12, Backspace, Return, Count };
enum class PadButton { DPadLeft, DPadRight, DPadUp, DPadDown, A, B, Count };
enum class PointerPhase { Down, Move, Up };

// A turn of the mouse wheel: where the pointer was and how far it turned, in
// notches (y > 0: away from the player, which shows what lies above).
struct WheelEvent {
  Vec2 position;  // screen pixels, origin bottom-left, y up
  Vec2 notches;
};

struct PointerEvent {
  int id = 0;  // 0 for the mouse, touch fingers from 1
  PointerPhase phase = PointerPhase::Down;
  Vec2 position;  // screen pixels, origin bottom-left, y up
};

class Input {
 public:
  // Queued input, applied at the next Phase::Input.
  static void PushPointerDown(Vec2 position, int id = 0);
  static void PushPointerMove(Vec2 position, int id = 0);
  static void PushPointerUp(Vec2 position, int id = 0);
  static void PushWheel(Vec2 position, Vec2 notches);
  static void PushKey(Key key, bool down);
  // Down on the next frame, up on the frame after.
  static void PressKey(Key key);
  static void PushPadButton(PadButton button, bool down);

  // This frame's state.
  // Typed text (UTF-8) as the keyboard's layout makes it, delivered with the next frame.
  static void PushText(const std::string& utf8);
  // The text typed for this frame ("" when none).
  static const std::string& textTyped();
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // The device back key (Escape on desktop, back on Android) went down this frame.
  static bool backKeyDown() { return GetKeyDown(Key::Escape); }
  static bool GetPadButton(PadButton button);
  static bool GetPadButtonDown(PadButton button);
  // Pointer events of this frame, in the order they happened.
  static const std::vector<PointerEvent>& pointerEvents();
  // Wheel turns of this frame, in order.
  static const std::vector<WheelEvent>& wheelEvents();
  // The primary pointer (the first one down): held and its last position.
  static bool pointerHeld();
  static Vec2 pointerPosition();

  // Applies the queue; the registered Phase::Input system calls it.
  static void Update();
  // Registers the Phase::Input system (again after Engine::ResetForTests).
  static void EnsureSystem();
  // Forgets all state and queued input.
  static void Clear();
  // While set, the window passes on no device input (a replay plays its own).
  static inline bool deviceMuted = false;
};

}  // namespace zv
