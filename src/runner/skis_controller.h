// SkisController: the catalogue fields of a board template.
#pragma once
#include <string>

#include "platform/object/component.h"

namespace zv {
struct Sprite;
}

class SkisController : public zv::ComponentT<SkisController> {
 public:
  std::string idSkis = "001";
  float costSkis = 10000.0f;
  int noteSkis = 0;
  const zv::Sprite* iconSale = nullptr;
};
