// A picker entry: sends "ChangeLanguage" with its language to the picker.
#include "meta/button_language.h"

#include "platform/object/game_object.h"

ButtonLanguage::ButtonLanguage() { Method("ClickButton", &ButtonLanguage::ClickButton); }

void ButtonLanguage::ClickButton() {
  zv::GameObject* box = listLanguageBox.get();
  if (!box) return;
  for (auto& c : box->components())
    if (c->HasMethod("ChangeLanguage")) c->SendMessage("ChangeLanguage", indexLang);
}
