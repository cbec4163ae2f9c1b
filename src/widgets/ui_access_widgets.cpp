// The widget half of ui_access.h, kept apart from the language helpers because
// it is the only game file that knows the widget, input and effect classes.
#include <cmath>

#include "widgets/ui_access.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/particles.h"
#include "platform/panels2d/body2d.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace ui {

bool HasLabel(const LabelRef& label) { return static_cast<bool>(label); }

void SetText(const LabelRef& label, const std::string& text) {
  if (label) label->text = text;
}

// Text is replaced in every case, but an empty font name means "keep the font the label has", so a
// blank entry in a font list cannot wipe it.
void SetText(const LabelRef& label, const std::string& text, const std::string& font) {
  if (!label) return;
  label->text = text;
  if (!font.empty()) label->font = font;
}

std::string GetText(const LabelRef& label) { return label ? label->text : std::string(); }

int TextCharacters(const LabelRef& label) {
  if (!label) return 0;
  int n = 0;
  // In UTF-8 each byte after a character's first has the form 10xxxxxx, so skipping those counts
  // code points. "é" is C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not, giving 1. A
  // combining accent stored separately counts as one more.
  for (unsigned char c : label->text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void SetTextColor(const LabelRef& label, zv::Color color) {
  if (label) label->color = color;
}

// Only the bottom colour is set here; the label's own colour stays as it was, and no helper here
// turns the gradient off again.
void SetGradientEnd(const LabelRef& label, zv::Color color) {
  if (!label) return;
  label->gradient = true;
  label->gradientBottom = color;
}

int FontSize(const LabelRef& label) { return label ? label->fontSize : 0; }

void SetFontSize(const LabelRef& label, int size) {
  if (label) label->fontSize = size;
}

// A missing label yields a default-constructed colour, so a caller that must tell the two apart
// asks HasLabel first.
zv::Color TextColor(const LabelRef& label) { return label ? label->color : zv::Color{}; }

LabelRef LabelOf(const zv::GameObject* object) { return object ? object->GetComponent<zv::Label>() : nullptr; }
ButtonRef ButtonOf(const zv::GameObject* object) { return object ? object->GetComponent<zv::Button>() : nullptr; }

// Switches the whole object, so whatever else sits on it or beneath it goes with the label.
// SetImageEnabled below switches just the image component and leaves its object active.
void SetLabelShown(const LabelRef& label, bool on) {
  if (label) label->gameObject()->SetActive(on);
}

void SetFill(const ImageRef& image, float amount) {
  if (image) image->fillAmount = amount;
}

void SetSprite(const ImageRef& image, const zv::Sprite* sprite) {
  if (image) image->sprite = sprite;
}

const zv::Sprite* ImageSprite(const ImageRef& image) { return image ? image->sprite : nullptr; }

void SetImageEnabled(const ImageRef& image, bool on) {
  if (image) image->SetEnabled(on);
}

void SetImageColor(const ImageRef& image, zv::Color color) {
  if (image) image->color = color;
}

zv::Color ImageColor(const ImageRef& image) { return image ? image->color : zv::Color{}; }
ImageRef ImageOf(const zv::GameObject* object) { return object ? object->GetComponent<zv::Image>() : nullptr; }

bool HasButton(const ButtonRef& button) { return static_cast<bool>(button); }

void SetInteractable(const ButtonRef& button, bool on) {
  if (button) button->interactable = on;
}

// A missing button reads as not interactable, the same answer as a disabled one; HasButton
// separates the two cases.
bool Interactable(const ButtonRef& button) { return button && button->interactable; }

namespace {
// The one lookup behind all the trigger and state helpers below. An animator without a controller
// has no triggers or states to act on, so it is treated like a missing one, and HasAnimator
// reports false for it too.
zv::Animator* AnimatorOf(const zv::GameObject* object) {
  auto* a = object ? object->GetComponent<zv::Animator>() : nullptr;
  return a && a->controller ? a : nullptr;
}
}  // namespace

void SetTrigger(zv::GameObject* object, const std::string& trigger) {
  if (zv::Animator* a = AnimatorOf(object)) a->SetTrigger(trigger);
}

void ResetTrigger(zv::GameObject* object, const std::string& trigger) {
  if (zv::Animator* a = AnimatorOf(object)) a->ResetTrigger(trigger);
}

void PlayState(zv::GameObject* object, const std::string& state) {
  if (zv::Animator* a = AnimatorOf(object)) a->Play(state);
}

void EnableAnimator(zv::GameObject* object) {
  if (zv::Animator* a = AnimatorOf(object)) a->SetEnabled(true);
}

bool HasAnimator(const zv::GameObject* object) { return AnimatorOf(object) != nullptr; }

bool HasClip(const zv::GameObject* object, const std::string& clip) {
  auto* animation = object ? object->GetComponent<zv::Animation>() : nullptr;
  return animation && animation->GetState(clip) != nullptr;
}

// An unknown clip name leaves the component untouched, including whatever it is playing now.
void PlayClip(zv::GameObject* object, const std::string& clip, float speed, bool loop) {
  auto* animation = object ? object->GetComponent<zv::Animation>() : nullptr;
  zv::AnimationState* state = animation ? animation->GetState(clip) : nullptr;
  if (!state) return;
  // Speed, time and wrap mode belong to the clip's state and would carry over from an earlier
  // call, so all three are set every time, before Play starts the clip. Resetting the time makes a
  // repeated call begin from the first frame.
  state->speed = speed;
  state->time = 0;
  state->wrapMode = loop ? zv::WrapMode::Loop : zv::WrapMode::Once;
  animation->Play(clip);
}

// Answers for the component as a whole; it does not say which clip is playing.
bool IsPlayingClip(const zv::GameObject* object) {
  auto* animation = object ? object->GetComponent<zv::Animation>() : nullptr;
  return animation && animation->isPlaying();
}

void PlayParticles(zv::GameObject* object) {
  if (!object) return;
  if (auto* particles = object->GetComponent<zv::ParticleSystem>()) particles->Play();
}

void StopParticles(zv::GameObject* object) {
  if (!object) return;
  if (auto* particles = object->GetComponent<zv::ParticleSystem>()) particles->Stop();
}

bool BackKeyDown() { return zv::Input::backKeyDown(); }

void AddPanelForce(zv::GameObject* object, zv::Vec2 force) {
  if (auto* body = object ? object->GetComponent<zv::Body2D>() : nullptr) body->AddForce(force);
}

// The value is sizeDelta, which is measured against the anchors: it equals width and height when
// they meet in one point, while a rectangle stretched over its parent can read near zero.
// SetRectSize writes the same field, so a size read here can be put back unchanged.
zv::Vec2 RectSize(const zv::GameObject* object) {
  auto* rect = object ? object->GetComponent<zv::RectTransform>() : nullptr;
  return rect ? rect->sizeDelta : zv::Vec2{};
}

void SetRectSize(zv::GameObject* object, zv::Vec2 size) {
  if (auto* rect = object ? object->GetComponent<zv::RectTransform>() : nullptr) rect->sizeDelta = size;
}

}  // namespace ui
