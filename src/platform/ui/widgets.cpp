// Button, slider and touch-area behaviour.
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/time/time.h"

namespace zv {

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  if (onClicked) onClicked(*this);
  // A handler may add handlers; run only those present now, by index.
  const size_t n = onClick.size();
  for (size_t i = 0; i < n && i < onClick.size(); ++i)
    if (onClick[i]) onClick[i]();
}

bool Button::OnPointerDown(const PointerData&) {
  pressed_ = interactable;
  return true;  // a disabled button still takes the press, so nothing behind it reacts
}

void Button::OnPointerUp(const PointerData&) { pressed_ = false; }

void Button::OnPointerClick(const PointerData&) {
  // A tap too quick to be seen held still dips the button once.
  if (!squeezing_ && interactable) {
    StartSqueeze();
    squeezeSpeed_ = 16;
  }
  Click();
}

void Button::StartSqueeze() {
  squeezing_ = true;
  onTopCount_ = 0;
  for (Transform* t : transform()->children()) {
    if (onTopCount_ >= kMostOnTop) break;
    onTop_[onTopCount_] = t->gameObject();
    onTopScale_[onTopCount_++] = t->localScale;
  }
}

void Button::ShowSqueeze(float factor) {
  Graphic* g = targetGraphic.get();
  if (!g) g = GetComponent<Graphic>();
  if (g) g->drawScale = factor;
  for (int i = 0; i < onTopCount_; ++i)
    if (GameObject* o = onTop_[i].get()) o->transform.localScale = onTopScale_[i] * factor;
}

void Button::OnDisable() {
  pressed_ = false;
  // Hidden mid-spring: back to its size at once.
  if (squeezing_) ShowSqueeze(1);
  squeezing_ = false;
  squeeze_ = squeezeSpeed_ = 0;
}

void Button::Squeeze() {
  const float target = pressed_ ? 1.0f : 0.0f;
  if (!squeezing_) {
    if (!pressed_) return;  // at rest: nothing is touched
    StartSqueeze();
  }
  // An underdamped spring: quick in, and a little bounce on the way out.
  const float dt = std::min(Time::unscaledDeltaTime, 1.0f / 30.0f);
  const float stiffness = 900, damping = 2 * 0.42f * std::sqrt(stiffness);
  squeezeSpeed_ += (stiffness * (target - squeeze_) - damping * squeezeSpeed_) * dt;
  squeeze_ += squeezeSpeed_ * dt;
  if (!pressed_ && std::fabs(squeeze_) < 0.002f && std::fabs(squeezeSpeed_) < 0.05f) {
    squeeze_ = squeezeSpeed_ = 0;
    squeezing_ = false;
    ShowSqueeze(1);
    return;
  }
  ShowSqueeze(1 - (1 - pressScale) * squeeze_);
}

void Button::LateUpdate() {
  Squeeze();
  Graphic* g = targetGraphic.get();
  if (!g) g = GetComponent<Graphic>();
  if (!g) return;
  g->tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
}

float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = mathf::Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

// Equal ends give 0 instead of dividing by zero. A reversed range works: from 10 down to 0, value
// 7.5 gives 0.25.
float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float v) {
  v = Clamp(v);
  // Compared after clamping and rounding, so a drag within one whole step notifies nobody.
  if (v == value) return;
  value = v;
  for (size_t i = 0; i < onValueChanged.size(); ++i)
    if (onValueChanged[i]) onValueChanged[i](value);
}

void Slider::SetFromPointer(const PointerData& p) {
  if (!interactable) return;
  // The fill's parent (the fill area) spans the track when there is one.
  const GameObject* area = gameObject();
  if (RectTransform* f = fillRect.get())
    if (Transform* parent = f->gameObject()->transform.parent()) area = parent->gameObject();
  UIFrame frame;
  if (!ComputeUIFrame(area, frame)) return;
  Rect r = frame.world();
  float x = frame.Unturn(p.position).x;
  float t = r.size().x > 0 ? mathf::Clamp01((x - r.min.x) / r.size().x) : 0.0f;
  if (frame.mirrored) t = 1 - t;  // the fill grows from the right, as it is drawn
  SetValue(minValue + (maxValue - minValue) * t);
}

bool Slider::OnPointerDown(const PointerData& p) {
  SetFromPointer(p);
  return true;
}

void Slider::OnDrag(const PointerData& p) { SetFromPointer(p); }

void Slider::LateUpdate() {
  // Catches direct writes to value or its limits; onValueChanged is not called for this
  // correction.
  value = Clamp(value);
  float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin.x = 0;
    f->anchorMax.x = t;
  }
  if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

bool TouchArea::OnPointerDown(const PointerData& p) {
  pressed_ = true;
  // State is set before the handlers run, so they can already read it from the area.
  position_ = p.screenPosition;
  for (size_t i = 0; i < onPointerDown.size(); ++i) onPointerDown[i](p);
  return true;
}

void TouchArea::OnPointerHeld(const PointerData& p) {
  // The area handles no drags, so this is where its position follows a moving pointer.
  position_ = p.screenPosition;
  for (size_t i = 0; i < onPointerHeld.size(); ++i) onPointerHeld[i](p);
}

void TouchArea::OnPointerUp(const PointerData& p) {
  pressed_ = false;
  position_ = p.screenPosition;
  for (size_t i = 0; i < onPointerUp.size(); ++i) onPointerUp[i](p);
}

}  // namespace zv
