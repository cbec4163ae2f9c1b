// The animation every dialog plays (content/anim/dialog.controller.json): "TriOpen"
// pops the panel in with the dialog's sound, "TriClose" shrinks it out and ends with
// "DeactiveBox", which hides the dialog. Read once per process; a dialog cannot close
// without it, so a refused file stops the start.
#pragma once
#include <memory>
#include <string>

#include "platform/anim/animator.h"

namespace scenes {

// Reads the file the first time; false with a message naming the file and field.
bool LoadDialogAnimation(std::string& error);
// The controller read, or nullptr while it is not (read on demand here).
std::shared_ptr<const zv::AnimatorController> DialogAnimation();

}  // namespace scenes
