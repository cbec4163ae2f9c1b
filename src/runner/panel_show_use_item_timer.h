// PanelShowUseItemTimer: the countdown of a power-up timer panel. It sits on the
// panel templates next to the PanelShowUseItem record that Modules.SetPanelShowItem
// adds to each copy, and drives it: the panel drops onto the one below it, counts
// its duration down in fixed steps (timed power-ups pause during flights and
// outside play), closes, ends its power-up and lets the panels above move down.
// A closed panel is kept hidden in PanelShowUseItem::Spares for the next one.
#pragma once
#include "platform/core/math.h"
#include "platform/object/component.h"
#include "state/panel_show_use_item.h"

class PanelShowUseItemTimer : public zv::ComponentT<PanelShowUseItemTimer> {
 public:
  PanelShowUseItemTimer();
  void Start() override;
  void FixedUpdate() override;

  void SetClosePanel();
  void DestroyPanel();
  // A closed panel taken from the spares for a new power-up: starts as at Start.
  void ShowAgain();

  // PanelShowUseItem.RemovePanel: the panel closes at the next fixed step.
  static void RemovePanel(PanelShowUseItem& panel, bool handleContentInput);
  // RemovePanel(true) on every panel under containMesItems timing that power-up.
  static void RemovePanels(TypeItems item);
  static bool HasPanel(TypeItems item);
  // Drops a panel onto the one below it (or its column's floor) with the force
  // kPush on its 2D body.
  static void PushDown(zv::GameObject* panelObject);
  static constexpr zv::Vec2 kPush{1.0f, -7000.0f};

 private:
  PanelShowUseItem* Panel() const;
  // What Start does, and again when a closed panel is shown anew.
  void Begin(PanelShowUseItem& panel);
  // Closes for good: the panel goes to its spares (or is destroyed, when not a copy).
  void PutAway();
  bool closing_ = false;       // SetClosePanel ran once
  bool closeAtStart_ = false;  // RemovePanel came before Start drew the duration
};
