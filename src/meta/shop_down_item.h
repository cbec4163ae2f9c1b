// ButtonDownItem: the open/close button of one expandable shop row. A closed row
// is `minHeightItem` tall (icon, title, stock line or level bar); opening grows it
// over `timeRun` fixed steps to `maxHeightItem`, revealing its details and its buy
// button, and closes every other open row of the list, so one row of a list is
// open at a time. The list stops springing while a row opens.
#pragma once
#include "platform/core/math.h"
#include "platform/object/component.h"

namespace zv {
class ScrollRect;
class LayoutElement;
}  // namespace zv

class ButtonDownItem : public zv::ComponentT<ButtonDownItem> {
 public:
  zv::Ref<zv::GameObject> listItems;  // its children are the rows of the list
  float minHeightItem = 80.0f;
  float maxHeightItem = 160.0f;
  int timeRun = 10;
  bool statusOpen = false;
  zv::Ref<zv::GameObject> objParent;  // optional content moved along while opening
  zv::Ref<zv::ScrollRect> myScrollrect;
  float pointWorld = -1.0f;
  float originElas = 0, originDeceler = 0;
  zv::Ref<zv::LayoutElement> layoutEdit;
  float stepRun = 0;
  bool mesRun = false;
  int runTime = 0;
  int typeRun = 1;
  bool pullUp = false;
  // The arrow on the button: it points down on a closed row and up on an open one.
  zv::Ref<zv::GameObject> arrow;

  void Start() override;
  void FixedUpdate() override;

  void ButtonClick();
  void ButtonDown();
  void ButtonUp();
  void CloseItemOther();
  void TurnOffEffectScroll();
  void TurnOnEffectScroll();

 private:
  void Begin(int direction);
  void ShowArrow();
};
