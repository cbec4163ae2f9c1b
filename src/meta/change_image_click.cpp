// One list cell of the characters and boards page: forwards a tap to the page and
// switches between the selected and the normal look.
#include "meta/change_image_click.h"

#include "meta/page_hero.h"
#include "state/modules.h"
#include "track/effects.h"

namespace {

// The thumbnails of the cells not chosen are shown darker.
constexpr float kShadeOther = 0.62f;

// Sets the brightness outright and keeps the picture's alpha. Closing a cell twice therefore
// leaves it at 0.62 and does not darken it further to about 0.38.
void ShadeThumbnail(zv::GameObject* thumb, float shade) {
  ui::ImageRef image = ui::ImageOf(thumb);
  const float a = ui::ImageColor(image).a;
  ui::SetImageColor(image, {shade, shade, shade, a});
}

}  // namespace

// The page acts first and this cell opens last, so it ends up selected even if the page has just
// closed the cells. Without a target, or with another operation name, only the look changes.
void ChangeImageClick::ButtonClick(const std::string& nameFunction) {
  if (PageConstructHero* page = target ? target->GetComponent<PageConstructHero>() : nullptr) {
    if (nameFunction == "ButtonHeroClick") page->ButtonHeroClick(codeObject);
    if (nameFunction == "ButtonSkisClick") page->ButtonSkisClick(codeObject);
  }
  OpenImageFront();
}

// Depends on child order: the first child changes layer, the second is the thumbnail. Missing
// children are skipped, and a null sprite keeps the current picture.
void ChangeImageClick::OpenImageFront() {
  ui::ImageRef image = ui::ImageOf(gameObject());
  if (spriteFrontButton) ui::SetSprite(image, spriteFrontButton);
  ui::SetImageColor(image, colorFontButton);
  const auto& children = transform()->children();
  if (!children.empty()) Modules::SetLayer(children[0]->gameObject(), "Default", true);
  if (children.size() > 1) {
    ShadeThumbnail(children[1]->gameObject(), 1.0f);
    // Only thumbnails with a RotateZModels component turn.
    if (auto* turn = children[1]->gameObject()->GetComponent<RotateZModels>()) turn->StartRotate();
  }
}

// Undoes each step of OpenImageFront, so a change to one method needs its counterpart in the
// other.
void ChangeImageClick::CloseImageFront() {
  ui::ImageRef image = ui::ImageOf(gameObject());
  if (spriteOriginButton) ui::SetSprite(image, spriteOriginButton);
  ui::SetImageColor(image, colorOriginButton);
  const auto& children = transform()->children();
  if (!children.empty()) Modules::SetLayer(children[0]->gameObject(), "WQJ-Night", true);
  if (children.size() > 1) {
    ShadeThumbnail(children[1]->gameObject(), kShadeOther);
    if (auto* turn = children[1]->gameObject()->GetComponent<RotateZModels>()) turn->StopRotate();
  }
}
