/*
 * Keeps one animation controller for the process in a function-local static: loading fills it and
 * returns early once it is set, and the getter loads on demand, logging a warning if that fails.
 */
#include "scenes/dialog_animation.h"

#include "platform/anim/anim_content.h"
#include "platform/core/log.h"

namespace scenes {

namespace {
std::shared_ptr<const zv::AnimatorController>& Loaded() {
  static std::shared_ptr<const zv::AnimatorController> controller;
  return controller;
}
}  // namespace

bool LoadDialogAnimation(std::string& error) {
  if (Loaded()) return true;
  error = zv::LoadControllerFile(zv::AnimContentDir() + "dialog.controller.json", Loaded());
  return error.empty();
}

std::shared_ptr<const zv::AnimatorController> DialogAnimation() {
  std::string error;
  if (!LoadDialogAnimation(error)) zv::LogWarning("the dialogs cannot open or close: " + error);
  return Loaded();
}

}  // namespace scenes
