// The shared scene helpers: parsing, step counting, durations, finding and
// attaching models, layers, the coin pitch, the effects' variation and the
// timer-panel slots.
#include <algorithm>

#include "art/layers.h"
#include "platform/anim/animator.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "state/item_add_hero.h"
#include "state/panel_show_use_item.h"
#include "state/state_fixture.h"
#include "widgets/hud_panels.h"

namespace {

using zvtest::StateTest;

// Calls the shared helpers of Modules and hud on small scenes built by hand and checks what they
// return and what they leave in the scene tree, the audio players and the panels. Much of the
// input goes through static Modules fields, such as the upgrade levels, audioSource and
// totalHeadStart, so a test sets them before the call that reads them. Run and Frames move time on
// between calls. The timer-panel tests extend this class with templates that hud::SetPanelShowItem
// copies.
class HelpersTest : public StateTest {};

// Each character adds its distance from '0' to ten times the value so far, digit or not. So "-5"
// gives -25: '-' lies 3 below '0', and -3 * 10 + 5 = -25. Empty text stays 0.
TEST_F(HelpersTest, IntParseFastAddsDigitDistances) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"0012", 12}, {"", 0}, {"17", 17}, {"5000", 5000}, {"-5", -25}, {"2147483647", 2147483647}};
  for (const auto& [text, value] : cases) EXPECT_EQ(Modules::IntParseFast(text), value) << text;
}

// The count is the seconds divided by the current fixedDeltaTime, as in 3 / 0.03 = 100, so it
// holds only for the step length set at the time of the call.
TEST_F(HelpersTest, SecondsToTimePerFrameCountsFixedSteps) {
  const std::vector<std::pair<float, int>> cases = {{0.02f, 150}, {0.03f, 100}, {0.04f, 75}};
  for (const auto& [step, steps] : cases) {
    zv::Time::fixedDeltaTime = step;
    EXPECT_EQ(Modules::SecondsToTimePerFrame(3), steps) << step;
  }
  zv::Time::fixedDeltaTime = 0.02f;
  EXPECT_EQ(Modules::SecondsToTimePerFrame(17), 850);
}

// The levels all differ, so reading another item's level gives a wrong range. Sneaker, magnet,
// jetpack, xpoint and hoverbike start at 5 + 3 * level seconds and span 5: magnet at level 4 gives
// 17 to 22. Trampoline and coin get the same range as the hoverboard.
TEST_F(HelpersTest, DurationsFollowTheUpgradeLevels) {
  Modules::levelUpgradePower = 1;
  Modules::levelUpgradeMagnet = 4;
  Modules::levelUpgradeRocket = 2;
  Modules::levelUpgradeXPoint = 3;
  Modules::levelUpgradeCable = 10;
  Modules::levelUpgradeSkis = 5;
  const std::vector<std::pair<TypeItems, zv::Vec2>> cases = {
      {TypeItems::sneaker, {8, 13}},     {TypeItems::magnet, {17, 22}},    {TypeItems::jetpack, {11, 16}},
      {TypeItems::xpoint, {14, 19}},     {TypeItems::hoverbike, {35, 40}}, {TypeItems::hoverboard, {25, 27}},
      {TypeItems::trampoline, {25, 27}}, {TypeItems::coin, {25, 27}}};
  for (const auto& [item, time] : cases) EXPECT_EQ(Modules::GetTimeItemUse(item), time) << static_cast<int>(item);
}

TEST_F(HelpersTest, GetChildGameObjectSearchesDepthFirstBelowTheRoot) {
  zv::GameObject* root = Create("Hero");
  zv::GameObject* spine = Create("Spine", &root->transform);
  // The inner Create is an argument and so runs first. This Hand lies deeper than laterHand but in
  // an earlier branch, so a breadth-first search would return the wrong one.
  zv::GameObject* deepHand = Create("Hand", &Create("Arm", &spine->transform)->transform);
  zv::GameObject* laterHand = Create("Hand", &root->transform);
  Create("Hero", &laterHand->transform);
  EXPECT_EQ(Modules::GetChildGameObject(root, "Hand"), deepHand);  // first in child order, depth first
  EXPECT_EQ(Modules::GetChildGameObject(root, "Spine"), spine);
  EXPECT_NE(Modules::GetChildGameObject(root, "Hero"), root);  // the root itself is not compared
  EXPECT_EQ(Modules::GetChildGameObject(root, "hand"), nullptr);
  EXPECT_EQ(Modules::GetChildGameObject(nullptr, "Hand"), nullptr);
}

// The character code picks the recipe, and the recipe names the bone. Two recipes carry "001"; the
// first in the list, Foot_L, is used, and this hero has no Spine at all.
TEST_F(HelpersTest, ModelsAttachToTheNamedBoneWithTheRecipePose) {
  zv::GameObject* hero = Create("Hero");
  hero->transform.localPosition = {5, 0, 0};
  zv::GameObject* bone = Create("Foot_L", &Create("Leg", &hero->transform)->transform);
  bone->transform.localPosition = {0, 1, 0};
  bone->transform.localScale = {2, 2, 2};
  zv::GameObject* shoe = Create("ShoeTemplate");
  shoe->transform.localScale = {1, 1, 1};
  auto* recipes = shoe->AddComponent<ItemAddHero>();
  recipes->setupItem = {{"002", "Foot_R", {}, {}, {1, 1, 1}},
                        {"001", "Foot_L", {0.5f, 0, 0}, {0, 90, 0}, {1, 2, 3}},
                        {"001", "Spine", {}, {}, {1, 1, 1}}};

  // The last argument turns the recipe's scale factors on: with true z is 0.5 * 3 = 1.5, with
  // false it stays 0.5.
  zv::GameObject* item = Modules::SetModelUseItem(&hero->transform, "001", shoe, "ShoeLeft", true);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->name, "ShoeLeft");
  EXPECT_EQ(item->transform.parent(), &bone->transform);
  EXPECT_EQ(item->transform.localPosition, (zv::Vec3{0.5f, 0, 0}));
  EXPECT_NEAR(item->transform.localEulerAngles().y, 90.0f, 1e-3f);
  // World scale kept when attached (1 under a bone of 2 gives 0.5), then the recipe's factors.
  EXPECT_NEAR(item->transform.localScale.x, 0.5f, 1e-5f);
  EXPECT_NEAR(item->transform.localScale.y, 1.0f, 1e-5f);
  EXPECT_NEAR(item->transform.localScale.z, 1.5f, 1e-5f);
  EXPECT_EQ(Modules::GetChildGameObject(hero, "ShoeLeft"), item);

  zv::GameObject* plain = Modules::SetModelUseItem(&hero->transform, "001", shoe, "ShoePlain", false);
  ASSERT_NE(plain, nullptr);
  EXPECT_NEAR(plain->transform.localScale.z, 0.5f, 1e-5f);

  // No recipe for the character, or its bone is missing: nothing is attached.
  EXPECT_EQ(Modules::SetModelUseItem(&hero->transform, "003", shoe, "X", true), nullptr);
  EXPECT_EQ(Modules::SetModelUseItem(&hero->transform, "002", shoe, "X", true), nullptr);
  EXPECT_EQ(Modules::GetChildGameObject(hero, "X"), nullptr);

  EXPECT_EQ(Modules::HideModelUseItem(&hero->transform, "ShoePlain"), plain);
  EXPECT_FALSE(plain->activeSelf());
  EXPECT_EQ(Modules::HideModelUseItem(&hero->transform, "Nothing"), nullptr);
  // A Ref turns false once its object is destroyed, so it can tell a model that was put aside from
  // one that is gone; a raw pointer could not.
  zv::Ref<zv::GameObject> removed(item);
  Modules::RemoveModelUseItem(&hero->transform, "ShoeLeft");
  EXPECT_EQ(Modules::GetChildGameObject(hero, "ShoeLeft"), nullptr) << "taken off the runner";
  ASSERT_TRUE(removed);
  EXPECT_FALSE(removed->activeInHierarchy()) << "kept hidden for the next wear";
  Frames(1);
  Modules::RemoveModelUseItem(&hero->transform, "ShoeLeft");  // absent: nothing happens

  // Worn again, the same copy comes back with the pose and scale of a new one.
  zv::GameObject* again = Modules::SetModelUseItem(&hero->transform, "001", shoe, "ShoeLeft", true);
  // The kept copy already has a z scale of 1.5, so applying the factor on top of it would give
  // 4.5; the scale has to be worked out afresh.
  EXPECT_EQ(again, item);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_EQ(again->transform.parent(), &bone->transform);
  EXPECT_EQ(again->transform.localPosition, (zv::Vec3{0.5f, 0, 0}));
  EXPECT_NEAR(again->transform.localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(again->transform.localScale.x, 0.5f, 1e-5f);
  EXPECT_NEAR(again->transform.localScale.y, 1.0f, 1e-5f);
  EXPECT_NEAR(again->transform.localScale.z, 1.5f, 1e-5f);
}

// Without the flag the root alone changes; with it the change goes down to the grandchild. The two
// names map to layers 10 and 11, and an unknown name leaves the layer as it was.
TEST_F(HelpersTest, SetLayerWithAndWithoutChildren) {
  zv::GameObject* root = Create("Root");
  zv::GameObject* child = Create("Child", &root->transform);
  zv::GameObject* grandChild = Create("GrandChild", &child->transform);
  Modules::SetLayer(root, "WQJ-Hero", false);
  EXPECT_EQ(std::vector<int>({root->layer, child->layer, grandChild->layer}), std::vector<int>({10, 0, 0}));
  Modules::SetLayer(root, "WQJ-Night", true);
  EXPECT_EQ(std::vector<int>({root->layer, child->layer, grandChild->layer}), std::vector<int>({11, 11, 11}));
  Modules::SetLayer(root, "No Such Layer", true);
  EXPECT_EQ(root->layer, 11);
}

// A silent clip of the given length.
zv::AudioClip MakeClip(float seconds) {
  zv::AudioClip clip;
  clip.name = "test";
  clip.samples.assign(static_cast<size_t>(seconds * clip.sampleRate), 0);
  return clip;
}

// Coins that follow each other quickly climb by 0.04 from 0.75 up to 0.95 and stay there; a gap of
// 0.6 s brings the pitch back to 0.75. A coin just 0.05 s after the last is dropped and does not
// count: the pitch stays at 0.91, and the next coin goes on to 0.95.
TEST_F(HelpersTest, CoinSoundsOnThePoolClimbInPitchAndCloseOnesAreDropped) {
  const zv::AudioClip coinClip = MakeClip(0.05f);
  zv::AudioSource* player = Create("Sfx")->AddComponent<zv::AudioSource>();
  Modules::audioSource = {player};
  Run(1.0);
  struct Step {
    double wait;
    bool played;
    float pitch;
  };
  const std::vector<Step> steps = {
      {0.0, true, 0.75f}, {0.2, true, 0.79f}, {0.2, true, 0.83f}, {0.2, true, 0.87f},
      {0.2, true, 0.91f}, {0.05, false, 0.91f}, {0.2, true, 0.95f}, {0.2, true, 0.95f}, {0.6, true, 0.75f}};
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    Run(steps[i].wait);
    // Read right before the call, since a dropped sound must not rewind the player. The coin
    // before it is still sounding then: pitch 0.91 stretches the 0.05 s clip to about 0.055 s.
    const float positionBefore = player->time();
    Modules::PlayAudioClipFree(&coinClip, true);
    EXPECT_NEAR(player->pitch, steps[i].pitch, 1e-5f);
    EXPECT_TRUE(player->isPlaying());
    if (steps[i].played) {
      EXPECT_EQ(player->time(), 0.0f);  // started again from the beginning
    } else {
      EXPECT_EQ(player->time(), positionBefore);  // the dropped sound left the player alone
    }
  }
  // A plain effect plays at pitch 1 and does not touch the coin state.
  Run(0.3);
  const zv::AudioClip click = MakeClip(0.05f);
  Modules::PlayAudioClipFree(&click, false);
  EXPECT_EQ(player->clip, &click);
  EXPECT_EQ(player->pitch, 1.0f);
  EXPECT_NEAR(Modules::pitchCoin, 0.75f, 1e-5f);
}

// Notes the first value that seed 42 yields, seeds again, plays 40 effects and compares the next
// value. A draw from zv::Random inside PlayAudioClipFree would move the sequence on and show up as
// another value.
TEST_F(HelpersTest, EffectsVaryALittleEachPlayWithoutDrawingFromTheRunsGenerator) {
  const zv::AudioClip click = MakeClip(0.05f);
  zv::AudioSource* player = Create("Sfx")->AddComponent<zv::AudioSource>();
  Modules::audioSource = {player};
  zv::Random::Seed(42);
  const float untouched = zv::Random::Value();
  zv::Random::Seed(42);
  float lowPitch = 2, highPitch = 0, lowGain = 2, highGain = 0;
  for (int i = 0; i < 40; ++i) {
    Modules::PlayAudioClipFree(&click, false);
    EXPECT_EQ(player->pitch, 1.0f) << "the clock's pitch stays";
    lowPitch = std::min(lowPitch, player->variationPitch), highPitch = std::max(highPitch, player->variationPitch);
    lowGain = std::min(lowGain, player->variationGain), highGain = std::max(highGain, player->variationGain);
    Run(0.1);
  }
  EXPECT_EQ(zv::Random::Value(), untouched) << "the run's generator was drawn from";
  EXPECT_GE(lowPitch, 0.97f);
  EXPECT_LE(highPitch, 1.03f);
  // The bounds alone would also pass a variation that never changes. They allow a pitch spread of
  // 0.06, and 40 plays must cover more than a third of it.
  EXPECT_GT(highPitch - lowPitch, 0.02f) << "repeats differ";
  EXPECT_GE(lowGain, 0.8f);
  EXPECT_LE(highGain, 1.0f);
  EXPECT_GT(highGain - lowGain, 0.08f);
}

// The pool is searched in order, and when no player is idle the first one is taken over. The 5 s
// clip outlasts the waits, so a player once started stays busy.
TEST_F(HelpersTest, EffectSoundsTakeTheFirstIdlePlayerOrCutTheFirst) {
  const zv::AudioClip longClip = MakeClip(5.0f);
  zv::AudioSource* first = Create("A")->AddComponent<zv::AudioSource>();
  zv::AudioSource* second = Create("B")->AddComponent<zv::AudioSource>();
  Modules::audioSource = {first, second};
  Modules::PlayAudioClipFree(&longClip, false);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_FALSE(second->isPlaying());
  Run(0.5);
  Modules::PlayAudioClipFree(&longClip, false);
  EXPECT_TRUE(second->isPlaying());
  Run(0.5);
  Modules::PlayAudioClipFree(&longClip, false);  // both busy: the first is cut off
  EXPECT_EQ(first->time(), 0.0f);
  EXPECT_GT(second->time(), 0.4f);

  // Muted effects, an empty clip or an empty pool play nothing.
  first->Stop();
  Modules::volumeAction = 0;
  Modules::PlayAudioClipFree(&longClip, false);
  EXPECT_FALSE(first->isPlaying());
  Modules::volumeAction = 1;
  Modules::PlayAudioClipFree(nullptr, false);
  EXPECT_FALSE(first->isPlaying());
  Modules::audioSource.clear();
  Modules::PlayAudioClipFree(&longClip, true);
  EXPECT_FALSE(first->isPlaying());
}

// PlayAudioClipLoop gives the object an AudioSource if it has none and uses the same one
// afterwards; a second would sound the music twice. At volume 0 the music still runs, silently,
// while effects do not start at all when volumeAction is 0.
TEST_F(HelpersTest, MusicLoopsOnTheObjectsOwnPlayer) {
  const zv::AudioClip music = MakeClip(2.0f);
  zv::GameObject* camera = Create("MainCamera");
  Modules::volumeBackground = 0;
  Modules::PlayAudioClipLoop(&music, &camera->transform);
  zv::AudioSource* player = camera->GetComponent<zv::AudioSource>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->clip, &music);
  EXPECT_TRUE(player->loop);
  EXPECT_EQ(player->volume, 0.0f);
  EXPECT_TRUE(player->isPlaying());
  Modules::PlayAudioClipLoop(&music, &camera->transform);  // the same player again
  std::vector<zv::AudioSource*> players;
  camera->GetComponents(players);
  EXPECT_EQ(players.size(), 1u);
}

// Even slots form the left column, odd ones the right. The lowest slot not in use is taken,
// whatever the order of the list, so {0, 2} gives 1. With boosts just the odd slots are searched:
// {1, 3} gives 5 and {3} gives 1.
TEST_F(HelpersTest, TimerPanelSlotsFillTheColumns) {
  struct Case {
    std::vector<int> used;
    bool boosts;
    int slot;
  };
  const std::vector<Case> cases = {
      {{0, 1, 2}, false, 3}, {{1, 3}, true, 5}, {{}, false, 0}, {{}, true, 1},
      {{0, 2}, false, 1},    {{2, 0, 1}, false, 3}, {{1}, true, 3}, {{3}, true, 1},
      {{0, 1, 2, 3, 4}, false, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.used) + (c.boosts ? " with boosts" : ""));
    EXPECT_EQ(hud::FindFreePanelSlot(c.used, c.boosts), c.slot);
  }
}

// Sets up what SetPanelShowItem works on: a holder for the panels and one template for each
// column, handed over through Modules. The templates have no PanelShowUseItem, so a copy gets its
// own from SetPanelShowItem, and Panels() finds it by that.
class TimerPanelTest : public HelpersTest {
 protected:
  void SetUp() override {
    HelpersTest::SetUp();
    holder = Create("ContainMesItems");
    // Templates stay active under a hidden holder, so their copies are active.
    templates = Create("Templates");
    templates->SetActive(false);
    Modules::containMesItems = holder;
    left = MakeTemplate("PanelLeft");
    right = MakeTemplate("PanelRight");
    Modules::panelShowEatItemsLeft = left;
    Modules::panelShowEatItemsRight = right;
  }
  // Needs templates to exist already. The fill of 0.3 and the text "old" differ from what a new
  // panel shows, so a part that SetPanelShowItem forgets to set is noticed, as is a write to the
  // template instead of the copy.
  zv::GameObject* MakeTemplate(const char* name) {
    zv::GameObject* t = Create(name, &templates->transform);
    Create("Icon", &t->transform)->AddComponent<zv::Image>();
    Create("RunTime", &t->transform)->AddComponent<zv::Image>()->fillAmount = 0.3f;
    Create("Number", &t->transform)->AddComponent<zv::Label>()->text = "old";
    t->AddComponent<zv::Animator>()->controller = PanelController();
    return t;
  }
  // Idle until "TriOpen" or "TriClose"; the first transition that fires wins.
  static std::shared_ptr<const zv::AnimatorController> PanelController() {
    auto c = std::make_shared<zv::AnimatorController>();
    c->states = {{"Idle", nullptr}, {"Open", nullptr}, {"Close", nullptr}};
    c->transitions = {{"*", "Open", "TriOpen", false, "", true}, {"*", "Close", "TriClose", false, "", true}};
    return c;
  }
  static zv::Animator* AnimatorOf(PanelShowUseItem* panel) { return panel->GetComponent<zv::Animator>(); }
  std::vector<PanelShowUseItem*> Panels() {
    std::vector<PanelShowUseItem*> out;
    for (zv::Transform* t : holder->transform.children())
      if (auto* p = t->gameObject()->GetComponent<PanelShowUseItem>()) out.push_back(p);
    return out;
  }
  zv::GameObject* holder = nullptr;
  zv::GameObject* templates = nullptr;
  zv::GameObject* left = nullptr;
  zv::GameObject* right = nullptr;
};

// The column gives x, -490 for even slots and 250 for odd; the row, slot / 2 rounded down, gives y
// in steps of 60. So slot 5 is in row 2 at {250, 120} and slot 3 in row 1 at {250, 60}.
TEST_F(TimerPanelTest, PanelsStackInColumnsAndRestartInsteadOfDoubling) {
  struct Case {
    const char* what;
    bool boosts;
    std::vector<TypeItems> items;
    int slot;
    zv::Vec3 place;
  };
  const std::vector<Case> cases = {
      {"fourth panel, no boosts", false,
       {TypeItems::magnet, TypeItems::sneaker, TypeItems::xpoint, TypeItems::hoverboard}, 3, {250, 60, 0}},
      {"third panel with boosts", true, {TypeItems::magnet, TypeItems::sneaker, TypeItems::xpoint}, 5, {250, 120, 0}},
      {"first panel, no boosts", false, {TypeItems::magnet}, 0, {-490, 0, 0}},
      {"fifth panel, no boosts", false,
       {TypeItems::magnet, TypeItems::sneaker, TypeItems::xpoint, TypeItems::hoverboard, TypeItems::jetpack}, 4,
       {-490, 120, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the panels of the case before, with a frame for the removal to take effect; any left
    // over would hold their slots and shift the result.
    for (zv::Transform* t : holder->transform.children()) zv::Destroy(t->gameObject());
    Frames(1);
    Modules::totalHeadStart = c.boosts ? 2 : 0;
    for (TypeItems item : c.items) hud::SetPanelShowItem(item, nullptr);
    std::vector<PanelShowUseItem*> panels = Panels();
    ASSERT_EQ(panels.size(), c.items.size());
    PanelShowUseItem* last = panels.back();
    EXPECT_EQ(last->numberSlot, c.slot);
    EXPECT_EQ(last->codeItemNow, c.items.back());
    EXPECT_EQ(last->timeUseItem, Modules::GetTimeItemUse(c.items.back()));
    EXPECT_EQ(last->transform()->localPosition, c.place);
    EXPECT_EQ(last->transform()->parent(), &holder->transform);
    EXPECT_EQ(last->gameObject()->name, (c.place.x < 0 ? left : right)->name);
  }
  // Every new panel was sent "TriOpen".
  Frames(1);
  for (PanelShowUseItem* panel : Panels()) EXPECT_TRUE(AnimatorOf(panel)->IsInState("Open"));

  // The same power-up again restarts its panel: a pending close is cleared, it
  // opens again and draws a new duration.
  const size_t count = Panels().size();
  PanelShowUseItem* magnet = Panels().front();
  ASSERT_EQ(magnet->codeItemNow, TypeItems::magnet);
  magnet->runTimeCool = 99;
  // If this trigger stayed pending, Open would still fire first, being listed first, and the close
  // would follow a frame later. That is why the state is checked after three frames and not one.
  AnimatorOf(magnet)->SetTrigger("TriClose");
  hud::SetPanelShowItem(TypeItems::magnet, nullptr);
  EXPECT_EQ(Panels().size(), count);
  EXPECT_EQ(magnet->runTimeCool, 0);
  const zv::Vec2 range = Modules::GetTimeItemUse(TypeItems::magnet);
  // The duration is drawn from a range and counted in fixed steps, so just its limits can be
  // checked. A range of 17 to 22 s at 0.02 s a step would allow 850 to 1100, both ends included.
  EXPECT_GE(magnet->totalTime, Modules::SecondsToTimePerFrame(static_cast<int>(range.x)));
  EXPECT_LE(magnet->totalTime, Modules::SecondsToTimePerFrame(static_cast<int>(range.y)));
  Frames(3);
  EXPECT_TRUE(AnimatorOf(magnet)->IsInState("Open"));
}

// The number is the count of boards left once this one is in use, so a totalSkis of 4 shows "3".
// The magnet's panel gets empty text in place of the template's "old".
TEST_F(TimerPanelTest, NewPanelShowsTheIconAFullBarAndTheBoardsLeft) {
  const zv::Sprite icon;
  struct Case {
    TypeItems item;
    const char* number;
  };
  Modules::totalSkis = 4;
  for (const Case& c : {Case{TypeItems::hoverboard, "3"}, Case{TypeItems::magnet, ""}}) {
    hud::SetPanelShowItem(c.item, &icon);
    zv::GameObject* panel = Panels().back()->gameObject();
    EXPECT_EQ(Modules::GetChildGameObject(panel, "Icon")->GetComponent<zv::Image>()->sprite, &icon);
    EXPECT_EQ(Modules::GetChildGameObject(panel, "RunTime")->GetComponent<zv::Image>()->fillAmount, 1.0f);
    EXPECT_EQ(Modules::GetChildGameObject(panel, "Number")->GetComponent<zv::Label>()->text, c.number);
  }
  // The templates themselves are untouched.
  EXPECT_EQ(Modules::GetChildGameObject(left, "Number")->GetComponent<zv::Label>()->text, "old");
}

// The position is taken as local to the parent, so it stays {10, 20} although the parent stands at
// {100, 100}. The label lives for the 0.5 s passed in: it is still there after 0.4 s and gone
// after 0.6 s.
TEST_F(HelpersTest, FloatingPointLabelSitsInItsParentAndGoesAway) {
  zv::GameObject* original = Create("EffectAddPoint");
  Create("TextXPoint", &original->transform)->AddComponent<zv::Label>();
  Modules::panelEffectAddPoint = original;
  zv::GameObject* parent = Create("Holder");
  parent->transform.localPosition = {100, 100, 0};
  hud::ShowPanelEffectAddPoint(50, {10, 20, 0}, parent, 0.5f);
  ASSERT_EQ(parent->transform.childCount(), 1u);
  zv::Ref<zv::GameObject> label(parent->transform.GetChild(0)->gameObject());
  EXPECT_EQ(label->transform.localPosition, (zv::Vec3{10, 20, 0}));
  EXPECT_EQ(Modules::GetChildGameObject(label.get(), "TextXPoint")->GetComponent<zv::Label>()->text, "+50");
  Run(0.4);
  EXPECT_TRUE(label);
  Run(0.2);
  EXPECT_FALSE(label);
}

}  // namespace
