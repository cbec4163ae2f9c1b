// The widget half of ui_access.h, kept apart from the language helpers because
// it is the only game file that knows the widget and animation classes.
#include "meta/ui_access.h"

namespace ui {

// The setters in this group discard their arguments and the getters answer fixed values, so
// nothing written through a reference can be read back: after SetText, GetText still returns an
// empty string.
void SetText(const LabelRef&, const std::string&) {}
void SetText(const LabelRef&, const std::string&, const std::string&) {}
std::string GetText(const LabelRef&) { return {}; }
void SetTextColor(const LabelRef&, zv::Color) {}
void SetGradientEnd(const LabelRef&, zv::Color) {}
// Answers 0 for any label, so a caller that divides by the current size has to handle zero first.
int FontSize(const LabelRef&) { return 0; }
void SetFontSize(const LabelRef&, int) {}
zv::Color TextColor(const LabelRef&) { return {}; }
bool HasLabel(const LabelRef&) { return false; }
// Returns a default LabelRef whatever the object, null included, because the pointer is not read;
// ButtonOf and ImageOf do the same.
LabelRef LabelOf(const zv::GameObject*) { return {}; }
void SetLabelShown(const LabelRef&, bool) {}
ButtonRef ButtonOf(const zv::GameObject*) { return {}; }
void SetFill(const ImageRef&, float) {}
void SetSprite(const ImageRef&, const zv::Sprite*) {}
const zv::Sprite* ImageSprite(const ImageRef&) { return nullptr; }
void SetImageEnabled(const ImageRef&, bool) {}
void SetImageColor(const ImageRef&, zv::Color) {}
zv::Color ImageColor(const ImageRef&) { return {}; }
ImageRef ImageOf(const zv::GameObject*) { return {}; }
void SetInteractable(const ButtonRef&, bool) {}
bool Interactable(const ButtonRef&) { return false; }
void SetTrigger(zv::GameObject*, const std::string&) {}
void ResetTrigger(zv::GameObject*, const std::string&) {}
void PlayState(zv::GameObject*, const std::string&) {}
void EnableAnimator(zv::GameObject*) {}
bool HasAnimator(const zv::GameObject*) { return false; }
bool HasClip(const zv::GameObject*, const std::string&) { return false; }
void PlayClip(zv::GameObject*, const std::string&, float, bool) {}
// False even straight after PlayClip, so a wait for a clip to finish ends at once, while a wait
// for one to begin would not end.
bool IsPlayingClip(const zv::GameObject*) { return false; }
void PlayParticles(zv::GameObject*) {}
void StopParticles(zv::GameObject*) {}
bool BackKeyDown() { return false; }
void AddPanelForce(zv::GameObject*, zv::Vec2) {}
zv::Vec2 RectSize(const zv::GameObject*) { return {}; }
void SetRectSize(zv::GameObject*, zv::Vec2) {}

}  // namespace ui
