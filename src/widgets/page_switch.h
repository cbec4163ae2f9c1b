// The steps of every change of page, written once: the page's container is shown
// in place of the one left, and the page component on the container's
// "MainCamera" object starts over (its "CallStart" operation).
#pragma once
#include "platform/object/game_object.h"

namespace ui {

// Which container changes first. It fixes the order of their enable and disable
// hooks, and with it the order of the drawing and animation lists, so each switch
// keeps the order it has always had.
enum class SwitchOrder { showFirst, hideFirst };

// The object under a page container that carries its page component (null when
// the container or the object is missing).
zv::GameObject* PageObject(const zv::GameObject* container);

// Shows `to` and hides `from`; either may be null and is then left alone.
void ShowInPlaceOf(zv::GameObject* to, zv::GameObject* from, SwitchOrder order = SwitchOrder::showFirst);

// Opens the page container `to` in place of `from` (which may be null) and starts
// its page. Does nothing without `to`.
void SwitchPage(zv::GameObject* to, zv::GameObject* from, SwitchOrder order = SwitchOrder::showFirst);

}  // namespace ui
