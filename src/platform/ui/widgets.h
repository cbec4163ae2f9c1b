// Interactive widgets: Button, Slider and TouchArea (a full-screen pointer pad).
// They sit next to a Graphic (usually an Image) that catches the pointer.
#pragma once
#include <functional>
#include <vector>

#include "platform/object/object.h"
#include "platform/ui/graphic.h"

namespace zv {

class Button : public ComponentT<Button, UIBehaviour> {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // none: the Graphic on the same object
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<std::function<void()>> onClick;

  void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
  // Runs the click handlers (as a tap would).
  void Click();
  // Told of every click that runs its handlers, before they run (null by default).
  static inline void (*onClicked)(const Button& button) = nullptr;
  bool pressed() const { return pressed_; }

  // The press look: held, the button is drawn smaller, to pressScale (its graphic
  // and what lies on it); let go, it springs back past its size and settles, on
  // real time. What it catches stays its whole rectangle throughout.
  float pressScale = 0.93f;
  // How far it is pressed in now: 0 at rest, 1 fully in (overshoots below 0 on the way back).
  float squeeze() const { return squeeze_; }

  bool OnPointerDown(const PointerData&) override;
  void OnPointerUp(const PointerData&) override;
  void OnPointerClick(const PointerData&) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Squeeze();
  void StartSqueeze();
  void ShowSqueeze(float factor);
  bool pressed_ = false;
  float squeeze_ = 0, squeezeSpeed_ = 0;
  bool squeezing_ = false;
  // What lies on the button, drawn smaller with it, and the scales it had.
  static constexpr int kMostOnTop = 6;
  Ref<GameObject> onTop_[kMostOnTop];
  Vec3 onTopScale_[kMostOnTop];
  int onTopCount_ = 0;
};

// A value between minValue and maxValue set by pressing or dragging along x. The
// fill rectangle's right anchor and the handle's anchors follow the value.
class Slider : public ComponentT<Slider, UIBehaviour> {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;  // setting it directly does not notify; SetValue does
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  std::vector<std::function<void(float)>> onValueChanged;

  void SetValue(float v);
  float normalizedValue() const;

  bool OnPointerDown(const PointerData& p) override;
  bool WantsDrag() const override { return interactable; }
  void OnDrag(const PointerData& p) override;
  void LateUpdate() override;

 private:
  void SetFromPointer(const PointerData& p);
  float Clamp(float v) const;
};

// An invisible raycast target (usually stretched over the whole screen, behind
// everything) that reports pointer down, held every frame, and up, in screen pixels.
class TouchArea : public ComponentT<TouchArea, Graphic> {
 public:
  std::vector<std::function<void(const PointerData&)>> onPointerDown;
  std::vector<std::function<void(const PointerData&)>> onPointerHeld;
  std::vector<std::function<void(const PointerData&)>> onPointerUp;

  TouchArea() { color = {1, 1, 1, 0}; }
  bool isPressed() const { return pressed_; }
  Vec2 pointerPosition() const { return position_; }  // screen pixels

  bool OnPointerDown(const PointerData& p) override;
  void OnPointerHeld(const PointerData& p) override;
  void OnPointerUp(const PointerData& p) override;

 private:
  bool pressed_ = false;
  Vec2 position_;
};

}  // namespace zv
