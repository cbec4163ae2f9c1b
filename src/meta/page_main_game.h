// PageMainGame: the main scene's hub. It owns the menu, the switch into a run
// (play transition, the runner's intro), the run screen (HUD) with its boost
// buttons, the menu counters, and the buttons that open every other page and
// dialog. Exactly one page container of the scene is active at a time.
#pragma once
#include <string>
#include <vector>

#include "widgets/ui_access.h"
#include "platform/object/component.h"
#include "state/modules.h"

class PageMainGame : public zv::ComponentT<PageMainGame> {
 public:
  using ObjectRef = zv::Ref<zv::GameObject>;

  // Page containers and the two layers of the main page.
  ObjectRef containMainGame, containHeroConstruct, containAchievement, containShopItem, containHighScore,
      containOpenBox;
  ObjectRef containUIMenu, containUIPlay, myCamera, parentCam;

  // Run screen and menu labels.
  ui::LabelRef textCoinPlay, textScorePlay, textXPointPlay, textHighScore, textTotalSkis, textTotalKeys, textSkis,
      textKey, textNeedKeys, textTotalKeySave;
  // The caption of the score-to-beat panel, over the points still to go.
  ui::LabelRef textScoreToBeat;

  // HUD panels, templates and effect anchors.
  ObjectRef containMesItems, containButtonBuy, containEffectAddPoint, panelShowEatItemsLeft, panelShowEatItemsRight,
      panelShowBuyItems, panelEffectAddPoint, panelHighScoreNow, panelGameGuide, panelMissions, panelChallenge,
      panelBonus, panelCrackGlass, panelFakeCity, panelBGEffectBonus, panelTextEffectBonus, panelTextEffectWinLose,
      parentResultOnline, parentSkis, parentKey, buttonPause;
  ObjectRef parSpeedFly, parReborn, parSkisCollider;
  ObjectRef itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable;

  // Dialogs: each opens with "TriOpen" and closes with "TriClose".
  ObjectRef mesSaveMeBox, mesPauseGame, mesCountTime, mesNotEnoughKey, mesSetting, getSkisBox, getKeysBox,
      missionsBox, challengeBox, listLanguageBox, rateBox, shareFBBox, inviteFBBox, networkBox, roomBox,
      bonusFirstBox, findOpponentsBox, resultOnlineBox;

  // Localised labels.
  ui::LabelRef textTapToPlay, textButMission, textButChallenge, textButTopRun, textButHero, textButShop,
      textButOnline, textButApply, textButCancel, textButUpVideo, textFindOpponents, textTitleBonusFirst,
      textContentBonusFirst, textButtonBonusFirst, textNoteGetFree;

  // Run-time state.
  int oldValueSkis = 0, oldValueKeys = 0;
  int maxTime = 5;
  int Runtime = 0;
  bool mesAniStart = false;
  float timeAniStart = 1.0f;
  float runTimeAniStart = 0;
  zv::Vec3 pointHeroTarget{};

  // Swipe settings (the gesture rules read them).
  float minSwipeDistX = 50.0f, minSwipeDistY = 50.0f, originSwipeDistX = 50.0f, originSwipeDistY = 50.0f;
  zv::Vec2 oldTap{-1000, -1000};

  PageMainGame();
  void Awake() override;
  void Start() override;
  void Update() override;

  void ResetGame();
  void CheckTapNow();
  void ShowRateBox();
  bool CheckNoMessageShow() const;
  void ClickPlayGame(bool playAudio);
  void ClickPlayButton() { ClickPlayGame(true); }
  // An automatic start (a page's play button): straight into the intro, without
  // the menu's play transition.
  void CutIntoPlay();
  void StartMainGame();
  void CreateCharacters();
  void SetupCharacterStart();
  void SetupCharacterPlay();
  void ShowMissionsChallenge();
  void AudoHideChallenge();
  void CreateButtonItemBuys();
  void ReCreateButtonItemBuys();
  void CallButtonItemBuy(float pointX, float pointY, const zv::Sprite* iconButton, int totalTime,
                         const std::string& codeItem);
  // Catches the menu's counters up with the totals ("+n" floats over the counter
  // that changed); a reward dialog calls it as it closes.
  void EffectAddSkisKeys();
  // Writes the totals into the counters at once, without the effect.
  void ShowMenuCounters();
  void UpdateNewTotalSkis();
  void UpdateNewTotalKey();
  void CheckAvatarEnemy();
  void UpdateAvatarEnemy();
  void UpdateKeys();
  void UpdateNeedKeys(int total);
  void ChangeAllLanguage();

  void ButtonPauseGameClick();
  void ButtonRankingClick();
  void ButtonHeroClick();
  void ButtonShopClick();
  void ButtonOnlineClick();
  void ButtonSettingClick();
  void ButtonSkisMenuClick();
  void ButtonKeyMenuClick();
  void ButtonMissionsClick();
  void ButtonChallengeClick();
  void ButtonRateClick();

  // Every dialog the open-dialog test looks at, in one list.
  std::vector<const ObjectRef*> Dialogs() const;

 private:
  void PublishReferences();
  void BeginPlay();
  void OpenPageContainer(const ObjectRef& container);
  void OpenDialog(const ObjectRef& dialog, const char* startOperation);
  // Whether the score to beat is a rival's rather than the player's own best.
  static bool RivalToBeat();
  void ShowScoreToBeatCaption(const std::string& font);
};

// The main scene's page (on Modules::mainPage); nullptr before it has woken.
PageMainGame* MainPage();
// What the main page does once a page has gone back to it: a run that is over
// always returns to the menu; otherwise the menu stays, or the next run starts
// as if the player had tapped (a page's play button).
enum class BackTo { menu, play };
// Shows the main page in place of the page container `from`. `showCounters`
// writes the menu's counters first (the shop changes what they show).
void ReturnToMainPage(zv::GameObject* from, BackTo then, bool showCounters = false);
