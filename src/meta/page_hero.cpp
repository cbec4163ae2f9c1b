// The characters and boards page: opening, tabs, browsing, buying and selecting,
// the error state of the buy button, the lists built a cell per fixed step (each
// cell showing its character's or board's picture), and leaving the page.
#include "meta/page_hero.h"

#include "localisation/all_languages.h"
#include "meta/change_image_click.h"
#include "meta/effect_up_score.h"
#include "meta/hero_pictures.h"
#include "meta/page_main_game.h"
#include "platform/core/math.h"
#include "platform/object/engine.h"
#include "platform/time/time.h"
#include "platform/ui/scroll.h"
#include "platform/ui/widgets.h"
#include "runflow/run_parts.h"
#include "runflow/back_key.h"
#include "runner/hero_controller.h"
#include "runner/skis_controller.h"
#include "state/modules.h"
#include "track/effects.h"
#include "widgets/page_switch.h"

namespace {

// Finds a code's place in the character list by asking each template for its HeroController. Empty
// entries and templates without that component are skipped, so a result of 0 or more points at an
// entry that exists and has the component; an unknown code gives -1.
int HeroIndex(const std::string& code) {
  for (size_t i = 0; i < Modules::listHeroUse.size(); ++i)
    if (const zv::GameObject* t = Modules::listHeroUse[i].get())
      if (auto* h = t->GetComponent<HeroController>(); h && h->idHero == code) return static_cast<int>(i);
  return -1;
}

// The board counterpart of HeroIndex, with the same guarantee for results of 0 or more.
// LoadSkisChoose relies on it when it uses the entry without a further null check.
int SkisIndex(const std::string& code) {
  for (size_t i = 0; i < Modules::listSkisUse.size(); ++i)
    if (const zv::GameObject* t = Modules::listSkisUse[i].get())
      if (auto* s = t->GetComponent<SkisController>(); s && s->idSkis == code) return static_cast<int>(i);
  return -1;
}

// The inverse of HeroIndex. An index past the end, an empty entry or a template without the
// component gives an empty code rather than a failure.
std::string HeroCode(size_t i) {
  const zv::GameObject* t = i < Modules::listHeroUse.size() ? Modules::listHeroUse[i].get() : nullptr;
  auto* h = t ? t->GetComponent<HeroController>() : nullptr;
  return h ? h->idHero : std::string();
}

std::string SkisCode(size_t i) {
  const zv::GameObject* t = i < Modules::listSkisUse.size() ? Modules::listSkisUse[i].get() : nullptr;
  auto* s = t ? t->GetComponent<SkisController>() : nullptr;
  return s ? s->idSkis : std::string();
}

bool Owns(const std::vector<std::string>& owned, const std::string& code) {
  for (const std::string& c : owned)
    if (c == code) return true;
  return false;
}

// The entry of a nested language row for an item, in the current language.
std::string Card(const std::vector<std::vector<std::string>>& row, int item) {
  // Callers pass -1 when the item has no controller component, so an out-of-range number has to
  // end as an empty note and not as an index. With three entries, 0 to 2 are looked up while -1
  // and 3 give "".
  if (item < 0 || item >= static_cast<int>(row.size())) return "";
  return ui::Lang(row[static_cast<size_t>(item)]);
}

// The label of a buy/select button: the price, or selected / unlocked.
std::string ButtonValue(float cost, const std::string& code, const std::string& used,
                        const std::vector<std::string>& owned) {
  // The item in use is tested before ownership, because it is normally in the owned list too and
  // would otherwise read as unlocked. Only an item that fails both tests shows a price, so a cost
  // of 1500.0 becomes "1500". The buy methods read that text back as the amount to charge.
  if (code == used) return ui::Lang(AllLanguages::heroSelected);
  if (Owns(owned, code)) return ui::Lang(AllLanguages::heroUnlocked);
  return std::to_string(zv::mathf::RoundToInt(cost));
}

// The coin shows beside the button's text exactly when that text is a price.
void ShowPriceCoin(const zv::Ref<zv::GameObject>& coin, bool price) {
  if (coin) coin->SetActive(price);
}

// An item without a badge keeps its image object but gets alpha 0. The colour is read first and
// only its alpha changed, so a tint set in the scene survives. The previous sprite stays in place,
// unseen.
void ShowBadge(const ui::ImageRef& image, const zv::Sprite* badge) {
  if (badge) ui::SetSprite(image, badge);
  zv::Color c = ui::ImageColor(image);
  c.a = badge ? 1.0f : 0.0f;
  ui::SetImageColor(image, c);
}

// The cell's second child shows the entry's picture (drawn once, see
// hero_pictures.h); a board's picture turns while its cell is chosen. Without
// pictures the entry's number stands there instead.
constexpr zv::Vec3 kBoardRestAngle{0, 0, 320};

// Fills one list cell's picture. The image is made transparent when there is no picture, and the
// "Number" child is switched the opposite way, so one of the two shows. The number counts from 1:
// the entry at index 0 reads "1".
void ShowThumbnail(zv::GameObject* thumb, bool hero, const std::string& code, int index) {
  const zv::Sprite* picture = hero ? heropictures::Character(code) : heropictures::Board(code);
  ui::ImageRef image = ui::ImageOf(thumb);
  ui::SetSprite(image, picture);
  zv::Color tint = ui::ImageColor(image);
  tint.a = picture ? 1.0f : 0.0f;
  ui::SetImageColor(image, tint);
  if (zv::GameObject* number = Modules::GetChildGameObject(thumb, "Number")) {
    number->SetActive(!picture);
    ui::SetText(ui::LabelOf(number), std::to_string(index + 1));
  }
  if (hero) return;
  // A board's picture rests on the diagonal and turns from there.
  auto* turn = thumb->GetComponent<RotateZModels>();
  // The turning component is added only when the cell template does not already carry one, so a
  // cell never ends up with two of them rotating the same transform.
  if (!turn) turn = thumb->AddComponent<RotateZModels>();
  // The rest angle goes both into the component and onto the transform, so the angle the picture
  // stands at and the one the component knows as its origin agree from the start.
  turn->originAngle = kBoardRestAngle;
  thumb->transform.SetLocalEulerAngles(kBoardRestAngle);
}

void DestroyChildren(const zv::Ref<zv::GameObject>& parent) {
  if (!parent) return;
  for (zv::Transform* child : parent->transform.children()) zv::Destroy(child->gameObject());
}

}  // namespace

// Registers methods under text names. Invoke is given "ResetValueOriginHero" and
// "ResetValueOriginSkis" further down, so renaming either method means changing the string in both
// places.
PageConstructHero::PageConstructHero() {
  Method("CallStart", &PageConstructHero::CallStart);
  Method("ButtonCoinHeroClick", &PageConstructHero::ButtonCoinHeroClick);
  Method("ButtonCoinSkisClick", &PageConstructHero::ButtonCoinSkisClick);
  Method("ButtonPlayClick", &PageConstructHero::ButtonPlayClick);
  Method("ButtonGoHomeClick", &PageConstructHero::ButtonGoHomeClick);
  Method("ButtonRankClick", &PageConstructHero::ButtonRankClick);
  Method("ButtonNextClick", &PageConstructHero::ButtonNextClick);
  Method("ButtonPrevClick", &PageConstructHero::ButtonPrevClick);
  Method("ResetValueOriginHero", &PageConstructHero::ResetValueOriginHero);
  Method("ResetValueOriginSkis", &PageConstructHero::ResetValueOriginSkis);
  Method("ChangeAllLanguage", &PageConstructHero::ChangeAllLanguage);
}

// Rewrites the page's fixed captions in the current language and font. It can run at any time, as
// it does not touch the chosen item or the error state.
void PageConstructHero::ChangeAllLanguage() {
  const std::string a = ui::FontA(), b = ui::FontB();
  ui::SetText(textPlay, ui::Lang(AllLanguages::menuPlay), a);
  ui::SetText(textTop, ui::Lang(AllLanguages::menuTop), a);
  ui::SetText(textCharactersA, ui::Lang(AllLanguages::heroCharacters), a);
  ui::SetText(textCharactersB, ui::Lang(AllLanguages::heroCharacters), a);
  ui::SetText(textHoverboardA, ui::Lang(AllLanguages::heroHoverboard), a);
  ui::SetText(textHoverboardB, ui::Lang(AllLanguages::heroHoverboard), a);
  // The notes and button values depend on the chosen item, so their present text is written back
  // and only the font changes. The words themselves are renewed the next time LoadHeroChoose or
  // LoadSkisChoose runs.
  ui::SetText(textNoteHero, ui::GetText(textNoteHero), b);
  ui::SetText(textNoteSkis, ui::GetText(textNoteSkis), b);
  ui::SetText(textValueHero, ui::GetText(textValueHero), a);
  ui::SetText(textValueSkis, ui::GetText(textValueSkis), a);
  ui::SetText(textBestScore, ui::Lang(AllLanguages::otherBestScore), a);
}

// Prepares the page for showing and ends on the characters tab. The chosen codes must be set
// before ButtonBuyHeroClick, which builds the model, note and button from them. Browsing therefore
// starts from the items in use, whatever was looked at on an earlier visit.
void PageConstructHero::CallStart() {
  ChangeAllLanguage();
  // These colours are what the button returns to after an error, so they have to be read while it
  // has its normal look. OnDisable ends a showing error for that reason too: otherwise the error
  // colour would be taken here as the normal one.
  colorOriginButBuyHero = ui::TextColor(textValueHero);
  colorOriginButBuySkis = ui::TextColor(textValueSkis);
  ui::SetText(textKey, std::to_string(Modules::totalKey));
  ui::SetText(textCoin, std::to_string(Modules::totalCoin));
  codeHeroChoose = Modules::codeHeroUse;
  codeSkisChoose = Modules::codeSkisUse;
  if (textHighScore) textHighScore->StartEffect(Modules::bestRun);  // "BEST": the best run played
  ButtonBuyHeroClick(false);
}

// Opens the page's matching tab on a given item. The code is stored first because the tab method
// loads whatever code is currently chosen.
void PageConstructHero::ShowItem(bool board, const std::string& code) {
  if (board) {
    codeSkisChoose = code;
    ButtonBuySkisClick(false);
  } else {
    codeHeroChoose = code;
    ButtonBuyHeroClick(false);
  }
}

void PageConstructHero::Update() {
  // The back key acts as home.
  if (TakeBackKey()) {
    // Going home leaves the page, so the rest of the frame's work on the model is skipped.
    ButtonGoHomeClick();
    return;
  }
  // The shown model turns slowly on its stand.
  if (zv::GameObject* model = heroChooseShow.get()) {
    // Only the y angle advances, by 30 degrees a second whatever the frame rate, which makes a
    // full turn in 12 seconds. Keeping x and z preserves the 20 degree tilt given to the model on
    // the boards tab.
    zv::Vec3 e = model->transform.localEulerAngles();
    model->transform.SetLocalEulerAngles({e.x, e.y + 30.0f * zv::Time::deltaTime, e.z});
  }
}

void PageConstructHero::OnDisable() {
  // Leaving while an error text shows would otherwise keep the button locked.
  CancelInvoke();
  // The pending timed reset has just been cancelled, so it is done here at once. It brings back
  // the text, colour and coin and clears the flag that makes the buy button ignore presses.
  if (showErrorHero) ResetValueOriginHero();
  if (showErrorSkis) ResetValueOriginSkis();
}

// Opens the characters tab. The list is only emptied and scheduled here, its cells arriving over
// the next fixed steps, while the model, note and button are ready at once. playAudio is false
// when code rather than a press opens the tab.
void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (panelBuyHero) panelBuyHero->SetActive(true);
  if (panelBuySkis) panelBuySkis->SetActive(false);
  LoadListHero();
  LoadHeroChoose();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (panelBuySkis) panelBuySkis->SetActive(true);
  if (panelBuyHero) panelBuyHero->SetActive(false);
  LoadListSkis();
  LoadSkisChoose();
}

// Handles a cell's choice: the code is stored, the model and button follow it, and every other
// cell is closed. The chosen cell's own front image is not opened here, which is why Browse does
// that itself.
void PageConstructHero::ButtonHeroClick(const std::string& codeHero) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  codeHeroChoose = codeHero;
  LoadHeroChoose();
  ResetButtonListHero(codeHero);
}

void PageConstructHero::ButtonSkisClick(const std::string& codeSkis) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  codeSkisChoose = codeSkis;
  LoadSkisChoose();
  ResetButtonListSkis(codeSkis);
}

// Moves the choice by step within whichever tab is open, wrapping at both ends. It goes through
// the same click methods as a cell press, so sound, model, note and button all follow.
void PageConstructHero::Browse(int step) {
  const bool boards = panelBuySkis && panelBuySkis->activeSelf();
  const int count = static_cast<int>(boards ? Modules::listSkisUse.size() : Modules::listHeroUse.size());
  // An empty list would make the remainder below divide by zero.
  if (count == 0) return;
  int at = boards ? SkisIndex(codeSkisChoose) : HeroIndex(codeHeroChoose);
  // The remainder of a negative number is negative in C++, hence the added count and second
  // remainder. With 5 entries, stepping back from 0 gives -1, then 4, then 4; stepping on from 4
  // gives 5, then 0. A code not found in the list lands on entry 0, ignoring the step.
  at = ((at < 0 ? 0 : at + step) % count + count) % count;
  if (boards) {
    ButtonSkisClick(SkisCode(static_cast<size_t>(at)));
  } else {
    ButtonHeroClick(HeroCode(static_cast<size_t>(at)));
  }
  // The cell of the new entry shows the selected look.
  const zv::Ref<zv::GameObject>& content = boards ? contentSkis : contentHero;
  const std::string& code = boards ? codeSkisChoose : codeHeroChoose;
  // A cell not built yet is simply not found here. Step compares each new cell with the chosen
  // code, so it still gets the selected look when its turn comes.
  if (content)
    for (zv::Transform* c : content->transform.children())
      if (auto* cell = c->gameObject()->GetComponent<ChangeImageClick>(); cell && cell->codeObject == code)
        cell->OpenImageFront();
}

void PageConstructHero::ButtonNextClick() { Browse(1); }
void PageConstructHero::ButtonPrevClick() { Browse(-1); }

// Replaces the displayed model with a fresh copy of a character's template. Any earlier model goes
// first, together with its shadow, which is removed by a separate call. An index of -1 leaves the
// stand empty and returns null; any other index must be valid for listHeroUse.
zv::GameObject* PageConstructHero::ShowHeroModel(int index) {
  if (heroChooseShow) {
    runparts::HeroRemoveShadow(heroChooseShow.get());
    zv::Destroy(heroChooseShow.get());
    heroChooseShow.reset();
  }
  if (index < 0) return nullptr;
  const zv::GameObject* tpl = Modules::listHeroUse[static_cast<size_t>(index)].get();
  zv::GameObject* model = zv::Instantiate(tpl, pointShowHero, zv::Quat::Identity(), nullptr);
  Modules::SetLayer(model, "WQJ-Hero", true);
  if (Modules::containHeroConstruct) model->transform.SetParent(&Modules::containHeroConstruct->transform, true);
  model->SetActive(true);
  // Placement is set after the model has its parent, because the scale and angles are local and
  // would mean something else under another parent.
  model->transform.SetPosition(pointShowHero);
  model->transform.localScale = scaleShowHero;
  model->transform.SetLocalEulerAngles({0, 180, 0});
  runparts::HeroShowIdleMenu(model);
  heroChooseShow = model;
  return model;
}

// Shows the chosen character and everything that describes it. The model is rebuilt each time, so
// one left posed on a board by the other tab comes back in its idle stance.
void PageConstructHero::LoadHeroChoose() {
  const int index = HeroIndex(codeHeroChoose);
  zv::GameObject* model = ShowHeroModel(index);
  // An unknown code leaves the stand empty and the badge, note and button as they were.
  if (!model) return;
  auto* hero = model->GetComponent<HeroController>();
  ShowBadge(iconHeroSale, hero ? hero->iconSale : nullptr);
  ui::SetText(textNoteHero, Card(AllLanguages::heroInfoHero, hero ? hero->noteHero : -1));
  ui::SetText(textValueHero,
              ButtonValue(hero ? hero->costHero : 0, codeHeroChoose, Modules::codeHeroUse, Modules::listHeroUnlock));
  // A copy of the normal text is kept because the "not enough" message overwrites the button.
  // Choosing another character while that message is pending renews the copy, so the timed reset
  // writes the new character's value and not the old one's.
  valueOriginButBuyHero = ui::GetText(textValueHero);
  ShowPriceCoin(iconCoinHero, !Owns(Modules::listHeroUnlock, codeHeroChoose));
  // audioHero runs parallel to listHeroUse. A character beyond its end, or one with an empty slot,
  // is shown without a sound.
  PlayAudioHero(static_cast<size_t>(index) < audioHero.size() ? audioHero[static_cast<size_t>(index)] : nullptr);
}

void PageConstructHero::LoadSkisChoose() {
  const int index = SkisIndex(codeSkisChoose);
  if (index < 0) return;
  zv::GameObject* board = Modules::listSkisUse[static_cast<size_t>(index)].get();
  auto* skis = board->GetComponent<SkisController>();
  // A board is tried on the character the player runs with, not on one only
  // looked at on the other tab (which may not even be owned).
  const HeroController* shown = heroChooseShow ? heroChooseShow->GetComponent<HeroController>() : nullptr;
  // The model already on show is reused when it is the character in use, so browsing boards does
  // not rebuild it each time. It is replaced only when there is none or when another character was
  // last looked at.
  if (!shown || shown->idHero != Modules::codeHeroUse) ShowHeroModel(HeroIndex(Modules::codeHeroUse));
  if (zv::GameObject* model = heroChooseShow.get()) {
    if (Modules::containHeroConstruct) model->transform.SetParent(&Modules::containHeroConstruct->transform, true);
    model->transform.SetPosition(pointShowSkis);
    model->transform.localScale = scaleShowSkis;
    model->transform.SetLocalEulerAngles({20, 180, 0});
    if (auto* hero = model->GetComponent<HeroController>()) {
      hero->mySkis = board;
      hero->SetupShowMenu(2);
      hero->CallAniMenu(hero->aniRunSkis, 1.0f, true);
      // Since the model may be reused, it can still wear the board shown before. That one is taken
      // off first, or the boards would pile up on the character.
      Modules::RemoveModelUseItem(&model->transform, "Skis");
      // The board templates are inactive; their copy shows under the character.
      if (zv::GameObject* worn = Modules::SetModelUseItem(&model->transform, hero->codeBody, board, "Skis", true))
        worn->SetActive(true);
      // The layer is applied again because the board copy has only now been added below the model,
      // after ShowHeroModel set the layer.
      Modules::SetLayer(model, "WQJ-Hero", true);
      for (auto& part : hero->listObjectHide)
        if (part) part->SetActive(false);
    }
  }
  ShowBadge(iconSkisSale, skis ? skis->iconSale : nullptr);
  ui::SetText(textNoteSkis, Card(AllLanguages::heroInfoHoverboard, skis ? skis->noteSkis : -1));
  ui::SetText(textValueSkis,
              ButtonValue(skis ? skis->costSkis : 0, codeSkisChoose, Modules::codeSkisUse, Modules::listSkisUnlock));
  valueOriginButBuySkis = ui::GetText(textValueSkis);
  ShowPriceCoin(iconCoinSkis, !Owns(Modules::listSkisUnlock, codeSkisChoose));
}

// One button both buys and selects. An item not yet owned is paid for first; an owned one skips
// straight to selection and costs nothing.
void PageConstructHero::ButtonCoinHeroClick() {
  // While the error stands, the button's text is a message and not a price, so a press must not
  // reach the code that reads the price from it.
  if (showErrorHero) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!Owns(Modules::listHeroUnlock, codeHeroChoose)) {
    const int price = Modules::IntParseFast(ui::GetText(textValueHero));
    // Having exactly the price is enough: 500 coins buy an item at 500 and leave 0, while 499
    // bring the error and change neither coins nor ownership.
    if (Modules::totalCoin < price) {
      ShowMessageErrorHero(ui::Lang(AllLanguages::heroNotEnough));
      return;
    }
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    ui::SetText(textCoin, std::to_string(Modules::totalCoin));
    Modules::listHeroUnlock.push_back(codeHeroChoose);
    Modules::SaveListHeroUnlock();
  }
  ui::SetText(textValueHero, ui::Lang(AllLanguages::heroSelected));
  // The saved text must follow the new state, so that a later reset does not write the old price
  // over the selected label.
  valueOriginButBuyHero = ui::GetText(textValueHero);
  ShowPriceCoin(iconCoinHero, false);
  Modules::codeHeroUse = codeHeroChoose;
  Modules::SaveBodyHero();
  Modules::statusGame = StatusGame::over;
}

// Works as ButtonCoinHeroClick does, but on the boards' own price text, owned list and error flag.
// Both tabs spend from the same coin total.
void PageConstructHero::ButtonCoinSkisClick() {
  if (showErrorSkis) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!Owns(Modules::listSkisUnlock, codeSkisChoose)) {
    const int price = Modules::IntParseFast(ui::GetText(textValueSkis));
    if (Modules::totalCoin < price) {
      ShowMessageErrorSkis(ui::Lang(AllLanguages::heroNotEnough));
      return;
    }
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    ui::SetText(textCoin, std::to_string(Modules::totalCoin));
    Modules::listSkisUnlock.push_back(codeSkisChoose);
    Modules::SaveListSkisUnlock();
  }
  ui::SetText(textValueSkis, ui::Lang(AllLanguages::heroSelected));
  valueOriginButBuySkis = ui::GetText(textValueSkis);
  ShowPriceCoin(iconCoinSkis, false);
  Modules::codeSkisUse = codeSkisChoose;
  Modules::SaveSkisHero();
  Modules::statusGame = StatusGame::over;
}

// Shows a message in place of the button's value for one second. valueOriginButBuyHero is
// deliberately left alone, as the reset restores from it. The flag raised here blocks further
// presses until then.
void PageConstructHero::ShowMessageErrorHero(const std::string& textError) {
  showErrorHero = true;
  ui::SetText(textValueHero, textError);
  ui::SetTextColor(textValueHero, colorError);
  ShowPriceCoin(iconCoinHero, false);
  Invoke("ResetValueOriginHero", 1.0f);
}

// Reached from the one-second timer or directly from OnDisable. The coin is decided afresh from
// ownership of the character chosen now, which may differ from the one that caused the error.
void PageConstructHero::ResetValueOriginHero() {
  showErrorHero = false;
  ui::SetText(textValueHero, valueOriginButBuyHero);
  ui::SetTextColor(textValueHero, colorOriginButBuyHero);
  ShowPriceCoin(iconCoinHero, !Owns(Modules::listHeroUnlock, codeHeroChoose));
}

void PageConstructHero::ShowMessageErrorSkis(const std::string& textError) {
  showErrorSkis = true;
  ui::SetText(textValueSkis, textError);
  ui::SetTextColor(textValueSkis, colorError);
  ShowPriceCoin(iconCoinSkis, false);
  Invoke("ResetValueOriginSkis", 1.0f);
}

void PageConstructHero::ResetValueOriginSkis() {
  showErrorSkis = false;
  ui::SetText(textValueSkis, valueOriginButBuySkis);
  ui::SetTextColor(textValueSkis, colorOriginButBuySkis);
  ShowPriceCoin(iconCoinSkis, !Owns(Modules::listSkisUnlock, codeSkisChoose));
}

void PageConstructHero::PlayAudioHero(const zv::AudioClip* clip) {
  if (clip) Modules::PlayAudioClipFree(clip, false);
}

// Starts the list over. Clearing the cells and the counter together lets it be called while an
// earlier build is still under way without leaving duplicates.
void PageConstructHero::LoadListHero() {
  DestroyChildren(contentHero);
  mesLoadListHero = true;
  runLoadListHero = 0;
}

void PageConstructHero::LoadListSkis() {
  DestroyChildren(contentSkis);
  mesLoadListSkis = true;
  runLoadListSkis = 0;
}

// The two builds are independent, so switching tabs halfway does not stop the first one; both may
// then add a cell in the same step.
void PageConstructHero::FixedUpdate() {
  if (mesLoadListHero) Step(true);
  if (mesLoadListSkis) Step(false);
}

// Adds the next cell of a list; at the end scrolls to the entry looked at.
void PageConstructHero::Step(bool hero) {
  // References pick the character or board set of fields, so the counter and flag changed below
  // are the page's own members.
  bool& loading = hero ? mesLoadListHero : mesLoadListSkis;
  int& run = hero ? runLoadListHero : runLoadListSkis;
  const auto& list = hero ? Modules::listHeroUse : Modules::listSkisUse;
  const ObjectRef& content = hero ? contentHero : contentSkis;
  const ObjectRef& temp = hero ? itemTempHero : itemTempSkis;
  // The counter is the index of the next entry. A list of three takes four steps: three that add a
  // cell and return early, and a fourth that falls through to finish. A missing container or cell
  // template also ends the build.
  if (static_cast<size_t>(run) < list.size() && content && temp) {
    const size_t i = static_cast<size_t>(run);
    const std::string code = hero ? HeroCode(i) : SkisCode(i);
    const zv::Sprite* badge = nullptr;
    if (hero) {
      if (auto* h = list[i] ? list[i]->GetComponent<HeroController>() : nullptr) badge = h->iconSale;
    } else if (auto* s = list[i] ? list[i]->GetComponent<SkisController>() : nullptr) {
      badge = s->iconSale;
    }
    zv::GameObject* cell = zv::Instantiate(temp.get(), &content->transform);
    cell->SetActive(true);
    auto* click = cell->GetComponent<ChangeImageClick>();
    if (!click) click = cell->AddComponent<ChangeImageClick>();
    click->codeObject = code;
    click->target = gameObject();
    if (zv::Button* button = ui::ButtonOf(cell).get()) {
      // The listener holds a Ref and checks it on each press instead of keeping a bare pointer to
      // the cell's component, since cells are destroyed whenever the list is rebuilt. The op
      // strings are literals, so capturing the pointer to one is enough.
      zv::Ref<ChangeImageClick> ref(click);
      const char* op = hero ? "ButtonHeroClick" : "ButtonSkisClick";
      // Listeners the copy may have brought from the template are dropped, so a press runs just
      // the one added next.
      button->onClick.clear();
      button->AddListener([ref, op] {
        if (ChangeImageClick* c = ref.get()) c->ButtonClick(op);
      });
    }
    // The cell template's child order matters: the first child is the badge and the second the
    // picture. A template with fewer children goes without the missing part.
    const auto& parts = cell->transform.children();
    if (!parts.empty()) ShowBadge(ui::ImageOf(parts[0]->gameObject()), badge);
    if (parts.size() > 1) ShowThumbnail(parts[1]->gameObject(), hero, code, run);
    // The chosen entry's index is noted as its cell is built, because the scroll at the end of the
    // build needs a position in the list and not a code.
    if (code == (hero ? codeHeroChoose : codeSkisChoose)) {
      click->OpenImageFront();
      (hero ? indexChooseHero : indexChooseSkis) = run;
    } else {
      click->CloseImageFront();
    }
    ++run;
    return;
  }
  loading = false;
  // Scroll to the entry looked at: the scene's position for it, else its share of the list.
  zv::ScrollRect* scroll = content && content->transform.parent()
                               ? content->transform.parent()->gameObject()->GetComponent<zv::ScrollRect>()
                               : nullptr;
  if (!scroll) return;
  const int chosen = hero ? indexChooseHero : indexChooseSkis;
  // A position listed for the entry wins. Otherwise the index is divided by the last index: entry
  // 3 of a list of 6 scrolls to 3 / 5 = 0.6. A single entry without a listed position is not
  // scrolled, which also avoids dividing by zero.
  const std::vector<float>& positions = hero ? valueScrollHero : valueScrollSkis;
  if (chosen >= 0 && static_cast<size_t>(chosen) < positions.size())
    scroll->SetNormalizedPosition(positions[static_cast<size_t>(chosen)]);
  else if (list.size() > 1)
    scroll->SetNormalizedPosition(static_cast<float>(chosen) / static_cast<float>(list.size() - 1));
}

// Only closes cells; the active one is left as it is, to be opened by the caller's side. Cells
// still to be built need no treatment, as Step gives each its look from the chosen code.
void PageConstructHero::ResetButtonListHero(const std::string& codeActive) {
  if (!contentHero) return;
  for (zv::Transform* c : contentHero->transform.children())
    if (auto* cell = c->gameObject()->GetComponent<ChangeImageClick>(); cell && cell->codeObject != codeActive)
      cell->CloseImageFront();
}

void PageConstructHero::ResetButtonListSkis(const std::string& codeActive) {
  if (!contentSkis) return;
  for (zv::Transform* c : contentSkis->transform.children())
    if (auto* cell = c->gameObject()->GetComponent<ChangeImageClick>(); cell && cell->codeObject != codeActive)
      cell->CloseImageFront();
}

// Play and home leave by the same route and differ only in the BackTo value, which tells the main
// page whether to start or to show its menu.
void PageConstructHero::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ReturnToMainPage(Modules::containHeroConstruct.get(), BackTo::play);
}

void PageConstructHero::ButtonGoHomeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ReturnToMainPage(Modules::containHeroConstruct.get(), BackTo::menu);
}

void PageConstructHero::ButtonRankClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The rankings page is switched to directly, without passing through the main page as play and
  // home do.
  ui::SwitchPage(Modules::containAchievement.get(), Modules::containHeroConstruct.get());
}
