// The main page: menu, play transition, run screen and the page and dialog buttons.
#include "meta/page_main_game.h"

#include "art/icons.h"
#include "localisation/all_languages.h"
#include "meta/button_item_buy.h"
#include "meta/page_widgets.h"
#include "meta/reward_dialogs.h"
#include "platform/object/engine.h"
#include "platform/ui/sprite.h"
#include "pursuer/enemy_controller.h"
#include "platform/time/time.h"
#include "runflow/ads_link.h"
#include "runflow/message_pause_game.h"
#include "runflow/modules_run.h"
#include "runflow/run_parts.h"
#include "runflow/back_key.h"
#include "state/run_recorder.h"
#include "widgets/hud_panels.h"
#include "widgets/page_switch.h"

namespace {
// Sends a named operation to each component of the object that has registered it; components
// without it are skipped, so a misspelt name does nothing and raises no error. A null object is
// ignored, which lets callers pass an unset reference.
void SendToObject(zv::GameObject* object, const char* operation) {
  if (!object) return;
  for (auto& c : object->components())
    if (c->HasMethod(operation)) c->SendMessage(operation);
}
}  // namespace

// The strings are what Invoke, CancelInvoke and SendMessage look up, so a string changed here must
// change at its callers too, "AudoHideChallenge" with its odd spelling included. "ClickPlayGame"
// is bound to ClickPlayButton because ClickPlayGame itself takes an argument; the wrapper supplies
// true, which plays the tap sound.
PageMainGame::PageMainGame() {
  Method("ShowRateBox", &PageMainGame::ShowRateBox);
  Method("ClickPlayGame", &PageMainGame::ClickPlayButton);
  Method("StartMainGame", &PageMainGame::StartMainGame);
  Method("AudoHideChallenge", &PageMainGame::AudoHideChallenge);
  Method("EffectAddSkisKeys", &PageMainGame::EffectAddSkisKeys);
  Method("UpdateNewTotalSkis", &PageMainGame::UpdateNewTotalSkis);
  Method("UpdateNewTotalKey", &PageMainGame::UpdateNewTotalKey);
  Method("CheckAvatarEnemy", &PageMainGame::CheckAvatarEnemy);
  Method("ButtonPauseGameClick", &PageMainGame::ButtonPauseGameClick);
  Method("ButtonRankingClick", &PageMainGame::ButtonRankingClick);
  Method("ButtonHeroClick", &PageMainGame::ButtonHeroClick);
  Method("ButtonShopClick", &PageMainGame::ButtonShopClick);
  Method("ButtonOnlineClick", &PageMainGame::ButtonOnlineClick);
  Method("ButtonSettingClick", &PageMainGame::ButtonSettingClick);
  Method("ButtonSkisMenuClick", &PageMainGame::ButtonSkisMenuClick);
  Method("ButtonKeyMenuClick", &PageMainGame::ButtonKeyMenuClick);
  Method("ButtonMissionsClick", &PageMainGame::ButtonMissionsClick);
  Method("ButtonChallengeClick", &PageMainGame::ButtonChallengeClick);
  Method("ButtonRateClick", &PageMainGame::ButtonRateClick);
}

// Looks the component up on each call instead of keeping a pointer, so it follows
// Modules::mainPage. The result can be null and callers have to test it.
PageMainGame* MainPage() { return Modules::mainPage ? Modules::mainPage->GetComponent<PageMainGame>() : nullptr; }

// The references go out here and not in Start, because ResetGame, which Start calls, already works
// through Modules.
void PageMainGame::Awake() {
  originSwipeDistX = minSwipeDistX;
  originSwipeDistY = minSwipeDistY;
  PublishReferences();
  ChangeAllLanguage();
}

// Other code reaches the scene through these Modules entries instead of through this page. A new
// container, panel or effect that such code needs has to be assigned here as well as declared in
// the header.
void PageMainGame::PublishReferences() {
  Modules::mainPage = gameObject();
  Modules::myCamera = myCamera;
  Modules::containMainGame = containMainGame;
  Modules::containHeroConstruct = containHeroConstruct;
  Modules::containAchievement = containAchievement;
  Modules::containShopItem = containShopItem;
  Modules::containHighScore = containHighScore;
  Modules::containOpenBox = containOpenBox;
  Modules::textCoinPlay = textCoinPlay;
  Modules::textScorePlay = textScorePlay;
  Modules::textXPointPlay = textXPointPlay;
  Modules::textHighScore = textHighScore;
  Modules::containMesItems = containMesItems;
  Modules::containButtonBuy = containButtonBuy;
  Modules::containEffectAddPoint = containEffectAddPoint;
  Modules::panelShowEatItemsLeft = panelShowEatItemsLeft;
  Modules::panelShowEatItemsRight = panelShowEatItemsRight;
  Modules::panelEffectAddPoint = panelEffectAddPoint;
  Modules::panelHighScoreNow = panelHighScoreNow;
  Modules::panelGameGuide = panelGameGuide;
  Modules::panelMissions = panelMissions;
  Modules::panelChallenge = panelChallenge;
  Modules::panelBonus = panelBonus;
  Modules::panelCrackGlass = panelCrackGlass;
  Modules::panelBGEffectBonus = panelBGEffectBonus;
  Modules::panelTextEffectBonus = panelTextEffectBonus;
  Modules::panelTextEffectWinLose = panelTextEffectWinLose;
  Modules::parSpeedFly = parSpeedFly;
  Modules::parReborn = parReborn;
  Modules::parSkisCollider = parSkisCollider;
  Modules::mesSaveMeBox = mesSaveMeBox;
  Modules::mesNotEnoughKey = mesNotEnoughKey;
  Modules::itemShoeLeft = itemShoeLeft;
  Modules::itemShoeRight = itemShoeRight;
  Modules::itemMagnet = itemMagnet;
  Modules::itemRocket = itemRocket;
  Modules::itemCable = itemCable;
  Modules::bonusFirstBox = bonusFirstBox;
  Modules::resultOnlineBox = resultOnlineBox;
  Modules::parentResultOnline = parentResultOnline;
  Modules::panelFakeCity = panelFakeCity;
}

void PageMainGame::Start() { ResetGame(); }

// Brings the whole scene back to the menu, at the start and again when a page returns after a run
// that is over. CheckTapNow has to stay last: it can go straight into StartMainGame, which acts
// only in menu status and takes its target point from the character just created.
void PageMainGame::ResetGame() {
  // The road the menu lays from here is the recorded run's: its seed is the record's.
  RunRecorder::MenuReset();
  AdsLink::Get().PreloadInterstitial();
  ui::StopParticles(parSpeedFly.get());
  if (rateBox) rateBox->SetActive(false);
  if (containUIMenu) containUIMenu->SetActive(true);
  if (containUIPlay) containUIPlay->SetActive(false);
  ui::SetText(textCoinPlay, "0");
  Modules::PlayAudioClipLoop(Modules::audioMenu, Modules::MusicTransform(transform()));
  ui::SetTrigger(gameObject(), "TriReset");
  ui::EnableAnimator(gameObject());
  if (containMainGame) containMainGame->SetActive(true);
  // Whichever page was open when the reset came is closed here, so the main page is again the one
  // page container showing.
  for (const ObjectRef* page : {&containHeroConstruct, &containAchievement, &containShopItem, &containHighScore,
                                &containOpenBox})
    if (*page) (*page)->SetActive(false);
  runparts::MissionsStartShowMessage(false);
  ShowMenuCounters();
  ModulesRun::ResetGame();
  runparts::TrackResetTerrain();
  runparts::CameraCallStart();
  runparts::FogReset();
  // A reset during the intro would otherwise let Update finish the old countdown and call
  // BeginPlay over the menu.
  mesAniStart = false;
  // The pursuer waits out of the menu shot; it takes its place when play begins.
  if (EnemyController* enemy = EnemyController::InScene()) enemy->HideMesh();
  // The character first: an automatic start goes into its intro at once.
  CreateCharacters();
  CheckTapNow();
}

// Decides what follows the menu's appearance: an automatic start or, failing that, the offer to
// rate. The flag is cleared before it is acted on, so one request starts one run and the next
// reset stays in the menu. The offer needs totalUseGame above 2 and no earlier rating click: at 2
// nothing happens, at 3 the box is due one second later.
void PageMainGame::CheckTapNow() {
  if (Modules::autoTapPlay) {
    Modules::autoTapPlay = false;
    CutIntoPlay();
  } else if (Modules::totalUseGame > 2 && Modules::clickRate == 0) {
    Invoke("ShowRateBox", 1.0f);
  }
}

// Runs a second after it was scheduled, so everything is tested again: by now the player may have
// started a run, opened another page or opened a dialog. When a test fails the offer is dropped,
// not postponed; the next CheckTapNow may schedule it anew.
void PageMainGame::ShowRateBox() {
  if (Modules::statusGame != StatusGame::menu) return;
  if (!containMainGame || !containMainGame->activeSelf() || !containUIMenu || !containUIMenu->activeSelf()) return;
  if (!CheckNoMessageShow()) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!rateBox) return;
  SendToObject(rateBox.get(), "StartShowMessage");
  rateBox->SetActive(true);
  ui::SetTrigger(rateBox.get(), "TriOpen");
}

// The pointers refer to this page's own members, so the list must not outlive the page. A dialog
// left out of it would not hold back the rating offer or the back key.
std::vector<const PageMainGame::ObjectRef*> PageMainGame::Dialogs() const {
  return {&mesSetting, &mesPauseGame,    &mesSaveMeBox, &mesNotEnoughKey, &getSkisBox,       &getKeysBox,
          &missionsBox, &challengeBox,   &listLanguageBox, &mesCountTime, &rateBox,          &shareFBBox,
          &inviteFBBox, &networkBox,     &roomBox,      &findOpponentsBox, &bonusFirstBox,   &resultOnlineBox};
}

// An unset reference counts as closed, so a scene without some of the dialogs still passes.
bool PageMainGame::CheckNoMessageShow() const {
  for (const ObjectRef* dialog : Dialogs())
    if (*dialog && (*dialog)->activeSelf()) return false;
  return true;
}

// Runs the input, the back key and the intro countdown, in that order. A time scale of exactly 0
// stops all three and releases the input, so no gesture is carried through a pause.
void PageMainGame::Update() {
  if (zv::Time::timeScale == 0) {
    runparts::InputRelease();
    return;
  }
  runparts::InputFrame();
  // With a dialog open the method leaves before TakeBackKey, so the press is not taken here; the
  // intro also skips that frame. With none open the press is taken, then pauses a run or opens the
  // settings from the menu. In the start status it is taken and opens nothing.
  if (ui::BackKeyDown()) {
    if (!CheckNoMessageShow()) return;
    if (TakeBackKey()) {
      if (Modules::statusGame == StatusGame::play)
        ButtonPauseGameClick();
      else if (Modules::statusGame == StatusGame::menu)
        ButtonSettingClick();
    }
  }
  if (!mesAniStart) return;
  zv::GameObject* hero = Modules::mainCharacter.get();
  // The character is drawn back to its target at 7.5 units a second, which is 0.125 units in a
  // frame of 1/60 s, and MoveTowards does not overshoot.
  if (runTimeAniStart < timeAniStart) {
    if (hero)
      hero->transform.SetPosition(
          zv::Vec3::MoveTowards(hero->transform.position(), pointHeroTarget, 7.5f * zv::Time::deltaTime));
    runTimeAniStart += zv::Time::deltaTime;
  }
  // Tested apart from the branch above, so play begins in the very frame that fills the time. With
  // timeAniStart 1.0 and frames of 0.25 s, the fourth frame brings the sum to 1.0 and calls
  // BeginPlay.
  if (runTimeAniStart >= timeAniStart) BeginPlay();
}

// Ends the intro and opens the run. The flag is cleared first, because Update would otherwise call
// this again on the next frame; the position is then set exactly, so any distance the intro left
// over does not carry into the run.
void PageMainGame::BeginPlay() {
  mesAniStart = false;
  if (Modules::mainCharacter) Modules::mainCharacter->transform.SetPosition(pointHeroTarget);
  Modules::statusGame = StatusGame::play;
  if (containUIPlay) containUIPlay->SetActive(true);
  ui::SetTrigger(gameObject(), "TriHud");  // the run screen slides in
  if (buttonPause)
    if (auto* status = buttonPause->GetComponent<ButtonStatus>()) status->Enable();
  CreateButtonItemBuys();
  SetupCharacterPlay();
  if (EnemyController* enemy = EnemyController::InScene()) enemy->ReStart(false);
  // The score to beat is prepared once the rival list has had its chance to arrive.
  Runtime = 0;
  // A check scheduled by an earlier run may still be waiting. Left alone, it would form a second
  // chain counting in the same Runtime, and the wait for the rival list would run out too soon.
  CancelInvoke("CheckAvatarEnemy");
  CheckAvatarEnemy();
  // Both panels may still be showing from the run before; ShowMissionsChallenge brings back only
  // those that have data.
  if (panelMissions) panelMissions->SetActive(false);
  if (panelChallenge) panelChallenge->SetActive(false);
  // The guide and the mission panels exclude each other: a guided run shows the first swipe text
  // and leaves missions and challenge hidden. Only the exact text "YES" selects the guide.
  if (Modules::gameGuide == "YES") {
    ModulesRun::SetAllowHoverbike(false);
    if (panelGameGuide) {
      panelGameGuide->SetActive(true);
      if (zv::GameObject* text = Modules::GetChildGameObject(panelGameGuide.get(), "TextGuide"))
        ui::SetText(ui::LabelOf(text), ui::Lang(AllLanguages::playSwipeLeft), ui::FontA());
    }
  } else {
    ShowMissionsChallenge();
  }
}

// Starts a run from the menu by way of the page's animation. The status is not changed here: it
// stays at menu until StartMainGame runs, and StartMainGame relies on that. The run is reported to
// the recorder only from the menu, since a tap in another status starts nothing.
void PageMainGame::ClickPlayGame(bool playAudio) {
  if (Modules::statusGame == StatusGame::menu) RunRecorder::RunStarts(RunStartKind::Tap);
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, Modules::MusicTransform(transform()));
  Modules::PlayAudioClipFree(Modules::audioPoStart, false);
  // A reset fired earlier in the same frame (auto-start) must not cut the transition short.
  ui::ResetTrigger(gameObject(), "TriReset");
  ui::SetTrigger(gameObject(), "TriPlay");
  if (rateBox) rateBox->SetActive(false);
  // Without a play-transition animation the transition ends here: the menu layer goes.
  if (!ui::HasAnimator(gameObject())) {
    if (containUIMenu) containUIMenu->SetActive(false);
    StartMainGame();
  }
}

// Does the work of ClickPlayGame without the tap sound and the "TriPlay" trigger. As no animation
// takes the menu layer away, it is hidden by hand, and StartMainGame is called directly.
void PageMainGame::CutIntoPlay() {
  if (Modules::statusGame == StatusGame::menu) RunRecorder::RunStarts(RunStartKind::Cut);
  Modules::PlayAudioClipFree(Modules::audioPoStart, false);
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, Modules::MusicTransform(transform()));
  if (rateBox) rateBox->SetActive(false);
  // Play again from another page: the menu is not shown again on the way in.
  if (containUIMenu) containUIMenu->SetActive(false);
  StartMainGame();
}

// Moves the status from menu to start; BeginPlay later moves it on to play. The test at the top
// makes a repeated call harmless: a second one finds the status at start and leaves the running
// intro alone.
void PageMainGame::StartMainGame() {
  if (Modules::statusGame != StatusGame::menu) return;
  // The transition is over: a second tap on play during it is stale.
  ui::ResetTrigger(gameObject(), "TriPlay");
  Modules::statusGame = StatusGame::start;
  SetupCharacterStart();
}

// Replaces the character with a fresh one, 0.3 above the terrain height, while the camera's parent
// is set at that height: with pointHeroTerrain 2, the camera parent stands at y 2 and the
// character at y 2.3. If no character can be spawned the reference stays empty, which the later
// steps allow for.
void PageMainGame::CreateCharacters() {
  if (parentCam) parentCam->transform.SetPosition({0, Modules::pointHeroTerrain, 0});
  zv::Vec3 spawn{0, Modules::pointHeroTerrain + 0.3f, 0};
  if (Modules::mainCharacter) {
    // The shadow is removed while the character still exists, since the call needs the object.
    runparts::HeroRemoveShadow(Modules::mainCharacter.get());
    // Out of the world at once: until the frame's end its body would push the new one.
    Modules::mainCharacter->SetActive(false);
    zv::Destroy(Modules::mainCharacter.get());
    Modules::mainCharacter.reset();
  }
  zv::Transform* parent = containMainGame ? &containMainGame->transform : nullptr;
  if (zv::GameObject* hero = runparts::SpawnMenuHero(parent, spawn)) Modules::mainCharacter = hero;
}

// Starts the countdown that Update runs. The intro's length comes from the character; without one,
// a wait of 1 second stands in, so the run still begins. A length of 0 is also valid: the next
// Update skips the movement and goes to BeginPlay at once.
void PageMainGame::SetupCharacterStart() {
  Modules::PlayAudioClipFree(Modules::audioSurprise, false);
  zv::GameObject* hero = Modules::mainCharacter.get();
  pointHeroTarget = hero ? hero->transform.position() : zv::Vec3{};
  timeAniStart = hero ? runparts::HeroBeginIntro(hero) : 1.0f;
  runTimeAniStart = 0;
  mesAniStart = true;
}

void PageMainGame::SetupCharacterPlay() {
  if (Modules::mainCharacter) runparts::HeroSetupPlay(Modules::mainCharacter.get());
}

// Values are refreshed before a panel is shown, so it does not appear with old numbers. A list
// without data leaves its panel as it was. The challenge panel goes after 2 seconds, while the
// missions panel has no timer here.
void PageMainGame::ShowMissionsChallenge() {
  if (!Modules::dataMissionsUse.empty()) {
    runparts::UpdateValueMissions();
    if (panelMissions) panelMissions->SetActive(true);
  }
  if (!Modules::dataChallengeUse.empty()) {
    runparts::UpdateValueChallenge();
    if (panelChallenge) panelChallenge->SetActive(true);
    Invoke("AudoHideChallenge", 2.0f);
  }
}

void PageMainGame::AudoHideChallenge() {
  if (panelChallenge) panelChallenge->SetActive(false);
}

// Adds one button for each boost the player owns and stacks them without a gap. With 2 head starts
// and 1 score booster, they stand at y 0 and y 120; with no head start, the booster takes y 0.
void PageMainGame::CreateButtonItemBuys() {
  float headStartY = 0;
  float boosterY = Modules::totalHeadStart > 0 ? 120.0f : 0.0f;
  if (Modules::totalHeadStart >= 1)
    CallButtonItemBuy(0, headStartY, Modules::iconHeadStart, Modules::totalHeadStart, "headStart");
  if (Modules::totalScoreBooster >= 1)
    CallButtonItemBuy(0, boosterY, Modules::iconScoreBooster, Modules::totalScoreBooster, "scoreBooster");
  // A run always begins with the head start locked; the runner unlocks it. The
  // lock is applied even when the flag already reads locked.
  Modules::allowUseHoverbike = true;
  ModulesRun::SetAllowHoverbike(false);
}

// Rebuilds the buttons after a change in the totals. Destroyed objects last until the frame's end,
// so old and new buttons exist together for the rest of this frame. The rebuild also goes through
// the head start lock at the end of CreateButtonItemBuys.
void PageMainGame::ReCreateButtonItemBuys() {
  if (containButtonBuy)
    for (zv::Transform* child : containButtonBuy->transform.children()) zv::Destroy(child->gameObject());
  CreateButtonItemBuys();
}

// Builds one boost button from the panelShowBuyItems template; without the template no button
// appears. codeItem tells the button which boost it stands for. The picture and the count are
// found by child name, so renaming "Icon" or "Number" in the template leaves that part unfilled.
void PageMainGame::CallButtonItemBuy(float pointX, float pointY, const zv::Sprite* iconButton, int totalTime,
                                     const std::string& codeItem) {
  if (!panelShowBuyItems) return;
  zv::GameObject* button = zv::Instantiate(panelShowBuyItems.get(), {pointX, pointY, 0}, zv::Quat::Identity());
  if (containButtonBuy) button->transform.SetParent(&containButtonBuy->transform, false);
  // Written again after the parent is set, so that the point is measured from the button
  // container.
  button->transform.localPosition = {pointX, pointY, 0};
  button->SetActive(true);
  if (auto* buy = button->GetComponent<ButtonItemBuy>()) buy->codeItem = codeItem;
  if (zv::GameObject* icon = Modules::GetChildGameObject(button, "Icon")) ui::SetSprite(ui::ImageOf(icon), iconButton);
  if (zv::GameObject* number = Modules::GetChildGameObject(button, "Number"))
    ui::SetText(ui::LabelOf(number), std::to_string(totalTime));
  ui::SetTrigger(button, "TriOpen");
}

// Compares the totals with the values last accounted for and floats the difference over the
// counter: from 3 to 8 it floats 5, and after 0.3 s the label is rewritten. A fall gives a
// negative number in the same way. Outside the menu nothing is shown and the old values are kept.
void PageMainGame::EffectAddSkisKeys() {
  if (Modules::statusGame != StatusGame::menu) return;
  if (Modules::totalSkis != oldValueSkis) {
    hud::ShowPanelEffectAddPoint(Modules::totalSkis - oldValueSkis, {}, parentSkis.get(), 0.3f);
    Invoke("UpdateNewTotalSkis", 0.3f);
    // Brought up to date at once, although the label follows 0.3 s later, so a second call in
    // between does not float the same gain again. The delayed update reads the total when it fires
    // and so also picks up a later change.
    oldValueSkis = Modules::totalSkis;
  }
  if (Modules::totalKey != oldValueKeys) {
    hud::ShowPanelEffectAddPoint(Modules::totalKey - oldValueKeys, {}, parentKey.get(), 0.3f);
    Invoke("UpdateNewTotalKey", 0.3f);
    oldValueKeys = Modules::totalKey;
  }
}

void PageMainGame::ShowMenuCounters() {
  ui::SetText(textTotalSkis, std::to_string(Modules::totalSkis));
  ui::SetText(textTotalKeys, std::to_string(Modules::totalKey));
  // What the labels now show, so the next catch-up floats only what is new.
  oldValueSkis = Modules::totalSkis;
  oldValueKeys = Modules::totalKey;
}

void PageMainGame::UpdateNewTotalSkis() { ui::SetText(textSkis, std::to_string(Modules::totalSkis)); }
void PageMainGame::UpdateNewTotalKey() { ui::SetText(textKey, std::to_string(Modules::totalKey)); }

// Waits for the rival list by calling itself once a second. With maxTime 5 and Runtime starting at
// 0, the checks fall at 0, 1, 2, 3, 4 and 5 seconds; the sixth raises Runtime to 6, stops waiting
// and shows the panel with the player's own best. A list that has arrived ends the wait at the
// next check.
void PageMainGame::CheckAvatarEnemy() {
  if (Modules::fbHighScore.empty()) {
    Runtime += 1;
    if (Runtime <= maxTime) {
      Invoke("CheckAvatarEnemy", 1.0f);
      return;
    }
  }
  Runtime = 0;
  UpdateAvatarEnemy();
}

// Only the last entry is compared, and it must be strictly higher: with a best of 500, a rival at
// 500 does not count and one at 501 does. The empty test has to come first, because back() needs
// at least one element.
bool PageMainGame::RivalToBeat() {
  return !Modules::fbHighScore.empty() && Modules::fbHighScore.back() > Modules::totalScore;
}

// A rival's name, or the caption of the player's own best in the page's language.
void PageMainGame::ShowScoreToBeatCaption(const std::string& font) {
  // Names and scores are paired by position, so lists of different length cannot be trusted to
  // match: with three scores and two names the general caption is used.
  const bool named = RivalToBeat() && Modules::fbNameEnemy.size() == Modules::fbHighScore.size();
  if (!named) {
    ui::SetText(textScoreToBeat, ui::Lang(AllLanguages::playScoreToBeat), font);
    return;
  }
  // A rival without a name is shown the no-name text, as on the boards.
  const std::string& name = Modules::fbNameEnemy.back();
  ui::SetText(textScoreToBeat, name.empty() ? ui::Lang(AllLanguages::topNoName) : name, font);
}

void PageMainGame::UpdateAvatarEnemy() {
  if (!panelHighScoreNow) return;
  panelHighScoreNow->SetActive(true);
  // With rivals from the score service the nearest one above the best (the last
  // of the list) is the score to beat, shown with their avatar and name;
  // otherwise it is the player's own best.
  const bool rival = RivalToBeat();
  // This is the figure the run is measured against, so it is set together with the panel that
  // shows it.
  Modules::totalScoreNow = rival ? Modules::fbHighScore.back() : Modules::totalScore;
  // The neutral picture is the starting point and gives way only to a rival's picture that was
  // really found. It is written in either case, so an avatar from an earlier run does not stay on
  // the panel.
  const zv::Sprite* face = Modules::iconAvatarNull;
  if (rival && Modules::fbAvatarEnemy.size() == Modules::fbHighScore.size())
    if (const zv::Sprite* icon = art::GetIcon(Modules::fbAvatarEnemy.back())) face = icon;
  if (zv::GameObject* avatar = Modules::GetChildGameObject(panelHighScoreNow.get(), "Avatar"))
    ui::SetSprite(ui::ImageOf(avatar), face);
  ShowScoreToBeatCaption(ui::FontA());
  if (zv::GameObject* text = Modules::GetChildGameObject(panelHighScoreNow.get(), "TextHighScore"))
    ui::SetText(ui::LabelOf(text), ui::Lang(AllLanguages::playHighScore), ui::FontA());
}

void PageMainGame::UpdateKeys() { ui::SetText(textTotalKeySave, std::to_string(Modules::totalKey)); }

// The number is joined to the translated caption with a space, so a total of 2 reads as the
// caption followed by 2.
void PageMainGame::UpdateNeedKeys(int total) {
  ui::SetText(textNeedKeys, ui::Lang(AllLanguages::playKeyNeed) + " " + std::to_string(total));
}

// Rewrites the page's fixed labels in the current language; Awake calls it for the first fill, and
// it can be repeated after a language change.
void PageMainGame::ChangeAllLanguage() {
  const std::string a = ui::FontA();
  const std::string b = ui::FontB();
  ui::SetText(textTapToPlay, ui::Lang(AllLanguages::menuTapToPlay), a);
  ui::SetText(textButMission, ui::Lang(AllLanguages::menuMissions), a);
  ui::SetText(textButChallenge, ui::Lang(AllLanguages::menuChallenge), a);
  ui::SetText(textButUpVideo, ui::Lang(AllLanguages::menuUpVideo), a);
  ui::SetText(textButTopRun, ui::Lang(AllLanguages::menuTopRun), a);
  ui::SetText(textButHero, ui::Lang(AllLanguages::menuHero), a);
  ui::SetText(textButShop, ui::Lang(AllLanguages::menuShop), a);
  ui::SetText(textButOnline, ui::Lang(AllLanguages::menuOnline), a);
  ui::SetText(textButApply, ui::Lang(AllLanguages::menuApply), a);
  ui::SetText(textButCancel, ui::Lang(AllLanguages::menuCancel), a);
  ui::SetText(textFindOpponents, ui::Lang(AllLanguages::menuFindOpponents), a);
  ui::SetText(textTitleBonusFirst, ui::Lang(AllLanguages::playBonusTitle), a);
  ui::SetText(textContentBonusFirst, ui::Lang(AllLanguages::playBonusContent), b);
  ui::SetText(textButtonBonusFirst, ui::Lang(AllLanguages::playBonusButton), a);
  ui::SetText(textNoteGetFree, ui::Lang(AllLanguages::menuGetFree), b);
  // This label holds a number that the page does not store, so its present text is put back and
  // only the font changes. The words follow at the next UpdateNeedKeys. The guide text below is
  // treated alike, since it may have moved on from its first step.
  ui::SetText(textNeedKeys, ui::GetText(textNeedKeys), a);
  ShowScoreToBeatCaption(a);
  if (panelGameGuide)
    if (zv::GameObject* text = Modules::GetChildGameObject(panelGameGuide.get(), "TextGuide"))
      ui::SetText(ui::LabelOf(text), ui::GetText(ui::LabelOf(text)), a);
}

void PageMainGame::OpenPageContainer(const ObjectRef& container) {
  // The main page is hidden before the page shows, unlike the other switches: the
  // order of their hooks decides the order of the drawing lists, so it stays.
  ui::SwitchPage(container.get(), containMainGame.get(), ui::SwitchOrder::hideFirst);
}

// The play request is stored first, because both routes below end in CheckTapNow, which reads it.
// After a run that is over, ResetGame rebuilds the scene and then starts the next run if asked;
// from the menu, CheckTapNow alone is enough. A return to a menu that is still standing needs
// neither.
void ReturnToMainPage(zv::GameObject* from, BackTo then, bool showCounters) {
  if (then == BackTo::play) Modules::autoTapPlay = true;
  ui::ShowInPlaceOf(Modules::containMainGame.get(), from);
  PageMainGame* page = MainPage();
  if (!page) return;
  if (showCounters) page->ShowMenuCounters();
  if (Modules::statusGame == StatusGame::over)
    page->ResetGame();
  else if (then == BackTo::play)
    page->CheckTapNow();
}

// The start operation is sent while the dialog may still be hidden, so its content is prepared
// before it shows; the opening animation is triggered once it is active. Pass nullptr for a dialog
// that needs no preparation.
void PageMainGame::OpenDialog(const ObjectRef& dialog, const char* startOperation) {
  if (!dialog) return;
  if (startOperation) SendToObject(dialog.get(), startOperation);
  dialog->SetActive(true);
  ui::SetTrigger(dialog.get(), "TriOpen");
}

// Serves both the button and the back key. Unlike OpenDialog, it calls the box's own method last,
// when the dialog is already active and its opening has been triggered.
void PageMainGame::ButtonPauseGameClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!mesPauseGame) return;
  mesPauseGame->SetActive(true);
  ui::SetTrigger(mesPauseGame.get(), "TriOpen");
  if (auto* pause = mesPauseGame->GetComponent<MessagePauseGame>()) pause->ShowMessageBox();
}

void PageMainGame::ButtonRankingClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenPageContainer(containAchievement);
}

void PageMainGame::ButtonHeroClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenPageContainer(containHeroConstruct);
}

void PageMainGame::ButtonShopClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenPageContainer(containShopItem);
}

void PageMainGame::ButtonOnlineClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(findOpponentsBox, nullptr);
}

// Does not go through OpenDialog because the settings can open over another dialog: they have to
// be moved to the front, and here the start operation is sent only after activation.
void PageMainGame::ButtonSettingClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!mesSetting) return;
  mesSetting->SetActive(true);
  mesSetting->transform.SetAsLastSibling();  // above the pause dialog when opened from it
  SendToObject(mesSetting.get(), "StartShowMessage");
  ui::SetTrigger(mesSetting.get(), "TriOpen");
}

void PageMainGame::ButtonSkisMenuClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(getSkisBox, "ShowMessageBox");
}

void PageMainGame::ButtonKeyMenuClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(getKeysBox, "ShowMessageBox");
}

// The mission texts are refreshed before opening, so a language change since the last visit shows
// at once; the challenge button does the same.
void PageMainGame::ButtonMissionsClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  runparts::MissionsUpdateLanguage();
  OpenDialog(missionsBox, nullptr);
}

void PageMainGame::ButtonChallengeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  runparts::ChallengeUpdateLanguage();
  OpenDialog(challengeBox, nullptr);
}

// Opens the box on request, without the menu and dialog tests that ShowRateBox makes for the
// automatic offer.
void PageMainGame::ButtonRateClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(rateBox, "StartShowMessage");
}
