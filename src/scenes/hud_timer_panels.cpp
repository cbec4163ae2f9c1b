// The power-up timer panels of the run screen: their holder, the two templates
// (left and right column) that Modules::SetPanelShowItem copies, and the floors the
// panels' 2D bodies come to rest on. A panel's place in its holder is x = -490
// (left column) or 250 (right column) and y = 60 per row, in holder units; the
// holder sits at the bottom of the screen and is scaled so that the left column
// lies over the boost buttons (which own it while any boost is held) and the right
// column against the right edge.
#include "platform/anim/anim_content.h"
#include "platform/core/log.h"
#include "platform/panels2d/body2d.h"
#include "meta/page_main_game.h"
#include "runner/panel_show_use_item_timer.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"

namespace scenes {

namespace {

// Holder units to canvas units, and where the holder's origin sits above the bottom.
constexpr float kHolderScale = 0.46f;
constexpr float kHolderX = 55;
constexpr float kHolderBottom = 24;
// One panel: its look, and its 2D body one row tall so panels stack row on row.
constexpr zv::Vec2 kPanelSize{256, 54};
constexpr float kRowHeight = 60;
constexpr float kColumnX[2] = {-490, 250};

// The holder's place; the panel holder and the floor holder share it, so the panels'
// 2D bodies and the floors meet in the same space.
zv::GameObject* Holder(const char* name, zv::Transform* hud) {
  zv::GameObject* g = UIObject(name, hud, {0.5f, 0}, {kHolderX, kHolderBottom}, {0, 0}, {0.5f, 0});
  g->transform.localScale = {kHolderScale, kHolderScale, 1};
  return g;
}

zv::GameObject* PanelTemplate(const char* name, zv::Transform* parent,
                              const std::shared_ptr<const zv::AnimatorController>& controller) {
  // Anchored on the holder's origin with its row-0 body resting on the floor.
  zv::GameObject* t = UIObject(name, parent, {0.5f, 0.5f}, {0, kRowHeight / 2}, kPanelSize);
  // The look lies on children only, so the opening slides it into the panel's
  // place while the panel itself (its slot, its 2D body) stays put.
  AddPanel(Stretched("Back", &t->transform), colors::kPanel);
  zv::GameObject* icon = UIObject("Icon", &t->transform, {0, 0.5f}, {32, 0}, {48, 48});
  icon->AddComponent<zv::Image>()->preserveAspect = true;
  zv::GameObject* track = UIObject("Track", &t->transform, {0, 0.5f}, {66, 0}, {140, 16}, {0, 0.5f});
  AddPanel(track, colors::kOutline, nullptr);
  zv::GameObject* bar = UIObject("RunTime", &t->transform, {0, 0.5f}, {66, 0}, {140, 16}, {0, 0.5f});
  zv::Image* fill = bar->AddComponent<zv::Image>();
  fill->color = colors::kGo;
  fill->type = zv::ImageType::Filled;
  fill->fillMethod = zv::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  zv::GameObject* number = UIObject("Number", &t->transform, {1, 0.5f}, {-8, 0}, {40, 40}, {1, 0.5f});
  AddLabel(number, "", 30, zv::TextAlign::Right);
  t->AddComponent<PanelShowUseItemTimer>();
  zv::Body2D* body = t->AddComponent<zv::Body2D>();
  // Canvas units: the body is the scaled row.
  body->size = {kPanelSize.x * kHolderScale, kRowHeight * kHolderScale};
  // Moved only by the pushes of the panel rules, so a resting panel keeps its place.
  body->gravityScale = 0;
  if (controller) t->AddComponent<zv::Animator>()->controller = controller;
  return t;
}

}  // namespace

void BuildTimerPanels(PageMainGame& page, zv::Transform* hud) {
  // The panels stack in a 2D world of their own, apart from the boost buttons'.
  zv::GameObject* area = Stretched("TimerPanelsArea", hud);
  area->AddComponent<zv::PanelWorld2D>()->pixelsPerMetre = 128;
  zv::Transform* a = &area->transform;
  zv::GameObject* items = Holder("ContainMesItems", a);
  page.containMesItems = items;

  // The floors under the two columns, just under the lowest row.
  zv::GameObject* floors = Holder("FloorMesItems", a);
  for (float x : kColumnX) {
    zv::GameObject* floor = UIObject("Floor", &floors->transform, {0.5f, 0.5f}, {0, 0}, {kPanelSize.x, 20});
    floor->transform.localPosition = {x, -kRowHeight / 2 - 10, 0};
    zv::Body2D* body = floor->AddComponent<zv::Body2D>();
    body->size = {kPanelSize.x * kHolderScale, 20 * kHolderScale};
    body->isStatic = true;
  }

  std::shared_ptr<const zv::AnimatorController> controller;
  std::string error = zv::LoadControllerFile(zv::AnimContentDir() + "timer_panel.controller.json", controller);
  if (!error.empty()) zv::LogWarning("timer panels open and close without animation: " + error);
  // The templates wait under a hidden holder: their copies are shown.
  zv::GameObject* templates = Holder("TimerPanelTemplates", a);
  templates->SetActive(false);
  page.panelShowEatItemsLeft = PanelTemplate("PanelShowEatItemsLeft", &templates->transform, controller);
  page.panelShowEatItemsRight = PanelTemplate("PanelShowEatItemsRight", &templates->transform, controller);
}

}  // namespace scenes
