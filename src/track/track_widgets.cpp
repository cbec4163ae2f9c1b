// Widget operations of the track (see track_widgets.h).
#include "track/track_widgets.h"

#include "platform/object/game_object.h"
#include "platform/ui/graphic.h"

namespace track_widgets {

// Writes a label's text only when it differs, and reads an image's sprite; a null target or one
// without an Image gives nullptr.
void SetLabelText(const zv::Ref<zv::Label>& label, const std::string& text) {
  if (zv::Label* l = label.get(); l && l->text != text) l->text = text;
}
const zv::Sprite* GetImageSprite(zv::GameObject* target) {
  const zv::Image* image = target ? target->GetComponent<zv::Image>() : nullptr;
  return image ? image->sprite : nullptr;
}

}  // namespace track_widgets
