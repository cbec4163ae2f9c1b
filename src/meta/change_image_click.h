// ChangeImageClick: one cell of the character or board list. A tap sends the
// named page operation with the cell's code to the page object, then shows the
// selected look (full colour, a board's picture turning); the page closes the
// other cells (their pictures darker and at rest).
#pragma once
#include <string>

#include "widgets/ui_access.h"
#include "platform/object/component.h"
#include "platform/ui/sprite.h"

class ChangeImageClick : public zv::ComponentT<ChangeImageClick> {
 public:
  std::string codeObject;
  const zv::Sprite* spriteFrontButton = nullptr;
  const zv::Sprite* spriteOriginButton = nullptr;
  zv::Color colorFontButton{1.0f, 0.604f, 0.18f, 1};  // selected: the buy orange
  zv::Color colorOriginButton{0.353f, 0.431f, 0.549f, 1};
  // The object whose PageConstructHero receives the operation (the page's "MainCamera").
  zv::Ref<zv::GameObject> target;

  void ButtonClick(const std::string& nameFunction);
  void OpenImageFront();
  void CloseImageFront();
};
