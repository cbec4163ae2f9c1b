// Building blocks of the code-built pages and dialogs.
#include "scenes/ui_build.h"
#include "scenes/dialog_animation.h"

#include "meta/page_widgets.h"
#include "platform/anim/animator.h"
#include "platform/object/engine.h"
#include "widgets/generic_components.h"
#include "platform/object/layers.h"
#include "platform/ui/canvas.h"
#include "art/icons.h"
#include "platform/anim/particles.h"
#include "platform/ui/particle_images.h"
#include "platform/ui/scroll.h"
#include "track/effects_content.h"

namespace scenes {

// Creates a child of parent on the UI layer and gives it a RectTransform placed at a single anchor
// point. The position is an offset from that anchor, so {1, 1} with {-40, -40} lies 40 units in
// from the parent's top right corner. The helpers below and the page builders start from this or
// from Stretched, so what they make already has a RectTransform to adjust.
zv::GameObject* UIObject(const std::string& name, zv::Transform* parent, zv::Vec2 anchor, zv::Vec2 position,
                         zv::Vec2 size, zv::Vec2 pivot) {
  zv::GameObject* g = zv::Engine::Get().CreateGameObject(name, parent);
  g->layer = zv::Layers::kUI;
  g->AddComponent<zv::RectTransform>()->Place(anchor, position, size, pivot);
  return g;
}

// The counterpart of UIObject for something that follows its parent's rectangle instead of having
// a size. Callers that need a margin call Stretch again with insets, as IconButton and TextButton
// do.
zv::GameObject* Stretched(const std::string& name, zv::Transform* parent) {
  zv::GameObject* g = zv::Engine::Get().CreateGameObject(name, parent);
  g->layer = zv::Layers::kUI;
  g->AddComponent<zv::RectTransform>()->Stretch();
  return g;
}

// Makes view scrollable and returns the layout group of its content; rows belong under that
// group's object, not under view. The view keeps two children: the content, then the hint, created
// second so that it draws over the rows.
zv::LayoutGroup* AddVerticalScroll(zv::GameObject* view, const std::string& contentName, float spacing,
                                   float padding) {
  zv::ScrollRect* scroll = view->AddComponent<zv::ScrollRect>();
  zv::GameObject* content = UIObject(contentName, &view->transform, {0.5f, 1}, {0, 0}, {0, 0}, {0.5f, 1});
  zv::RectTransform* rt = content->GetComponent<zv::RectTransform>();
  // UIObject anchored the content to one point; spreading the x anchors over the view's top edge
  // makes it as wide as the view while it hangs from the top.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  zv::LayoutGroup* layout = content->AddComponent<zv::LayoutGroup>();
  // Both y anchors sit on the top edge and the size is zero, so the height has to come from the
  // rows.
  layout->fitContent = true;
  layout->spacing = spacing;
  layout->paddingTop = layout->paddingBottom = padding;
  layout->paddingLeft = layout->paddingRight = padding;
  scroll->content = rt;
  // More below: the list's last lines fade into the panel over a small arrow.
  zv::GameObject* hint = UIObject("MoreBelow", &view->transform, {0.5f, 0}, {0, 0}, {0, 56}, {0.5f, 0});
  zv::RectTransform* hintRect = hint->GetComponent<zv::RectTransform>();
  hintRect->anchorMin.x = 0;
  hintRect->anchorMax.x = 1;
  constexpr int kBands = 7;
  for (int i = 0; i < kBands; ++i) {
    const float h = 56.0f / kBands;
    // Seven bands of 8 units fill the 56-unit hint. Each is half a unit taller than its step, so
    // neighbours overlap and leave no seam.
    zv::GameObject* band = UIObject("Fade", &hint->transform, {0.5f, 0}, {0, h * static_cast<float>(i)}, {0, h + 0.5f},
                                    {0.5f, 0});
    band->GetComponent<zv::RectTransform>()->anchorMin.x = 0;
    band->GetComponent<zv::RectTransform>()->anchorMax.x = 1;
    zv::Image* shade = band->AddComponent<zv::Image>();
    shade->color = colors::kPanel;
    // Opacity falls going up: the bottom band (i = 0) has 0.95, the top one (i = 6) 0.95 * 1/7,
    // about 0.14.
    shade->color.a = 0.95f * (1 - static_cast<float>(i) / kBands);
    // The hint lies over the last rows, so it must let taps through to them.
    shade->raycastTarget = false;
  }
  zv::GameObject* arrow = UIObject("Arrow", &hint->transform, {0.5f, 0}, {0, 16}, {30, 30});
  AddIcon(arrow, "arrow")->raycastTarget = false;
  arrow->transform.SetLocalEulerAngles({0, 0, 90});  // the icon points left; this points down
  hint->SetActive(false);
  scroll->moreHint = hint;
  return layout;
}

// Ties an object to a column of kColumnWidth around its parent's centre instead of to the parent's
// edges. Null, or an object with no RectTransform, is left alone. A second call changes nothing:
// the span is then 0 and the pivot already at 0.5.
void KeepInColumn(zv::GameObject* object) {
  zv::RectTransform* rt = object ? object->GetComponent<zv::RectTransform>() : nullptr;
  if (!rt) return;
  // Both x anchors move to the centre; what they spanned of the column becomes size,
  // and the pivot keeps its distance from the centre.
  float span = rt->anchorMax.x - rt->anchorMin.x;
  // Read before the anchors are overwritten below. A button anchored at x = 1 with offset -60 has
  // span 0 and pivotAt 1, so it ends at kColumnWidth / 2 - 60 from the centre. A child stretched
  // over 0..1 with a centred pivot keeps its position and gains a whole kColumnWidth in size.
  float pivotAt = rt->anchorMin.x + span * rt->pivot.x;
  rt->anchoredPosition.x += (pivotAt - 0.5f) * kColumnWidth;
  rt->sizeDelta.x += span * kColumnWidth;
  rt->anchorMin.x = rt->anchorMax.x = 0.5f;
}

// Moves the direct children only; deeper objects follow their parents. Children whose name is in
// fullWidth keep their anchors. Call it once the page is built, as BuildPageShop does, since
// children added later are not moved.
void PageInColumn(zv::Transform* page, std::initializer_list<const char*> fullWidth) {
  for (zv::Transform* child : page->children()) {
    zv::GameObject* g = child->gameObject();
    bool keep = false;
    for (const char* name : fullWidth) keep |= g->name == name;
    if (!keep) KeepInColumn(g);
  }
}

// With no sprite name, or when no icon is found for it, the image stays a plain rectangle in the
// given colour. A found sprite is sliced, so its border keeps its thickness at any panel size, and
// colour tints it: white shows it as drawn.
zv::Image* AddPanel(zv::GameObject* object, zv::Color color, const char* sprite) {
  zv::Image* img = object->AddComponent<zv::Image>();
  img->sprite = sprite ? art::GetIcon(sprite) : nullptr;
  if (img->sprite) {
    img->type = zv::ImageType::Sliced;
    img->sliceBorder = static_cast<float>(art::kIconSliceBorder);
  }
  img->color = color;
  return img;
}

zv::Image* AddIcon(zv::GameObject* object, const char* icon) {
  zv::Image* img = object->AddComponent<zv::Image>();
  img->sprite = art::GetIcon(icon);
  img->preserveAspect = true;
  // Icons often sit on buttons; the tap has to reach the button underneath.
  img->raycastTarget = false;
  return img;
}

zv::Image* AddCountdownRing(zv::GameObject* object) {
  zv::Image* fill = object->AddComponent<zv::Image>();
  fill->sprite = art::GetIcon("circle");
  fill->type = zv::ImageType::Filled;
  fill->fillMethod = zv::FillMethod::Radial360;
  fill->fillOrigin = 2;
  fill->color = colors::kKey;
  fill->raycastTarget = false;
  return fill;
}

// Text is bold unless the caller turns that off afterwards, as the shop's RowText does for its
// detail text.
zv::Label* AddLabel(zv::GameObject* object, const std::string& text, int size, zv::TextAlign align, bool outlined) {
  zv::Label* label = object->AddComponent<zv::Label>();
  label->text = text;
  label->fontSize = size;
  label->alignment = align;
  label->bold = true;
  if (outlined) {
    label->outline = 2;
    label->outlineColor = colors::kOutline;
  }
  return label;
}

zv::Label* ChildLabel(const std::string& name, zv::Transform* parent, const std::string& text, int size,
                      zv::TextAlign align, bool outlined) {
  return AddLabel(Stretched(name, parent), text, size, align, outlined);
}

// Adds the background Image as well as the Button, so the object should not have an Image yet;
// callers later fetch this one with GetComponent. The sprite argument counts only for a colour
// other than the three below. An empty onClick adds no listener, which lets the shop rows attach
// theirs once the handling component exists.
zv::Button* AddButton(zv::GameObject* object, zv::Color color, std::function<void()> onClick, const char* sprite) {
  // The three button colours have their own drawn sprites; others tint the panel.
  const zv::Color white{1, 1, 1, 1};
  if (color == colors::kGo)
    AddPanel(object, white, "button_green");
  else if (color == colors::kBuy)
    AddPanel(object, white, "button_orange");
  else if (color == colors::kSecondary)
    AddPanel(object, white, "button_grey");
  else
    AddPanel(object, color, sprite);
  zv::Button* button = object->AddComponent<zv::Button>();
  if (onClick) button->AddListener(std::move(onClick));
  return button;
}

zv::GameObject* IconButton(const std::string& name, zv::Transform* parent, zv::Vec2 anchor, zv::Vec2 position,
                           zv::Vec2 size, const char* icon, zv::Color color, std::function<void()> onClick) {
  zv::GameObject* g = UIObject(name, parent, anchor, position, size);
  AddButton(g, color, std::move(onClick));
  zv::GameObject* glyph = Stretched("Icon", &g->transform);
  // Ten units of margin on each side: an 88 by 88 button gets a 68 by 68 icon area.
  glyph->GetComponent<zv::RectTransform>()->Stretch(10, 10, 10, 10);
  AddIcon(glyph, icon);
  return g;
}

// The caption starts at size 28; captionOut, which may be null, hands the label back so that
// callers can resize it or set its text later.
zv::GameObject* TextButton(const std::string& name, zv::Transform* parent, zv::Vec2 anchor, zv::Vec2 position,
                           zv::Vec2 size, const std::string& caption, zv::Color color,
                           std::function<void()> onClick, zv::Label** captionOut) {
  zv::GameObject* g = UIObject(name, parent, anchor, position, size);
  AddButton(g, color, std::move(onClick));
  zv::Label* label = ChildLabel("Text", &g->transform, caption, 28);
  label->gameObject()->GetComponent<zv::RectTransform>()->Stretch(10, 4, 10, 4);  // a long caption shrinks inside the rim
  if (captionOut) *captionOut = label;
  return g;
}

void KeepLeftToRight(zv::GameObject* object) {
  if (zv::RectTransform* rt = object ? object->GetComponent<zv::RectTransform>() : nullptr) rt->keepLeftToRight = true;
}

// Expects a button already made by AddButton, because it picks up that object's Button and Image.
// It only fills in the two looks; ButtonStatus holds them.
ButtonStatus* AddChoiceLook(zv::GameObject* button, zv::Label* caption) {
  ButtonStatus* look = button->AddComponent<ButtonStatus>();
  look->myButton = button->GetComponent<zv::Button>();
  look->myBackground = button->GetComponent<zv::Image>();
  look->myText = caption;
  look->enableSprite = art::GetIcon("button_green");
  look->disableSprite = art::GetIcon("button_grey");
  // The sprites carry the colours; the text dims a little when off.
  look->enableColorBackground = look->disableColorBackground = {1, 1, 1, 1};
  look->enableColorText = {1, 1, 1, 1};
  look->disableColorText = {0.78f, 0.82f, 0.9f, 1};
  return look;
}

// Three copies of one effect in different colours form the burst. The second and third are
// children of the first, so moving or hiding the returned object affects them all. Returns null
// when the effect is not there, so callers must check.
zv::GameObject* CelebrationBurst(const std::string& name, zv::Transform* parent, zv::Vec2 position) {
  const zv::GameObject* effect = EffectsContent::Effect("celebration");
  if (!effect) return nullptr;
  auto copy = [&](zv::Transform* under, zv::Color color) {
    zv::GameObject* g = zv::Instantiate(effect, under);
    g->name = name;
    g->layer = zv::Layers::kUI;
    g->AddComponent<zv::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {0, 0});
    g->SetActive(true);
    auto* system = g->GetComponent<zv::ParticleSystem>();
    // Set on the copy, so the shared effect keeps its own colour.
    system->startColor = color;
    auto* view = g->AddComponent<zv::ParticleImages>();
    view->sprite = art::GetIcon("circle");
    // Build comes after the sprite is set and the particle system is in place.
    view->Build();
    return g;
  };
  zv::GameObject* burst = copy(parent, colors::kCoin);
  burst->GetComponent<zv::RectTransform>()->anchoredPosition = position;
  copy(&burst->transform, colors::kBoost);
  copy(&burst->transform, colors::kKey);
  return burst;
}

// Returns the panel, where the caller puts the dialog's contents, while rootOut receives the root,
// which is what gets shown and hidden. The backdrop is created before the panel and so lies behind
// it. Without onBackdrop it has no button, and a tap outside runs nothing.
zv::GameObject* DialogRoot(const std::string& name, zv::Transform* parent, zv::Vec2 panelSize,
                           zv::GameObject** rootOut, std::function<void()> onBackdrop) {
  zv::GameObject* root = Stretched(name, parent);
  zv::GameObject* backdrop = Stretched(onBackdrop ? "PanelOutside" : "Backdrop", &root->transform);
  zv::Image* shade = backdrop->AddComponent<zv::Image>();
  shade->color = colors::kBackdrop;
  if (onBackdrop) backdrop->AddComponent<zv::Button>()->AddListener(std::move(onBackdrop));
  // A lighter 3-unit rim around the panel's body.
  zv::GameObject* panel = UIObject("Panel", &root->transform, {0.5f, 0.5f}, {0, 0}, panelSize);
  AddPanel(panel, colors::kRim);
  // Made first inside the panel, so whatever the caller adds to the panel afterwards draws over
  // it.
  zv::GameObject* body = Stretched("Body", &panel->transform);
  body->GetComponent<zv::RectTransform>()->Stretch(3, 3, 3, 3);
  AddPanel(body, colors::kPanel);
  // Pops in and shrinks out on the game clock's own time, so it animates while paused.
  zv::Animator* animator = root->AddComponent<zv::Animator>();
  animator->controller = DialogAnimation();
  animator->unscaledTime = true;
  root->AddComponent<DeactiveMessageBox>();
  // A dialog starts hidden, and the caller can fill it before it is first shown.
  root->SetActive(false);
  if (rootOut) *rootOut = root;
  return panel;
}

}  // namespace scenes
