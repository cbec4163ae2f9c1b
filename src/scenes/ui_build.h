// Building blocks for the pages and dialogs built by code: anchored UI objects,
// rounded panels, outlined labels, buttons with an icon or caption, and the
// darkened backdrop of a dialog. Sizes are reference units of the 480 x 800 canvas,
// which spans the whole window: on a wider window, pages keep their parts in a
// 480-wide column in the middle while their backgrounds fill the window.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/object/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll.h"
#include "platform/ui/widgets.h"

class ButtonStatus;

namespace scenes {

// The palette of the look.
namespace colors {
constexpr zv::Color kPanel = zv::Color::Hex(0x1F3A68, 0.92f);
constexpr zv::Color kRim = zv::Color::Hex(0x4F7BC4);
constexpr zv::Color kGo = zv::Color::Hex(0x3CC46B);
constexpr zv::Color kBuy = zv::Color::Hex(0xFF9A2E);
constexpr zv::Color kSecondary = zv::Color::Hex(0x5A6E8C);
constexpr zv::Color kOutline = zv::Color::Hex(0x14213D);
constexpr zv::Color kCoin = zv::Color::Hex(0xFFC83D);
constexpr zv::Color kKey = zv::Color::Hex(0x38D6F5);
constexpr zv::Color kBoost = zv::Color::Hex(0xFF4FA3);
constexpr zv::Color kBackdrop{0.05f, 0.08f, 0.16f, 0.6f};
}  // namespace colors

constexpr float kTouch = 64;  // smallest touch target
constexpr float kColumnWidth = 480;  // the reference width a page is laid out for

// A button handler that calls an operation of a component through a handle, so a
// destroyed target is skipped.
template <class C>
std::function<void()> Bind(C* target, void (C::*operation)()) {
  zv::Ref<C> ref(target);
  return [ref, operation] {
    if (C* t = ref.get()) (t->*operation)();
  };
}

zv::GameObject* UIObject(const std::string& name, zv::Transform* parent, zv::Vec2 anchor, zv::Vec2 position,
                         zv::Vec2 size, zv::Vec2 pivot = {0.5f, 0.5f});
zv::GameObject* Stretched(const std::string& name, zv::Transform* parent);
// Re-anchors an object laid out against its parent's left and right edges to a
// kColumnWidth column centred in the parent: exactly the same place on a parent of
// that width, the same distance from the centre on a wider one.
void KeepInColumn(zv::GameObject* object);
// KeepInColumn for every direct child of a page that has a rectangle, except the
// ones named in fullWidth (backgrounds, whole-page tap areas).
void PageInColumn(zv::Transform* page, std::initializer_list<const char*> fullWidth = {"Background"});
// A vertical list scrolling inside `view`: a full-width content object anchored at the top,
// growing to hold the children its layout group (returned) stacks with `spacing` and `padding`.
// A fade with an arrow at the view's bottom shows while more lies below.
zv::LayoutGroup* AddVerticalScroll(zv::GameObject* view, const std::string& contentName, float spacing,
                                   float padding = 0);
zv::Image* AddPanel(zv::GameObject* object, zv::Color color, const char* sprite = "panel");
zv::Image* AddIcon(zv::GameObject* object, const char* icon);
// A key-coloured ring that empties clockwise from the top (countdowns).
zv::Image* AddCountdownRing(zv::GameObject* object);
zv::Label* AddLabel(zv::GameObject* object, const std::string& text, int size,
                    zv::TextAlign align = zv::TextAlign::Center, bool outlined = true);
// A label filling a new child object.
zv::Label* ChildLabel(const std::string& name, zv::Transform* parent, const std::string& text, int size,
                      zv::TextAlign align = zv::TextAlign::Center, bool outlined = true);
// A button with a rounded background; onClick runs the game operation (which
// plays the click sound itself).
zv::Button* AddButton(zv::GameObject* object, zv::Color color, std::function<void()> onClick,
                      const char* sprite = "button_green");
zv::GameObject* IconButton(const std::string& name, zv::Transform* parent, zv::Vec2 anchor, zv::Vec2 position,
                           zv::Vec2 size, const char* icon, zv::Color color, std::function<void()> onClick);
zv::GameObject* TextButton(const std::string& name, zv::Transform* parent, zv::Vec2 anchor, zv::Vec2 position,
                           zv::Vec2 size, const std::string& caption, zv::Color color,
                           std::function<void()> onClick, zv::Label** captionOut = nullptr);
// Right to left the whole interface mirrors (see zv::ReadingDirection); this
// object and its children keep their left-to-right placement.
void KeepLeftToRight(zv::GameObject* object);
// Gives a text button the two looks of a choice: green when on (or chosen), the
// grey of a secondary button with dimmer text when off. The button stays pressable.
ButtonStatus* AddChoiceLook(zv::GameObject* button, zv::Label* caption);
// A confetti burst over a page (the "celebration" effect in gold, magenta and
// cyan, drawn as UI images), built stopped; ui::PlayParticles on it plays all
// three. Null when the effect content is missing.
zv::GameObject* CelebrationBurst(const std::string& name, zv::Transform* parent, zv::Vec2 position);
// A dialog root: a full-screen dark backdrop (optionally a button) with a centred
// panel of the given size; returns the panel. The root starts inactive.
zv::GameObject* DialogRoot(const std::string& name, zv::Transform* parent, zv::Vec2 panelSize,
                           zv::GameObject** rootOut, std::function<void()> onBackdrop = nullptr);

}  // namespace scenes
