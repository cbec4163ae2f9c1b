// ButtonLanguage: one entry of the language picker; a press asks the picker to
// switch to its language.
#pragma once
#include "platform/object/component.h"

class ButtonLanguage : public zv::ComponentT<ButtonLanguage> {
 public:
  int indexLang = 0;
  zv::Ref<zv::GameObject> listLanguageBox;

  ButtonLanguage();
  void ClickButton();
};
