// The run screen: pause top left, score top right (large, zero-padded) with the
// multiplier badge beside it and the coins under it, boost buttons bottom left,
// power-up timer panels stacking up from the bottom (hud_timer_panels.cpp), the
// first-run guide's strip along the bottom, and the run's banners and overlays:
// taken coins flying to the counter (CoinFlights), the crash's flash, the badge's
// and the score's pops and the "NEW BEST" banner (RunMoments).
// Right to left, the corners swap like every other page.
#include "meta/button_item_buy.h"
#include "meta/page_widgets.h"
#include "meta/page_main_game.h"
#include "platform/anim/anim_content.h"
#include "platform/anim/particles.h"
#include "platform/core/log.h"
#include "platform/object/engine.h"
#include "platform/object/layers.h"
#include "platform/panels2d/body2d.h"
#include "art/icons.h"
#include "platform/ui/particle_images.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "track/effects_content.h"
#include "widgets/coin_flights.h"
#include "widgets/floating_pop.h"
#include "widgets/run_moments.h"

namespace scenes {

namespace {

zv::GameObject* Hidden(zv::GameObject* object) {
  object->SetActive(false);
  return object;
}

// One boost button's place in the stack: the button and the gap above it.
constexpr float kBoostStep = 120;

// The template of one boost button: icon, stock number and the head-start lock. Its
// 2D body is one stack place tall, so a button resting on another sits one place up;
// its controller pops it in and, on closing, shrinks it and lets the others drop.
zv::GameObject* BoostButtonTemplate(zv::Transform* parent) {
  zv::GameObject* t = UIObject("PanelShowBuyItems", parent, {0, 0}, {0, 0}, {96, 96}, {0, 0});
  zv::Body2D* body = t->AddComponent<zv::Body2D>();
  body->size = {96, kBoostStep};
  // Moved only by the push of a closing neighbour, so a resting button keeps its place exactly.
  body->gravityScale = 0;
  std::shared_ptr<const zv::AnimatorController> controller;
  std::string error = zv::LoadControllerFile(zv::AnimContentDir() + "boost_button.controller.json", controller);
  if (error.empty())
    t->AddComponent<zv::Animator>()->controller = controller;
  else
    zv::LogWarning("boost buttons close without animation: " + error);
  zv::Button* button = AddButton(t, colors::kBoost, nullptr, "button_orange");
  ButtonItemBuy* buy = t->AddComponent<ButtonItemBuy>();
  zv::Ref<ButtonItemBuy> ref(buy);
  button->AddListener([ref] {
    if (ref) ref->ClickButton();
  });
  zv::GameObject* icon = UIObject("Icon", &t->transform, {0.5f, 0.5f}, {0, 6}, {64, 64});
  AddIcon(icon, "headstart");
  zv::GameObject* number = UIObject("Number", &t->transform, {1, 0}, {-6, 4}, {48, 32}, {1, 0});
  AddLabel(number, "1", 24, zv::TextAlign::Right);
  zv::GameObject* lock = UIObject("IconLock", &t->transform, {0.5f, 0.5f}, {0, 0}, {96, 96});
  zv::Image* shade = lock->AddComponent<zv::Image>();
  shade->color = {0, 0, 0, 0.55f};
  shade->raycastTarget = false;
  zv::GameObject* padlock = UIObject("Padlock", &lock->transform, {0.5f, 0.5f}, {0, 0}, {40, 40});
  AddIcon(padlock, "close");
  return Hidden(t);
}

// How many coins may be in the air at once: a magnet pulls about this many into
// the counter in the flight's time.
constexpr int kCoinFlights = 12;

// Taken coins fly over everything else of the run screen to the counter's icon.
void BuildCoinFlights(zv::GameObject* hud, zv::GameObject* counter) {
  zv::GameObject* holder = Stretched("CoinFlights", &hud->transform);
  KeepLeftToRight(holder);
  CoinFlights* flights = hud->AddComponent<CoinFlights>();
  flights->counter = counter;
  flights->target = Modules::GetChildGameObject(counter, "Icon");
  flights->holder = holder;
  // The landing's sparks, drawn as images over the counter's icon.
  if (const zv::GameObject* effect = EffectsContent::Effect("counterSparkle")) {
    zv::GameObject* sparks = zv::Instantiate(effect, &flights->target->transform);
    sparks->name = "CounterSparkle";
    sparks->layer = zv::Layers::kUI;
    sparks->AddComponent<zv::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {0, 0});
    sparks->SetActive(true);
    zv::ParticleImages* view = sparks->AddComponent<zv::ParticleImages>();
    view->sprite = art::GetIcon("circle");
    view->Build();
    flights->sparkle = sparks;
  }
  for (int i = 0; i < kCoinFlights; ++i) {
    zv::GameObject* coin = UIObject("FlyingCoin", &holder->transform, {0, 0}, {0, 0}, {34, 34});
    AddIcon(coin, "coin")->raycastTarget = false;
    flights->pictures.push_back(Hidden(coin));
  }
}

// Passing the best shows a small banner under the coins, clear of the road.
void BuildRunMoments(zv::GameObject* hud, zv::GameObject* badge, zv::GameObject* score, zv::GameObject* flash) {
  RunMoments* moments = hud->AddComponent<RunMoments>();
  moments->badge = badge;
  moments->score = score;
  moments->flash = flash;
  zv::GameObject* best = Hidden(UIObject("PanelNewBest", &hud->transform, {1, 1}, {-128, -150}, {200, 44}));
  AddPanel(best, colors::kGo, "button_green");
  zv::Image* back = best->GetComponent<zv::Image>();
  if (back) back->raycastTarget = false;
  zv::Label* words = ChildLabel("TextNewBest", &best->transform, "NEW BEST!", 26);
  words->gameObject()->GetComponent<zv::RectTransform>()->Stretch(8, 2, 8, 2);
  moments->newBest = best;
}

}  // namespace

void BuildHud(PageMainGame& page, zv::Transform* ui) {
  // Under the page's object, like the menu, so the page's controller slides it in.
  zv::GameObject* hud = Stretched("ContainUIPlay", page.transform());
  page.containUIPlay = hud;
  zv::Transform* h = &hud->transform;

  // The crash's white flash: it must never take a touch meant for the revive prompt.
  page.panelCrackGlass = Hidden(Stretched("PanelCrackGlass", h));
  zv::Image* glass = page.panelCrackGlass->AddComponent<zv::Image>();
  glass->color = {1, 1, 1, 0.25f};
  glass->raycastTarget = false;

  zv::GameObject* pause = IconButton("ButtonPause", h, {0, 1}, {52, -52}, {kTouch + 8, kTouch + 8}, "pause",
                                     colors::kSecondary, Bind(&page, &PageMainGame::ButtonPauseGameClick));
  ButtonStatus* status = pause->AddComponent<ButtonStatus>();
  status->myButton = pause->GetComponent<zv::Button>();
  status->myBackground = pause->GetComponent<zv::Image>();
  status->enableColorBackground = {1, 1, 1, 1};  // the grey sprite as drawn
  page.buttonPause = pause;

  zv::GameObject* score = UIObject("TextScorePlay", h, {1, 1}, {-16, -10}, {260, 60}, {1, 1});
  page.textScorePlay = AddLabel(score, "0000000", 48, zv::TextAlign::Right);  // as the track formats it
  // The multiplier badge sits right against the six digits of the score, not across the screen.
  zv::GameObject* badge = UIObject("BadgeXPoint", h, {1, 1}, {-214, -18}, {64, 48}, {1, 1});
  AddPanel(badge, colors::kBoost, "button_orange");
  page.textXPointPlay = ChildLabel("TextXPointPlay", &badge->transform, "x1", 28);
  zv::GameObject* coins = UIObject("PanelCoinPlay", h, {1, 1}, {-16, -76}, {150, 44}, {1, 1});
  AddIcon(UIObject("Icon", &coins->transform, {0, 0.5f}, {22, 0}, {40, 40}), "coin");
  zv::Label* coinText = ChildLabel("TextCoinPlay", &coins->transform, "0", 34, zv::TextAlign::Right);
  coinText->color = colors::kCoin;
  page.textCoinPlay = coinText;

  page.containButtonBuy = UIObject("ContainButtonBuy", h, {0, 0}, {16, 24}, {96, 240}, {0, 0});
  // The boost buttons stack in the canvas's 2D world on a floor just under the lowest
  // place (a sibling of their holder, which is emptied when the buttons are rebuilt).
  zv::GameObject* canvas = ui->gameObject();
  zv::PanelWorld2D* world = canvas->GetComponent<zv::PanelWorld2D>();
  if (!world) world = canvas->AddComponent<zv::PanelWorld2D>();
  // A power of two: places in pixels go to metres and back without rounding.
  world->pixelsPerMetre = 128;
  zv::GameObject* floor = scenes::Stretched("FloorButtonBuy", h);
  floor->transform.localPosition = {0, -kBoostStep / 2 - 10, 0};
  zv::Body2D* floorBody = floor->AddComponent<zv::Body2D>();
  floorBody->size = {96, 20};
  floorBody->isStatic = true;
  page.panelShowBuyItems = BoostButtonTemplate(h);
  // Power-up timer panels stack up from the bottom, in the same 2D world.
  BuildTimerPanels(page, h);
  // The "+N" of a multiplier's rise pops just under the badge and floats up to it.
  page.containEffectAddPoint = UIObject("ContainEffectAddPoint", h, {1, 1}, {-246, -96}, {0, 0});
  zv::GameObject* addPoint = Hidden(UIObject("PanelEffectAddPoint", h, {0.5f, 0.5f}, {0, 0}, {120, 40}));
  zv::Label* plus = ChildLabel("TextXPoint", &addPoint->transform, "+1", 28);
  plus->color = colors::kCoin;
  addPoint->AddComponent<FloatingPop>();
  page.panelEffectAddPoint = addPoint;

  // The score to beat, under the pause button: a caption over the points still to go.
  zv::GameObject* toBeat = Hidden(UIObject("PanelHighScoreNow", h, {0, 1}, {16, -100}, {180, 64}, {0, 1}));
  AddPanel(toBeat, colors::kPanel);
  AddIcon(UIObject("Avatar", &toBeat->transform, {0, 0.5f}, {28, 0}, {44, 44}), "avatar");
  zv::Label* caption = ChildLabel("TextCaption", &toBeat->transform, "TO BEAT", 14, zv::TextAlign::Right);
  caption->gameObject()->GetComponent<zv::RectTransform>()->Stretch(56, 40, 10, 4);
  caption->color = colors::kKey;
  page.textScoreToBeat = caption;
  zv::Label* beat = ChildLabel("TextHighScore", &toBeat->transform, "", 18, zv::TextAlign::Right);
  beat->gameObject()->GetComponent<zv::RectTransform>()->Stretch(56, 2, 10, 22);
  page.panelHighScoreNow = toBeat;
  page.textHighScore = beat;

  // First-run guide and the mission and challenge banners. The guide is a strip
  // along the bottom, beside the boost button: the runner's jump rises almost
  // to the corner counters and the camera, catching up after the landing, shows
  // it low for a moment, but it never comes down this far.
  zv::GameObject* guide = Hidden(UIObject("PanelGameGuide", h, {0.5f, 0}, {54, 50}, {340, 72}));
  AddPanel(guide, colors::kPanel);
  zv::Label* guideText = ChildLabel("TextGuide", &guide->transform, "Swipe left", 30);
  guideText->gameObject()->GetComponent<zv::RectTransform>()->Stretch(12, 4, 78, 4);
  // The arrow on a dark disc inside the strip, beside the words; the guide turns
  // the disc with the arrow on it.
  zv::GameObject* arrow = UIObject("ArrowGuide", &guide->transform, {1, 0.5f}, {-38, 0}, {62, 62});
  AddIcon(arrow, "circle")->color = colors::kPanel;
  AddIcon(UIObject("Arrow", &arrow->transform, {0.5f, 0.5f}, {0, 0}, {48, 48}), "arrow");
  AddIcon(UIObject("IconItemBuy", &guide->transform, {0, 0.5f}, {-40, 0}, {64, 64}), "headstart");
  page.panelGameGuide = guide;
  // The banners hang below the score to beat (its bottom edge is 164 units down),
  // so a narrow window, where they reach across to it, never lays one over it.
  page.panelMissions = Hidden(UIObject("PanelMissions", h, {0.5f, 1}, {0, -200}, {360, 56}));
  AddPanel(page.panelMissions.get(), colors::kPanel);
  page.panelChallenge = Hidden(UIObject("PanelChallenge", h, {0.5f, 1}, {0, -262}, {360, 56}));
  AddPanel(page.panelChallenge.get(), colors::kPanel);

  // Bonus-road banner: its second child holds the two gradient labels.
  zv::GameObject* bonusText = Hidden(UIObject("PanelTextEffectBonus", h, {0.5f, 0.5f}, {0, 160}, {440, 160}));
  Stretched("Glow", &bonusText->transform)->AddComponent<zv::Image>()->color = {0, 0, 0, 0};
  zv::GameObject* lines = Stretched("Lines", &bonusText->transform);
  zv::GameObject* top = UIObject("Top", &lines->transform, {0.5f, 1}, {0, -40}, {440, 72});
  AddLabel(top, "BONUS", 56);
  zv::GameObject* bottom = UIObject("Bottom", &lines->transform, {0.5f, 0}, {0, 40}, {440, 72});
  AddLabel(bottom, "ROAD", 56);
  page.panelTextEffectBonus = bonusText;
  page.panelBonus = Hidden(Stretched("PanelBonus", h));
  page.panelBGEffectBonus = Hidden(Stretched("PanelBGEffectBonus", h));
  page.panelTextEffectWinLose = Hidden(Stretched("PanelTextEffectWinLose", h));
  page.parentResultOnline = Hidden(Stretched("ParentResultOnline", h));
  page.panelFakeCity = Hidden(Stretched("PanelFakeCity", h));
  BuildCoinFlights(hud, coins);
  BuildRunMoments(hud, badge, score, page.panelCrackGlass.get());
}

}  // namespace scenes
