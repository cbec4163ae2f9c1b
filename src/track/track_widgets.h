// The widget operations the track needs (a label's text, an image's sprite),
// kept in one place so the stream itself never touches widget types.
#pragma once
#include <string>

#include "platform/object/object.h"
#include "platform/ui/sprite.h"

namespace zv {
class Label;
class GameObject;
}  // namespace zv

namespace track_widgets {

// Does nothing for an empty reference.
void SetLabelText(const zv::Ref<zv::Label>& label, const std::string& text);
// The sprite of the Image on `target`, nullptr when there is none.
const zv::Sprite* GetImageSprite(zv::GameObject* target);

}  // namespace track_widgets
