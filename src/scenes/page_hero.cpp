// The characters and boards page: a stand far below the track with its own
// camera (the chosen character turns on it), the key, coin and best-score
// counters, two tabs, per tab a card text, a buy/select button (a price with its
// coin) between two arrows and a scrolling list of cells with pictures, and the home, play and rankings buttons.
#include "art/layers.h"
#include "art/sounds.h"
#include "meta/change_image_click.h"
#include "meta/effect_up_score.h"
#include "meta/page_hero.h"
#include "meta/page_main_game.h"
#include "platform/audio/audio.h"
#include "platform/object/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll.h"
#include "runner/hero_controller.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "state/modules.h"

namespace scenes {

namespace {

// Where the stand is: out of the world camera's sight, under the track.
constexpr zv::Vec3 kStand{0, -500, 0};

struct TabParts {
  zv::GameObject* panel = nullptr;
  zv::GameObject* content = nullptr;
  zv::GameObject* cell = nullptr;
  zv::Label* value = nullptr;
  zv::Label* note = nullptr;
  zv::Label* title = nullptr;
  zv::Image* badge = nullptr;
  zv::GameObject* coin = nullptr;
};

// One tab's panel: card text on the right of the model, the buy/select button, and
// a horizontal list of 64 x 64 cells.
TabParts BuildTab(const char* name, zv::Transform* c, std::function<void()> buy) {
  TabParts t;
  t.panel = Stretched(name, c);
  zv::Transform* p = &t.panel->transform;
  // The card and the badge are laid against the 3D view, which does not mirror.
  zv::GameObject* card = UIObject("PanelNote", p, {1, 1}, {-10, -160}, {190, 250}, {1, 1});
  KeepLeftToRight(card);
  AddPanel(card, colors::kPanel);
  t.title = AddLabel(UIObject("TextTitle", &card->transform, {0.5f, 1}, {0, -22}, {180, 34}), "", 22);
  t.title->color = colors::kCoin;
  zv::GameObject* note = UIObject("TextNote", &card->transform, {0.5f, 1}, {0, -44}, {174, 196}, {0.5f, 1});
  t.note = AddLabel(note, "", 17, zv::TextAlign::Left);
  zv::GameObject* badge = UIObject("IconSale", p, {0, 1}, {50, -170}, {72, 72});
  KeepLeftToRight(badge);
  t.badge = badge->AddComponent<zv::Image>();
  t.badge->color = {1, 1, 1, 0};
  zv::Label* caption = nullptr;
  zv::GameObject* button =
      TextButton("ButtonCoin", p, {0.5f, 0}, {0, 270}, {240, 76}, "", colors::kBuy, std::move(buy), &caption);
  caption->fontSize = 30;
  t.value = caption;
  // A price reads "(coin) 10000": the coin stands left of the centred caption.
  t.coin = UIObject("IconCoin", &button->transform, {0, 0.5f}, {38, 2}, {38, 38});
  AddIcon(t.coin, "coin")->raycastTarget = false;
  // The list: a clipped viewport that scrolls sideways, its content laid out left to right.
  zv::GameObject* view = UIObject("ScrollList", p, {0.5f, 0}, {0, 190}, {448, 72});
  AddPanel(view, colors::kPanel);
  zv::ScrollRect* scroll = view->AddComponent<zv::ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  t.content = UIObject("Content", &view->transform, {0, 0.5f}, {0, 0}, {448, 68}, {0, 0.5f});
  zv::LayoutGroup* row = t.content->AddComponent<zv::LayoutGroup>();
  row->vertical = false;
  row->spacing = 4;
  row->paddingLeft = 4;
  row->stretchChildren = false;
  row->fitContent = true;
  scroll->content = t.content->GetComponent<zv::RectTransform>();
  // The cell template: first child the badge image, second the thumbnail (the
  // entry's picture, or its number where there are no pictures).
  t.cell = UIObject("ItemTemp", p, {0, 0}, {0, 0}, {64, 64});
  AddButton(t.cell, colors::kSecondary, nullptr);
  t.cell->AddComponent<ChangeImageClick>();
  zv::GameObject* cellBadge = UIObject("IconSale", &t.cell->transform, {1, 1}, {-12, -12}, {24, 24});
  cellBadge->AddComponent<zv::Image>()->color = {1, 1, 1, 0};
  zv::GameObject* thumb = Stretched("Thumb", &t.cell->transform);
  zv::Image* picture = thumb->AddComponent<zv::Image>();
  picture->color = {1, 1, 1, 0};
  picture->raycastTarget = false;
  ChildLabel("Number", &thumb->transform, "", 28);
  t.cell->SetActive(false);
  return t;
}

}  // namespace

void BuildPageHero(PageMainGame& page, zv::Transform* root) {
  zv::GameObject* container = Stretched("ContainHeroConstruct", root);
  container->AddComponent<zv::Canvas>()->sortingOrder = 1;
  zv::GameObject* cam = zv::Engine::Get().CreateGameObject("MainCamera", &container->transform);
  PageConstructHero* hero = cam->AddComponent<PageConstructHero>();
  // Each character's greeting, by catalogue index (silent for a character without one).
  for (const auto& tpl : Modules::listHeroUse) {
    const auto* runner = tpl ? tpl->GetComponent<HeroController>() : nullptr;
    hero->audioHero.push_back(runner ? art::Clip("audioHero" + runner->idHero) : nullptr);
  }
  // The page's own camera looks at the stand and covers the world behind the page.
  zv::Camera* view = cam->AddComponent<zv::Camera>();
  view->fieldOfView = 40;
  view->depth = 5;
  view->clearFlags = zv::CameraClear::SolidColor;
  view->backgroundColor = zv::Color::Hex(0x1B2A4A);
  view->cullingMask = (1u << 0) | (1u << art::Layers::kHero) | (1u << art::Layers::kNight);
  // Far enough back that the stand and a turning board stay clear of the left edge.
  cam->transform.SetPosition(kStand + zv::Vec3{1.2f, 2.0f, -13.5f});
  cam->transform.SetLocalEulerAngles({6, 0, 0});
  zv::GameObject* stand = zv::Engine::Get().CreateGameObject("Stand", &container->transform);
  auto standMesh = zv::MeshBuilder().Cylinder({0, -0.1f, 0}, 1.15f, 0.2f, zv::Color::Hex(0x4F7BC4), {}, 24)
                       .Cylinder({0, 0.02f, 0}, 0.97f, 0.06f, zv::Color::Hex(0xFFC83D), {}, 24)
                       .Build();
  stand->AddComponent<zv::MeshRenderer>(standMesh, std::make_shared<zv::Material>(zv::Color{1, 1, 1, 1}));
  stand->layer = art::Layers::kHero;
  stand->transform.SetPosition(kStand);
  hero->pointShowHero = kStand;
  hero->pointShowSkis = kStand + zv::Vec3{0, 0.9f, 0};

  zv::Transform* c = &container->transform;
  // Keys, best score and coins, top.
  auto pill = [&](const char* name, const char* icon, float x) {
    zv::GameObject* p = UIObject(name, c, {0.5f, 1}, {x, -36}, {140, 52});
    AddPanel(p, colors::kPanel);
    AddIcon(UIObject("Icon", &p->transform, {0, 0.5f}, {26, 0}, {38, 38}), icon);
    zv::Label* l = ChildLabel("Number", &p->transform, "0", 26, zv::TextAlign::Right);
    l->gameObject()->GetComponent<zv::RectTransform>()->Stretch(48, 0, 12, 0);
    return l;
  };
  hero->textKey = pill("PanelKey", "key", -160);
  hero->textCoin = pill("PanelCoin", "coin", 160);
  hero->textBestScore = AddLabel(UIObject("TextBestScore", c, {0.5f, 1}, {0, -18}, {160, 22}), "BEST", 16);
  zv::GameObject* best = UIObject("TextHighScore", c, {0.5f, 1}, {0, -46}, {160, 40});
  zv::Label* bestLabel = AddLabel(best, "0", 30);
  hero->textHighScore = best->AddComponent<EffectUpScore>();
  hero->textHighScore->myText = bestLabel;

  // The two tabs.
  zv::Ref<PageConstructHero> ref(hero);
  zv::Label* caption = nullptr;
  TextButton("ButtonBuyHero", c, {0.5f, 1}, {-116, -100}, {224, kTouch}, "CHARACTERS", colors::kSecondary,
             [ref] { if (ref) ref->ButtonBuyHeroClick(true); }, &caption);
  caption->fontSize = 22;
  hero->textCharactersA = caption;
  TextButton("ButtonBuySkis", c, {0.5f, 1}, {116, -100}, {224, kTouch}, "HOVERBOARDS", colors::kSecondary,
             [ref] { if (ref) ref->ButtonBuySkisClick(true); }, &caption);
  caption->fontSize = 22;
  hero->textHoverboardA = caption;

  TabParts heroes = BuildTab("PanelBuyHero", c, Bind(hero, &PageConstructHero::ButtonCoinHeroClick));
  hero->panelBuyHero = heroes.panel;
  hero->contentHero = heroes.content;
  hero->itemTempHero = heroes.cell;
  hero->textValueHero = heroes.value;
  hero->textNoteHero = heroes.note;
  hero->textCharactersB = heroes.title;
  hero->iconHeroSale = heroes.badge;
  hero->iconCoinHero = heroes.coin;
  TabParts boards = BuildTab("PanelBuySkis", c, Bind(hero, &PageConstructHero::ButtonCoinSkisClick));
  hero->panelBuySkis = boards.panel;
  hero->contentSkis = boards.content;
  hero->itemTempSkis = boards.cell;
  hero->textValueSkis = boards.value;
  hero->textNoteSkis = boards.note;
  hero->textHoverboardB = boards.title;
  hero->iconSkisSale = boards.badge;
  hero->iconCoinSkis = boards.coin;
  // "Not enough" in dark ink: red would not read on the orange button.
  hero->colorError = colors::kOutline;
  boards.panel->SetActive(false);

  // Arrows either side of the buy/select button browse the tab shown.
  // Right to left they swap sides and point the other way, as the list does.
  for (bool next : {false, true}) {
    zv::GameObject* arrow = IconButton(next ? "ButtonNext" : "ButtonPrev", c, {0.5f, 0}, {next ? 176.0f : -176.0f, 270},
                                       {72, 76}, "play", colors::kSecondary,
                                       Bind(hero, next ? &PageConstructHero::ButtonNextClick : &PageConstructHero::ButtonPrevClick));
    zv::Transform* icon = arrow->transform.GetChild(0);
    icon->gameObject()->GetComponent<zv::Image>()->mirrorInRightToLeft = true;
    if (!next) icon->SetLocalEulerAngles({0, 0, 180});
  }

  // Leaving: home, play, rankings.
  IconButton("ButtonGoHome", c, {0, 0}, {60, 80}, {88, 88}, "home", colors::kSecondary,
             Bind(hero, &PageConstructHero::ButtonGoHomeClick));
  TextButton("ButtonPlay", c, {0.5f, 0}, {0, 80}, {220, 88}, "PLAY", colors::kGo,
             Bind(hero, &PageConstructHero::ButtonPlayClick), &caption);
  caption->fontSize = 36;
  hero->textPlay = caption;
  TextButton("ButtonRank", c, {1, 0}, {-60, 80}, {88, 88}, "TOP", colors::kSecondary,
             Bind(hero, &PageConstructHero::ButtonRankClick), &caption);
  caption->fontSize = 24;
  // The whole face for the caption: "ランキング" stays one readable line.
  caption->gameObject()->GetComponent<zv::RectTransform>()->Stretch(4, 4, 4, 4);
  hero->textTop = caption;
  // A wide window shows the page in the middle over its background.
  PageInColumn(c);
  container->SetActive(false);
  page.containHeroConstruct = container;
}

}  // namespace scenes
