// PageConstructHero: the characters and boards page. The chosen character turns
// on a stand (its own camera looks at it, away from the track); arrows and the
// cells of two lists (pictures of each character and board) browse the
// catalogues with their card texts; the buy/select button buys with coins (the
// price, shown with a coin, is read back from its label) or selects an owned item; two tabs swap characters and boards; home, play and rankings leave
// the page, and the back key acts as home.
#pragma once
#include <string>
#include <vector>

#include "widgets/ui_access.h"
#include "platform/object/component.h"

class EffectUpScore;
namespace zv {
struct AudioClip;
}

class PageConstructHero : public zv::ComponentT<PageConstructHero> {
 public:
  using ObjectRef = zv::Ref<zv::GameObject>;

  ui::LabelRef textKey, textCoin;
  zv::Ref<EffectUpScore> textHighScore;
  ui::LabelRef textBestScore;  // the caption over the best score
  ObjectRef panelBuyHero, panelBuySkis;
  ui::LabelRef textValueHero, textValueSkis, textNoteHero, textNoteSkis;
  ObjectRef contentHero, contentSkis, itemTempHero, itemTempSkis;
  zv::Vec3 pointShowHero{}, pointShowSkis{};
  zv::Vec3 scaleShowHero{1, 1, 1}, scaleShowSkis{1, 1, 1};
  zv::Color colorError{1, 0, 0, 1};
  std::vector<float> valueScrollHero, valueScrollSkis;
  std::vector<const zv::AudioClip*> audioHero;
  ui::ImageRef iconHeroSale, iconSkisSale;
  // The coin beside a price on the buy/select buttons (hidden on other texts).
  ObjectRef iconCoinHero, iconCoinSkis;
  zv::Color colorOriginButBuyHero{1, 1, 1, 1}, colorOriginButBuySkis{1, 1, 1, 1};
  std::string valueOriginButBuyHero = "10000", valueOriginButBuySkis = "10000";
  ObjectRef heroChooseShow;
  std::string codeHeroChoose = "001", codeSkisChoose = "001";
  int indexChooseHero = 0, indexChooseSkis = 0;
  bool mesLoadListHero = false, mesLoadListSkis = false;
  int runLoadListHero = 0, runLoadListSkis = 0;
  bool showErrorHero = false, showErrorSkis = false;
  ui::LabelRef textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay, textTop;

  PageConstructHero();
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;

  void CallStart();
  // Opens the tab of a character (board false) or a board, looking at `code` (an
  // advertised item).
  void ShowItem(bool board, const std::string& code);
  void ButtonBuyHeroClick(bool playAudio);
  void ButtonBuySkisClick(bool playAudio);
  void ButtonHeroClick(const std::string& codeHero);
  void ButtonSkisClick(const std::string& codeSkis);
  // The arrows: the next or previous catalogue entry of the tab shown.
  void ButtonNextClick();
  void ButtonPrevClick();
  void ButtonCoinHeroClick();
  void ButtonCoinSkisClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();

  void LoadHeroChoose();
  void LoadSkisChoose();
  void LoadListHero();
  void LoadListSkis();
  void ResetButtonListHero(const std::string& codeActive);
  void ResetButtonListSkis(const std::string& codeActive);
  void ShowMessageErrorHero(const std::string& textError);
  void ResetValueOriginHero();
  void ShowMessageErrorSkis(const std::string& textError);
  void ResetValueOriginSkis();
  void PlayAudioHero(const zv::AudioClip* clip);
  void ChangeAllLanguage();

 private:
  // Puts the large model of catalogue entry `index` on the stand in place of the
  // one there; nullptr (and an empty stand) when there is no such entry.
  zv::GameObject* ShowHeroModel(int index);
  void Step(bool hero);
  void Browse(int step);
};
