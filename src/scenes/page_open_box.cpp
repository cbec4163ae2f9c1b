// The mystery-box page: the closed box with its aura, the key, coin and box
// counts, and the reward shown after a tap; the five reward templates.
#include "meta/effect_up_score.h"
#include "meta/page_main_game.h"
#include "platform/anim/particles.h"
#include "meta/page_open_mystery_box.h"
#include "platform/object/engine.h"
#include "platform/ui/canvas.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "widgets/arrive_in_turn.h"

namespace scenes {

namespace {

// One row per reward template: the loop in BuildPageOpenBox turns name into the object's name,
// hands icon to AddIcon and copies amount into ItemBonusInformation.
struct RewardLook {
  const char* name;
  const char* icon;
  // Two numbers, the smaller first in every row, passed on unchanged as valueItem.
  zv::Vec2 amount;
};
// Coins, keys, hoverboards, head starts, score boosters: the fixed order of the draw.
constexpr RewardLook kRewards[] = {{"RewardCoins", "coin", {100, 1000}},
                                   {"RewardKeys", "key", {1, 3}},
                                   {"RewardSkis", "hoverboard", {1, 3}},
                                   {"RewardHeadStart", "headstart", {1, 2}},
                                   {"RewardScoreBooster", "scorebooster", {1, 2}}};

}  // namespace

void BuildPageOpenBox(PageMainGame& page, zv::Transform* root) {
  zv::GameObject* container = Stretched("ContainOpenBox", root);
  container->AddComponent<zv::Canvas>()->sortingOrder = 1;
  zv::GameObject* cam = zv::Engine::Get().CreateGameObject("MainCamera", &container->transform);
  PageOpenMysteryBox* box = cam->AddComponent<PageOpenMysteryBox>();
  zv::Transform* c = &container->transform;
  // Made before the counters and texts, so they draw over it; its image is both the page's
  // backdrop and the surface that takes the tap.
  zv::GameObject* tap = Stretched("ButtonTapBox", c);
  tap->AddComponent<zv::Image>()->color = zv::Color::Hex(0x241B4A);
  tap->AddComponent<zv::Button>()->AddListener(Bind(box, &PageOpenMysteryBox::TapScene));

  // Pills are 140 wide and their centres 152 apart, which leaves 12 units between neighbours. The
  // number starts 50 units in, just past the icon, which ends at 28 + 20 = 48.
  auto counter = [&](const char* name, const char* icon, float x) {
    zv::GameObject* pill = UIObject(name, c, {0.5f, 1}, {x, -40}, {140, 52});
    AddPanel(pill, colors::kPanel);
    AddIcon(UIObject("Icon", &pill->transform, {0, 0.5f}, {28, 0}, {40, 40}), icon);
    zv::Label* l = ChildLabel("Number", &pill->transform, "0", 28, zv::TextAlign::Right);
    l->gameObject()->GetComponent<zv::RectTransform>()->Stretch(50, 0, 12, 0);
    return l;
  };
  box->textKey = counter("PanelKey", "key", -152);
  box->textCoin = counter("PanelCoin", "coin", 0);
  box->textBox = counter("PanelBox", "mysterybox", 152);

  zv::GameObject* templates = zv::Engine::Get().CreateGameObject("Templates", c);
  // The templates stay active themselves and are hidden only through this parent, so a copy placed
  // under an active object shows without being switched on. It goes off before it gets children,
  // so none of them appears on the page.
  templates->SetActive(false);
  zv::GameObject* closed = UIObject("MysteryBox", &templates->transform, {0.5f, 0.5f}, {0, 40}, {200, 200});
  AddIcon(closed, "mysterybox");
  closed->AddComponent<Wiggle>();  // shakes now and then while it waits, hard when tapped
  box->mysteryBox = closed;
  zv::GameObject* aura = UIObject("EffectAura", &templates->transform, {0.5f, 0.5f}, {0, 40}, {300, 300});
  AddIcon(aura, "circle")->color = {1, 0.85f, 0.3f, 0.35f};
  box->effectAura = aura;
  // The opening's confetti: each copy plays as it is made.
  if (zv::GameObject* burst = CelebrationBurst("EffectExplosion", &templates->transform, {0, 40})) {
    // CelebrationBurst may give null, and then effectExplosion is left unset. When it gives an
    // object, that object must carry a ParticleSystem itself, as the result is used unchecked
    // here; only direct children are searched for more systems, and those without one are skipped.
    burst->GetComponent<zv::ParticleSystem>()->playOnAwake = true;
    for (zv::Transform* child : burst->transform.children())
      if (auto* system = child->gameObject()->GetComponent<zv::ParticleSystem>()) system->playOnAwake = true;
    box->effectExplosion = burst;
  }
  for (const RewardLook& r : kRewards) {
    zv::GameObject* reward = UIObject(r.name, &templates->transform, {0.5f, 0.5f}, {0, 0}, {180, 180});
    AddIcon(reward, r.icon);
    ItemBonusInformation* info = reward->AddComponent<ItemBonusInformation>();
    // The index is the row's offset in kRewards, so r must stay a reference: a copy would have an
    // address outside the table. RewardSkis, the third row, gets 2, and the push below keeps
    // listItemBonus in the same order.
    info->indexInfo = static_cast<int>(&r - kRewards);
    info->valueItem = r.amount;
    box->listItemBonus.push_back(reward);
  }
  // Shares its centre, {0, 40}, with the closed box and the aura, so a reward at {0, 0} inside it
  // appears where the box stood.
  box->containItemBonus = UIObject("ContainItemBonus", c, {0.5f, 0.5f}, {0, 40}, {200, 200});
  zv::GameObject* title = UIObject("TextTitleItem", c, {0.5f, 0.5f}, {0, -130}, {440, 56});
  box->textTitleItem = AddLabel(title, "", 38);
  // The amount counts up while the reward pops in, done before taps are allowed again.
  box->countTitleItem = title->AddComponent<EffectUpScore>();
  box->countTitleItem->timeEffect = 24;
  box->countTitleItem->addSizeFont = 8;
  zv::Label* note = AddLabel(UIObject("TextNoteItem", c, {0.5f, 0.5f}, {0, -190}, {420, 70}), "", 24);
  note->outline = 0;
  box->textNoteItem = note;
  box->textStatus = AddLabel(UIObject("TextStatus", c, {0.5f, 0}, {0, 110}, {420, 50}), "", 30);
  container->SetActive(false);
  page.containOpenBox = container;
}

}  // namespace scenes
