// The run operations: reset, revive, game over and what each end of a run banks
// (and hands to the score service).
#include "runflow/modules_run.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "widgets/ui_access.h"
#include "platform/core/math.h"
#include "pursuer/load_list_enemy.h"
#include "platform/object/engine.h"
#include "localisation/all_languages.h"
#include "runflow/ads_link.h"
#include "runflow/run_parts.h"
#include "state/boundary.h"
#include "state/run_recorder.h"
#include "widgets/page_switch.h"

namespace {

// Scenes may leave a panel unset, so an empty handle is skipped.
void Hide(const zv::Ref<zv::GameObject>& object) {
  if (object) object->SetActive(false);
}

void DestroyChildren(const zv::Ref<zv::GameObject>& parent) {
  if (!parent) return;
  for (zv::Transform* child : parent->transform.children()) zv::Destroy(child->gameObject());
}

// Opens a page container in place of the main page and starts its page component.
void OpenPage(const zv::Ref<zv::GameObject>& container) {
  ui::SwitchPage(container.get(), Modules::containMainGame.get());
}

}  // namespace

// Puts the shared run state back to its starting values and clears what the last run left on
// screen. The banked totals, such as totalCoin, totalKey and totalScore, are not touched, so a run
// must be banked before this clears coinPlayer and scorePlayer.
void ModulesRun::ResetGame() {
  Modules::statusGame = StatusGame::menu;
  Modules::startBonusRoad = false;
  Modules::speedGame = 0.78f;
  Modules::speedAddMoreUse = 1.0f;
  Modules::coinPlayer = 0;
  Modules::scorePlayer = 0;
  Modules::xPointPlayer = 1;
  Modules::numberXpoint = 1;
  Modules::useSkis = Modules::usePower = Modules::useMagnet = Modules::useRocket = false;
  Modules::useJumper = Modules::useXPoint = Modules::useCable = Modules::useBonus = false;
  Modules::allowUseHoverbike = true;
  Modules::distanceEnemy = 1;
  Modules::timeSaveMe = 0;
  Modules::totalMysteryBox = 0;
  Modules::pitchCoin = 0.95f;
  Modules::oldTime = 0;
  Modules::showScorePlay = false;
  Modules::runGameOverEffect = false;
  Modules::getPointFirst = false;

  runparts::ResetMissions();
  runparts::ResetChallenge();

  Hide(Modules::panelCrackGlass);
  Hide(Modules::panelHighScoreNow);
  Hide(Modules::panelBonus);
  Hide(Modules::panelBGEffectBonus);
  Hide(Modules::panelTextEffectBonus);
  Hide(Modules::panelTextEffectWinLose);
  Hide(Modules::parentResultOnline);

  // While the guide is still wanted it starts over from step 0: its children are shown again, then
  // the text, arrow and item icon are set for the first swipe. Without a panel only the step is
  // reset.
  if (Modules::gameGuide == "YES" && Modules::panelGameGuide) {
    Modules::stepGuide = 0;
    zv::GameObject* guide = Modules::panelGameGuide.get();
    for (zv::Transform* child : guide->transform.children()) child->gameObject()->SetActive(true);
    if (zv::GameObject* text = Modules::GetChildGameObject(guide, "TextGuide"))
      ui::SetText(ui::LabelOf(text), "Swipe left");
    if (zv::GameObject* arrow = Modules::GetChildGameObject(guide, "ArrowGuide"))
      arrow->transform.localRotation = zv::Quat::Identity();
    // Only the image is switched off; the loop above has just made its object active.
    if (zv::GameObject* icon = Modules::GetChildGameObject(guide, "IconItemBuy"))
      ui::SetImageEnabled(ui::ImageOf(icon), false);
  } else if (Modules::gameGuide == "YES") {
    Modules::stepGuide = 0;
  }

  DestroyChildren(Modules::containButtonBuy);
  DestroyChildren(Modules::containMesItems);

  ui::SetText(Modules::textXPointPlay, "x" + std::to_string(Modules::xPointPlayer));
  runparts::ResetSkyItems();
  Modules::startViewOnline = false;
}

// The head start lock takes the opposite value: allowing the hoverbike unlocks it. An unchanged
// value returns early, so the boundary hears of changes only.
void ModulesRun::SetAllowHoverbike(bool valueSet) {
  if (Modules::allowUseHoverbike == valueSet) return;
  Modules::allowUseHoverbike = valueSet;
  Boundary::Get().lockHeadStart(!valueSet);
}

// Unlike ResetGame, this keeps the run's score, coins, speedGame and xPointPlayer, and clears just
// the item flags and the crash state. timeSaveMe goes up by one with each revive.
void ModulesRun::RebornGame() {
  Modules::statusGame = StatusGame::play;
  Modules::speedAddMoreUse = 1.0f;
  Modules::useSkis = Modules::usePower = Modules::useMagnet = Modules::useRocket = false;
  Modules::useJumper = Modules::useXPoint = Modules::useCable = Modules::useBonus = false;
  Modules::distanceEnemy = 2;
  Modules::timeSaveMe += 1;
  Hide(Modules::panelCrackGlass);
  Modules::runGameOverEffect = false;
  Modules::getPointFirst = false;
}

// Pays for a revive with keys. With 5 keys and a cost of 2, 3 are saved and the runner revives;
// with 1 key it returns false and nothing changes, which lets the prompt offer keys to buy.
bool ModulesRun::HandleReborn() {
  int cost = ReviveCost();
  if (Modules::totalKey < cost) return false;
  Modules::totalKey -= cost;
  Modules::SaveKey();
  ReviveSteps();
  return true;
}

void ModulesRun::RebornWithVideo() { ReviveSteps(); }

// Shared by the paid and the video revive, so neither payment belongs here. The surroundings are
// cleared after the runner restarts, because ClearAroundRunner reads the runner's position at that
// moment.
void ModulesRun::ReviveSteps() {
  runparts::RunnerResetItemUse();
  RebornGame();
  runparts::RunnerReStart();
  ui::PlayParticles(Modules::parReborn.get());
  Modules::PlayAudioClipFree(Modules::audioParReborn, false);
  ClearAroundRunner();
  runparts::RunnerSetStatusRun();
}

void ModulesRun::ClearAroundRunner() {
  zv::Vec3 centre;
  if (!runparts::RunnerPosition(centre)) return;
  // Clearing deactivates objects and so removes colliders: work from object handles.
  static std::vector<zv::Ref<zv::GameObject>> objects;
  runparts::CollidersAround(centre, Modules::rangeReborn, objects);
  // Each handle is tested again because clearing one object may have removed a later one in the
  // list.
  for (auto& object : objects)
    if (object) runparts::ClearForRevive(object.get());
}

// Gives the one-time reward and records it in bonusFirst, which sends later dialog endings to
// HandleGameOver. The run's own coins and score are not banked here.
void ModulesRun::ShowBonusFirst() {
  Modules::totalCoin += 5000;
  Modules::SaveCoin();
  auto& unlocked = Modules::listSkisUnlock;
  // A player who already owns these skis gets no second entry in the list.
  if (std::find(unlocked.begin(), unlocked.end(), Modules::codeSkisReward) == unlocked.end()) {
    unlocked.push_back(Modules::codeSkisReward);
    Modules::SaveListSkisUnlock();
  }
  Modules::bonusFirst = 1;
  Modules::SaveBonusWinFirst();
  if (Modules::bonusFirstBox) {
    Modules::bonusFirstBox->SetActive(true);
    ui::SetTrigger(Modules::bonusFirstBox.get(), "TriOpen");
  }
}

// Banks the run, then opens one page. MessagePauseGame::ButtonHomeClick banks by similar steps, so
// a change to what a run's end saves usually concerns both.
void ModulesRun::HandleGameOver() {
  RunRecorder::RunEnds();
  CheckShowAds();
  UpdateIndexRunTerrain();
  Modules::showScorePlay = true;
  Modules::totalCoin += Modules::coinPlayer;
  Modules::SaveCoin();
  // Kept in a variable because totalScore is overwritten just below, after which the comparison
  // would always fail. A run of 1500 over a best of 1200 is a new best; an equal score is not.
  const bool newBest = Modules::scorePlayer > Modules::totalScore;
  if (newBest) {
    Modules::totalScore = Modules::scorePlayer;
    Modules::SaveScore();
  }
  LoadListEnemy* rivals = LoadListEnemy::InScene();
  // Without a rivals component in the scene the run is noted with a length of 0 seconds.
  Modules::NoteRunScore(Modules::scorePlayer, rivals ? rivals->runSeconds : 0);
  // The run goes to the score service and the rivals above the best are fetched again.
  if (rivals) rivals->RunEnded();
  // A new best goes before the mystery boxes: with both, the high score page opens and
  // nextPageOpenBox is left unset here.
  if (newBest) {
    OpenPage(Modules::containHighScore);
  } else if (Modules::totalMysteryBox >= 1) {
    Modules::nextPageOpenBox = "ShowAchievement";
    OpenPage(Modules::containOpenBox);
  } else {
    OpenPage(Modules::containAchievement);
  }
}

void ModulesRun::EndRunFromDialog() {
  if (Modules::bonusFirst <= 0)
    ShowBonusFirst();
  else
    HandleGameOver();
}

// With timeShowInterstitial at 3, two calls only raise the counter to 1 and 2, and the third shows
// the advert and returns it to 0. At 1 or less every call shows one once the counter is at 0.
void ModulesRun::CheckShowAds() {
  if (Modules::runTimeShowInterstitial < Modules::timeShowInterstitial - 1) {
    Modules::runTimeShowInterstitial += 1;
  } else {
    AdsLink::Get().ShowInterstitial();
    Modules::runTimeShowInterstitial = 0;
  }
}

void ModulesRun::UpdateIndexRunTerrain() {
  float point[4] = {0, 0, 0, 0};
  std::string codes;
  if (!runparts::TrackPosition(point, codes)) return;
  // The indices travel as floats and are rounded: -0.4 becomes 0 and is stored, -0.6 becomes -1
  // and is refused. Leaving here, or above when there is no track position, keeps the previously
  // saved place whole.
  if (zv::mathf::RoundToInt(point[1]) < 0) return;
  Modules::indexTypeTerrain = zv::mathf::RoundToInt(point[0]);
  Modules::indexRunTerrain = zv::mathf::RoundToInt(point[1]);
  Modules::pointRunTerrain = point[2];
  Modules::pointHeroTerrain = point[3];
  Modules::listCodeTerrain = codes;
  Modules::SaveIndexTypeTerrain();
  Modules::SaveIndexRunTerrain();
  Modules::SavePointRunTerrain();
  Modules::SavePointHeroTerrain();
  Modules::SaveCodeRunTerrain();
}

void ModulesRun::ShowMessageBonusRoad(int typeMessage) {
  zv::GameObject* panel = Modules::panelTextEffectBonus.get();
  if (!panel) return;
  // A message of type 0 or 1 still on screen is not interrupted, whatever the new type. One of
  // another type, such as 2, is replaced and its animation played again.
  if (panel->activeSelf() && (Modules::oldTypeMessage == 0 || Modules::oldTypeMessage == 1)) return;
  panel->SetActive(true);
  // Only type 2 writes the labels; other types play the same animation with the texts already
  // there.
  if (typeMessage == 2) {
    zv::Transform* labels = panel->transform.GetChild(1);
    if (labels && labels->childCount() >= 2) {
      const zv::Color orange{1, 0.59f, 0, 1};
      ui::LabelRef top = ui::LabelOf(labels->GetChild(0)->gameObject());
      ui::LabelRef bottom = ui::LabelOf(labels->GetChild(1)->gameObject());
      ui::SetGradientEnd(top, orange);
      ui::SetGradientEnd(bottom, orange);
      ui::SetText(top, ui::Lang(AllLanguages::playBonus), ui::FontA());
      ui::SetText(bottom, ui::Lang(AllLanguages::playRoad), ui::FontA());
    }
  }
  ui::PlayState(panel, "TextEffectBonusRoadRun");
  // Stored last, since the test above needs the type of the message that was already showing.
  Modules::oldTypeMessage = typeMessage;
}
