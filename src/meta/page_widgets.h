// Small companions of the main page: the enabled/disabled look of a button, a
// label background that grows with its text, and the track pool shown only while
// the main page is.
#pragma once
#include "widgets/ui_access.h"
#include "platform/object/component.h"

class ButtonStatus : public zv::ComponentT<ButtonStatus> {
 public:
  ui::ButtonRef myButton;
  ui::ImageRef myBackground;
  ui::LabelRef myText;  // may be absent
  ui::ImageRef myIcon;  // may be absent
  zv::Color enableColorBackground{1, 1, 1, 1}, disableColorBackground{0.5f, 0.5f, 0.5f, 1};
  zv::Color enableColorText{1, 1, 1, 1}, disableColorText{0.7f, 0.7f, 0.7f, 1};
  // Background sprites of the two looks, for buttons whose colour is drawn into
  // the sprite (a tint cannot turn green into grey); none keeps the sprite.
  const zv::Sprite* enableSprite = nullptr;
  const zv::Sprite* disableSprite = nullptr;
  void Enable();
  void Disable();
  // Only the look, the button staying pressable: an on/off value, or the chosen
  // tab among its neighbours.
  void ShowLook(bool enabledLook);
};

class AutoScaleUILabel : public zv::ComponentT<AutoScaleUILabel> {
 public:
  float widthStart = 100.0f;
  float widthPerUnit = 7.0f;
  zv::Ref<zv::GameObject> background;
  ui::LabelRef myText;
  float deltaWidth = 0;
  void Start() override;
  // Sizes the background and the label when the text's length changed; the
  // label's own best fit shrinks a text still too long for the screen.
  void Update() override;

 private:
  int sizedFor_ = -1;  // characters the sizes were set for
};

class CheckActiveMain : public zv::ComponentT<CheckActiveMain> {
 public:
  void OnEnable() override;
  void OnDisable() override;
};
