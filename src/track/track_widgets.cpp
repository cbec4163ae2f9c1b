// Widget operations of the track (see track_widgets.h).
// PENDING: the label and image components are not in the runtime yet; until they
// are, the score labels keep their text in TerrainController only.
#include "track/track_widgets.h"

namespace track_widgets {

void SetLabelText(const zv::Ref<zv::Label>&, const std::string&) {}
const zv::Sprite* GetImageSprite(zv::GameObject*) { return nullptr; }

}  // namespace track_widgets
