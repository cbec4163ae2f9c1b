// The few things the game's pages, dialogs and run HUD do to UI widgets and
// animation controllers (set a label's text and font, an image's fill or sprite,
// fire a panel's trigger), in one place, so their code reads as the game's own
// steps. Every call accepts a missing target and then does nothing: an object's
// widget is reached as ui::LabelOf(object), ui::ImageOf(object).
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/game_object.h"
#include "platform/ui/sprite.h"

namespace zv {
class Label;
class Image;
class Button;
}  // namespace zv

namespace ui {

// Widgets are reached through handles only, so game code never needs the widget
// classes themselves.
using LabelRef = zv::Ref<zv::Label>;
using ImageRef = zv::Ref<zv::Image>;
using ButtonRef = zv::Ref<zv::Button>;

// Text and the font family of the current language's list entry.
void SetText(const LabelRef& label, const std::string& text);
void SetText(const LabelRef& label, const std::string& text, const std::string& font);
std::string GetText(const LabelRef& label);
// Characters (not bytes) of the label's text, without copying it.
int TextCharacters(const LabelRef& label);
void SetTextColor(const LabelRef& label, zv::Color color);
// End colour of the label's vertical two-colour gradient (turns the gradient on).
void SetGradientEnd(const LabelRef& label, zv::Color color);
int FontSize(const LabelRef& label);
void SetFontSize(const LabelRef& label, int size);
zv::Color TextColor(const LabelRef& label);
bool HasLabel(const LabelRef& label);
// The widget on the object itself (empty when it has none).
LabelRef LabelOf(const zv::GameObject* object);
// Shows or hides the label's object.
void SetLabelShown(const LabelRef& label, bool on);
ButtonRef ButtonOf(const zv::GameObject* object);

void SetFill(const ImageRef& image, float amount);
void SetSprite(const ImageRef& image, const zv::Sprite* sprite);
const zv::Sprite* ImageSprite(const ImageRef& image);
void SetImageEnabled(const ImageRef& image, bool on);
void SetImageColor(const ImageRef& image, zv::Color color);
zv::Color ImageColor(const ImageRef& image);
ImageRef ImageOf(const zv::GameObject* object);

bool HasButton(const ButtonRef& button);
void SetInteractable(const ButtonRef& button, bool on);
bool Interactable(const ButtonRef& button);

// Animation controller on the object: triggers and states by name.
void SetTrigger(zv::GameObject* object, const std::string& trigger);
void ResetTrigger(zv::GameObject* object, const std::string& trigger);
void PlayState(zv::GameObject* object, const std::string& state);
void EnableAnimator(zv::GameObject* object);
bool HasAnimator(const zv::GameObject* object);

// Legacy clips of the animation component on the object, by clip name.
bool HasClip(const zv::GameObject* object, const std::string& clip);
void PlayClip(zv::GameObject* object, const std::string& clip, float speed, bool loop);
bool IsPlayingClip(const zv::GameObject* object);

// Particle effect on the object.
void PlayParticles(zv::GameObject* object);
void StopParticles(zv::GameObject* object);

// A push on the 2D panel body of a HUD panel (boost buttons, timer panels).
void AddPanelForce(zv::GameObject* object, zv::Vec2 force);
// Width and height of the object's rectangle, and setting them.
zv::Vec2 RectSize(const zv::GameObject* object);
void SetRectSize(zv::GameObject* object, zv::Vec2 size);

// The device back key went down this frame.
bool BackKeyDown();

// The font family of the current language: headings and buttons (A), body (B).
std::string FontA();
std::string FontB();
// Entry indexLanguage of a language-table row ("" when the table is not loaded).
const std::string& Lang(const std::vector<std::string>& row);

}  // namespace ui
