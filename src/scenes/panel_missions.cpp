// The missions and challenge dialogs of the main page, the in-run mission and
// challenge banners and the reward panel, and the content they show (the mission
// pickup kinds, the letters, the reward icons). A broken content file leaves
// missions and challenges out of the game, with one message naming file and field.
#include "meta/missions_content.h"
#include "meta/missions_controller.h"
#include "meta/page_main_game.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"

namespace scenes {

namespace {

struct DialogParts {
  zv::GameObject* root = nullptr;
  zv::GameObject* content = nullptr;
  zv::Label *title = nullptr, *info = nullptr, *note = nullptr, *noContent = nullptr, *button = nullptr;
  zv::Image* buttonImage = nullptr;
};

// The shared frame of both dialogs: title, subtitle, the content area with the
// no-content text over it, the note, the apply/cancel button and a close button.
template <class Controller>
DialogParts BuildFrame(const char* name, zv::Transform* ui, Controller* controller) {
  DialogParts d;
  zv::GameObject* panel = DialogRoot(name, ui, {420, 500}, &d.root);
  zv::Transform* p = &panel->transform;
  d.title = AddLabel(UIObject("TextTitle", p, {0.5f, 1}, {0, -44}, {340, 56}), "", 40);
  d.title->color = colors::kCoin;
  d.info = AddLabel(UIObject("TextInfo", p, {0.5f, 1}, {0, -100}, {380, 40}), "", 28);
  d.content = UIObject("ParentContent", p, {0.5f, 0.5f}, {0, 30}, {380, 150});
  AddPanel(d.content, colors::kSecondary);
  d.noContent = AddLabel(UIObject("TextNoContent", p, {0.5f, 0.5f}, {0, 30}, {380, 60}), "", 34);
  d.note = AddLabel(UIObject("TextNote", p, {0.5f, 0}, {0, 150}, {380, 70}), "", 22);
  zv::GameObject* button = TextButton("ButtonApplyCancel", p, {0.5f, 0}, {0, 64}, {220, 72}, "", colors::kGo,
                                      Bind(controller, &Controller::ButtonApplyCancelClick), &d.button);
  d.buttonImage = button->GetComponent<zv::Image>();
  IconButton("ButtonClose", p, {1, 1}, {-40, -40}, {kTouch, kTouch}, "close", colors::kSecondary,
             Bind(controller, &Controller::ButtonCloseClick));
  return d;
}

template <class Controller>
void Wire(Controller* c, const DialogParts& d) {
  c->messageBox = d.root;
  c->parentContent = d.content;
  c->textTitle = d.title;
  c->textInfo = d.info;
  c->textNote = d.note;
  c->textNoContent = d.noContent;
  c->textApplyCancel = d.button;
  c->imageButApplyCancel = d.buttonImage;
  c->colorApply = colors::kGo;
  c->colorCancel = colors::kSecondary;
}

void BuildMissionsDialog(PageMainGame& page, zv::Transform* ui) {
  auto* c = page.gameObject()->AddComponent<MissionsController>();
  DialogParts d = BuildFrame("MissionsBox", ui, c);
  zv::Transform* box = &d.content->transform;
  auto image = [&](const char* name, float x) {
    zv::GameObject* g = UIObject(name, box, {0.5f, 0.5f}, {x, 14}, {96, 96});
    return g->AddComponent<zv::Image>();
  };
  c->iconRequire = image("IconRequire", -110);
  c->iconResult = image("IconResult", 110);
  c->numRequire = AddLabel(UIObject("NumRequire", box, {0.5f, 0}, {-110, 22}, {140, 40}), "", 30);
  c->numResult = AddLabel(UIObject("NumResult", box, {0.5f, 0}, {110, 22}, {140, 40}), "", 30);
  AddIcon(UIObject("Arrow", box, {0.5f, 0.5f}, {0, 14}, {56, 56}), "play")->mirrorInRightToLeft = true;
  Wire(c, d);
  page.missionsBox = d.root;
}

void BuildChallengeDialog(PageMainGame& page, zv::Transform* ui) {
  auto* c = page.gameObject()->AddComponent<ChallengeController>();
  DialogParts d = BuildFrame("ChallengeBox", ui, c);
  c->textValueText = AddLabel(UIObject("TextValue", &d.content->transform, {0.5f, 0.5f}, {0, 0}, {360, 110}), "", 72);
  c->textValueText->color = colors::kCoin;
  Wire(c, d);
  page.challengeBox = d.root;
}

// The banners the rules fill by child name, and the reward panel whose second
// child holds the icon, the amount and the title.
void FillBanners(PageMainGame& page) {
  if (zv::GameObject* m = page.panelMissions.get()) {
    AddIcon(UIObject("IconMissions", &m->transform, {0, 0.5f}, {34, 0}, {48, 48}), "white");
    zv::GameObject* holder = UIObject("TextMissions", &m->transform, {0, 0}, {0, 0}, {0, 0});
    holder->GetComponent<zv::RectTransform>()->Stretch(66, 0, 12, 0);
    ChildLabel("TextMissions", &holder->transform, "0/0", 32, zv::TextAlign::Left);
  }
  if (zv::GameObject* ch = page.panelChallenge.get()) {
    // A light card, so the dark blue of the letters still to take reads against it.
    if (auto* card = ch->GetComponent<zv::Image>()) card->color = zv::Color::Hex(0xE8F6FF, 0.95f);
    zv::GameObject* content = Stretched("Content", &ch->transform);
    KeepLeftToRight(content);  // the word is spelt left to right in every language
    zv::GameObject* letter = UIObject("Text", &content->transform, {0.5f, 0.5f}, {0, 0}, {36, 52});
    AddLabel(letter, "", 40, zv::TextAlign::Center, false);
  }
  if (zv::GameObject* bonus = page.panelBonus.get()) {
    Stretched("Shade", &bonus->transform)->AddComponent<zv::Image>()->color = {0, 0, 0, 0};
    zv::GameObject* card = UIObject("Reward", &bonus->transform, {0.5f, 0.5f}, {0, 180}, {260, 120});
    AddPanel(card, colors::kPanel);
    AddIcon(UIObject("IconBonus", &card->transform, {0, 0.5f}, {66, 0}, {88, 88}), "coin");
    AddLabel(UIObject("TextBonus", &card->transform, {1, 0.5f}, {-74, 0}, {130, 60}), "", 44)->color = colors::kCoin;
    AddLabel(UIObject("TextTitle", &card->transform, {0.5f, 1}, {0, 24}, {260, 40}), "", 30);
  }
}

// The menu's two buttons, hidden until their dialogs exist.
void ShowMenuButtons(zv::Transform* ui) {
  for (const char* name : {"ButtonMissions", "ButtonChallenge"})
    if (zv::GameObject* g = Modules::GetChildGameObject(ui->gameObject(), name)) g->SetActive(true);
}

}  // namespace

void BuildPanelMissions(PageMainGame& page, zv::Transform* ui) {
  std::string error;
  if (!MissionsContent::Load(error)) {
    zv::LogWarning("missions and challenges are off: " + error);
    return;
  }
  MissionsContent::RefuseDamagedCodes();
  BuildMissionsDialog(page, ui);
  BuildChallengeDialog(page, ui);
  FillBanners(page);
  ShowMenuButtons(ui);
}

}  // namespace scenes
