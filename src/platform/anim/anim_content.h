// Clip and controller content files (JSON; the format is in content/anim/README.md).
// Every loader returns an empty string on success, or one line naming the file and
// the field that is wrong, e.g. "content/anim/x.clip.json: tracks[1].keys[0].value:
// expected 3 numbers". A refused file leaves `out` untouched; nothing throws.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/animator.h"
#include "platform/anim/clip.h"

namespace zv {

std::string ParseClip(std::string_view json, const std::string& source, AnimationClip& out);
std::string ParseController(std::string_view json, const std::string& source, AnimatorController& out);

std::string LoadClipFile(const std::string& path, std::shared_ptr<const AnimationClip>& out);
std::string LoadControllerFile(const std::string& path, std::shared_ptr<const AnimatorController>& out);

// Folder of the shipped animation content (content/anim/).
std::string AnimContentDir();

}  // namespace zv
