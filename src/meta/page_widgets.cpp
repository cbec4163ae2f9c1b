// ButtonStatus, AutoScaleUILabel and CheckActiveMain.
#include "meta/page_widgets.h"

#include "state/modules.h"

// Keeps three small parts of the main page in step with their state: a button's look with whether
// it can be pressed, a background's width with its text, and the track pool with the page. Enable
// and Disable change both the press state and the look, while ShowLook changes the look alone.
void ButtonStatus::Enable() {
  ui::SetInteractable(myButton, true);
  ShowLook(true);
}

void ButtonStatus::Disable() {
  ui::SetInteractable(myButton, false);
  ShowLook(false);
}

void ButtonStatus::ShowLook(bool enabledLook) {
  const zv::Sprite* sprite = enabledLook ? enableSprite : disableSprite;
  if (sprite) ui::SetSprite(myBackground, sprite);
  ui::SetImageColor(myBackground, enabledLook ? enableColorBackground : disableColorBackground);
  ui::SetTextColor(myText, enabledLook ? enableColorText : disableColorText);
  ui::SetImageColor(myIcon, enabledLook ? enableColorText : disableColorText);
}

void AutoScaleUILabel::Start() {
  myText = ui::LabelOf(gameObject());
  // Measured once, before any resizing, so the margin set up between background and label is kept
  // at each later width.
  deltaWidth = ui::RectSize(background.get()).x - ui::RectSize(gameObject()).x;
}

// Counts characters, not bytes, so the background fits texts in every script.
void AutoScaleUILabel::Update() {
  if (!background) return;
  const int characters = ui::TextCharacters(myText);
  // The count starts at -1, so even an empty text is sized on the first update.
  if (characters == sizedFor_) return;
  sizedFor_ = characters;
  zv::Vec2 size = ui::RectSize(background.get());
  // With the defaults, 10 characters give 100 + 10 x 7 = 170; a margin of 20 then leaves the label
  // 150 wide.
  size.x = widthStart + static_cast<float>(characters) * widthPerUnit;
  ui::SetRectSize(background.get(), size);
  zv::Vec2 own = ui::RectSize(gameObject());
  ui::SetRectSize(gameObject(), {size.x - deltaWidth, own.y});
}

void CheckActiveMain::OnEnable() {
  if (Modules::poolTerrains) Modules::poolTerrains->SetActive(true);
}

void CheckActiveMain::OnDisable() {
  if (Modules::poolTerrains) Modules::poolTerrains->SetActive(false);
}
