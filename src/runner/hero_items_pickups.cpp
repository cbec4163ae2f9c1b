// Taking pickups and starting power-ups on the runner: the trigger entry, the
// effect of every pickup or boost (RunFunctionItem), the lane snap, the flight
// effect, the power-up starts with their animation modes, the removals of the
// timed power-ups and the revive clean-up.
#include <algorithm>
#include <string>

#include "platform/core/random.h"
#include "platform/object/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/graphic.h"
#include "runner/camera_controller.h"
#include "runner/hero_controller.h"
#include "state/boundary.h"
#include "widgets/ui_access.h"
#include "track/magnet_controller.h"
#include "runner/panel_show_use_item_timer.h"
#include "track/high_items_controller.h"
#include "track/item_information.h"
#include "widgets/coin_flights.h"
#include "widgets/hud_panels.h"

namespace {

// An index past the end of the list gives no icon, so a short list costs a picture and never an
// out-of-range read. Slot 0 is the hoverboard's, used by UseSkis; the power-ups below take slots 1
// to 5.
const zv::Sprite* ItemIcon(size_t index) {
  return index < Modules::listIconItem.size() ? Modules::listIconItem[index] : nullptr;
}

// Null when there is no pool or it carries no air line. Each caller tests for this and then leaves
// out only the effect or the clearing of air items.
HighItemsController* AirLine() {
  zv::GameObject* pool = Modules::poolOthers.get();
  return pool ? pool->GetComponent<HighItemsController>() : nullptr;
}

// Models worn by the runner are looked up on the character shown in the run.
zv::Transform* CharacterTransform(zv::Transform* fallback) {
  zv::GameObject* hero = Modules::mainCharacter.get();
  return hero ? &hero->transform : fallback;
}

// Writes the multiplier as it stands now, so 6 shows as "x6". It changes no value and may be
// called at any time.
void ShowXPoint() {
  if (zv::Label* label = Modules::textXPointPlay.get()) label->text = "x" + std::to_string(Modules::xPointPlayer);
}

}  // namespace

// Registers the names that Invoke uses for the delayed calls, and must run before the first of
// those Invokes. The three are registered together, so finding one name proves the others; a new
// delayed method belongs in the same group.
void HeroController::EnsureItemMethods() {
  if (HasMethod("UpdateXPoint")) return;
  Method("UpdateXPoint", &HeroController::UpdateXPoint);
  Method("AudoHideChallenge", &HeroController::AudoHideChallenge);
  Method("CheckEffectBonusDone", &HeroController::CheckEffectBonusDone);
}

// ---- Taking a pickup ----

void HeroController::OnTriggerEnter(zv::Collider& other) {
  // Only the play state takes pickups. A balloon flight (flyScene) and the bonus-road transition
  // (bonusEffect) therefore ignore every trigger.
  if (!Play()) return;
  zv::GameObject* pickup = other.gameObject();
  ItemInformation* item = pickup ? pickup->GetComponent<ItemInformation>() : nullptr;
  if (!item) return;
  const TypeItems kind = item->typeItem;
  // A copy of the place, taken before the pickup is reset, because the effects and the lane snap
  // further down still need it.
  const zv::Vec3 at = pickup->transform.position();

  // Cases that break go on to the common path of effect, reset, hiding and RunFunctionItem. Cases
  // that return have done all they need and skip that path.
  switch (kind) {
    case TypeItems::trampoline:
    case TypeItems::roadBonus:
      // Only the height lasts: SetLaneFollowItem, called later from RunFunctionItem, replaces x
      // with the lane's centre and z with 0.
      transform()->SetPosition(at);
      break;
    case TypeItems::balloon: {
      transform()->SetPosition(at);
      // The previous flight's copy goes first, since the assignment below drops the reference
      // through which DestroyBalloon could still remove it.
      if (myHotAirBalloon) zv::Destroy(myHotAirBalloon.get());
      zv::GameObject* copy = zv::Engine::Get().Instantiate(pickup, transform(), true);
      myHotAirBalloon = copy;
      // The copy rides on the runner and still carries the pickup's item data. With its collider
      // off, the runner cannot take the balloon it is hanging from.
      if (copy)
        if (zv::Collider* collider = copy->GetComponent<zv::Collider>()) collider->SetEnabled(false);
      item->ResetItem();
      pickup->SetActive(false);
      RunFunctionItem(TypeItems::balloon, at.x, false);
      return;
    }
    case TypeItems::challenge:
      // RunFunctionItem has no parameter for the letter, so it travels through these two members,
      // which the challenge case there reads.
      valueChallenge = item->valueText;
      indexChallenge = item->indexText;
      break;
    case TypeItems::nextGate: {
      zv::GameObject* follow = item->pointFllow.get();
      if (!follow) return;  // a gate without a follow point has no effect
      // The view holds where the gate was passed; the gate itself stays with its
      // segment, which shows it again on its next lap.
      if (CameraController* cam = Camera()) {
        cam->FollowPose(follow->transform.position(), follow->transform.eulerAngles());
        cam->timeFollow = 0.5f;
      }
      Invoke("SetBackObjectFollow", 2.0f);
      return;
    }
    case TypeItems::startTunner:
      // The hoverbike is barred from the start marker to the end marker. The bonus road uses the
      // same flag, clearing it on entry and setting it again in CheckEffectBonusDone.
      Boundary::Get().setAllowHoverbike(false);
      return;
    case TypeItems::endTunner:
      Boundary::Get().setAllowHoverbike(true);
      return;
    default:
      break;
  }

  if (kind == TypeItems::coin) {
    // Pulled by a magnet (the pull counts it) or not yet revealed: not taken here.
    const zv::Transform* first = pickup->transform.GetChild(0);
    // A coin without a first child counts as revealed. Returning here leaves the coin active and
    // not reset, so it stays available to the magnet or to a later touch.
    if (MoveToMagnet::Pulling(pickup) || (first && !first->gameObject()->activeSelf())) return;
    if (HighItemsController* air = AirLine()) air->PlayEffectEatCoins(at);
    CoinFlights::CoinTaken(at);
  } else if (HighItemsController* air = AirLine()) {
    air->PlayEffectEatItems(at, kind);
  }
  item->ResetItem();
  // A trampoline or bonus-road pickup stays visible under the runner.
  if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus) pickup->SetActive(false);
  RunFunctionItem(kind, at.x, false);
}

// ---- Effect of a pickup or boost ----

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
  EnsureItemMethods();
  zv::Transform* self = transform();
  switch (codeItem) {
    case TypeItems::coin:
      Modules::coinPlayer += 1;
      CoinFlights::ShowCoins();
      break;
    case TypeItems::key:
      Modules::totalKey += 1;
      Modules::SaveKey();  // owned stock is saved as it changes, never only at the run's end
      break;
    case TypeItems::sneaker:
      // The use flag is tested before it is set, so a second pair taken while the first still
      // works adds no second set of models and only shows the panel again. The magnet, rocket and
      // cable cases follow the same pattern.
      if (!Modules::usePower) {
        Modules::SetModelUseItem(self, codeBody, Modules::itemShoeLeft.get(), "ShoeLeft", true);
        Modules::SetModelUseItem(self, codeBody, Modules::itemShoeRight.get(), "ShoeRight", true);
      }
      Modules::usePower = true;
      hud::SetPanelShowItem(TypeItems::sneaker, ItemIcon(1));
      break;
    case TypeItems::magnet:
      if (!Modules::useMagnet) Modules::SetModelUseItem(self, codeBody, Modules::itemMagnet.get(), "Magnet", true);
      Modules::useMagnet = true;
      hud::SetPanelShowItem(TypeItems::magnet, ItemIcon(2));
      SetAniAddMagnet();
      break;
    case TypeItems::jetpack:
      if (!Modules::useRocket) Modules::SetModelUseItem(self, codeBody, Modules::itemRocket.get(), "Rocket", true);
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useRocket = true;
      hud::SetPanelShowItem(TypeItems::jetpack, ItemIcon(3));
      // The boost has to be in place before the animation start, and SetAniAddRocket clears the
      // cable and jumper flags. When JumpHero begins, the rocket is thus the only flying power-up
      // marked as in use.
      CreateEffectItemFly(1.0f);
      SetAniAddRocket();
      JumpHero();
      break;
    case TypeItems::trampoline:
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useJumper = true;
      CreateEffectItemFly(0.75f);
      SetAniAddJumper();
      JumpHero();
      break;
    case TypeItems::xpoint:
      // Doubling happens once per active period: a multiplier of 3 stores 3 and becomes 6, and
      // another pickup before the end leaves it at 6 and only shows the panel again.
      if (!Modules::useXPoint) {
        // The multiplier doubles; its end takes back exactly this amount.
        Modules::numberXpoint = Modules::xPointPlayer;
        Modules::xPointPlayer += Modules::numberXpoint;
        hud::ShowPanelEffectAddPoint(Modules::numberXpoint, zv::Vec3::Zero(), Modules::containEffectAddPoint.get(),
                                         0.3f);
        // The value has already changed; only the label waits, for the same 0.3 s that is handed
        // to the add-point effect.
        Invoke("UpdateXPoint", 0.3f);
      }
      Modules::useXPoint = true;
      hud::SetPanelShowItem(TypeItems::xpoint, ItemIcon(4));
      break;
    case TypeItems::hoverboard:
      Modules::totalSkis = std::min(Modules::totalSkis + 1, Modules::maxHoverboard);
      Modules::SaveSkis();
      break;
    case TypeItems::scoreBooster:
      // A bought booster acts at once and adds 1 to this run's multiplier. One taken on the track
      // goes into the saved stock, up to its cap.
      if (useBuy) {
        Modules::xPointPlayer += 1;
        hud::ShowPanelEffectAddPoint(1, zv::Vec3::Zero(), Modules::containEffectAddPoint.get(), 0.3f);
        Invoke("UpdateXPoint", 0.3f);
      } else {
        Modules::totalScoreBooster = std::min(Modules::totalScoreBooster + 1, Modules::maxScorebooster);
        Modules::SaveScoreBooster();
      }
      break;
    case TypeItems::headStart:
      Modules::totalHeadStart = std::min(Modules::totalHeadStart + 1, Modules::maxHeadstart);
      Modules::SaveHeadStart();
      break;
    case TypeItems::mysteryBox:
      Modules::totalMysteryBox += 1;
      break;
    case TypeItems::hoverbike:
      if (!Modules::useCable) Modules::SetModelUseItem(self, codeBody, Modules::itemCable.get(), "Cable", true);
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useCable = true;
      hud::SetPanelShowItem(TypeItems::hoverbike, ItemIcon(5));
      CreateEffectItemFly(1.0f);
      SetAniAddCable();
      JumpHero();
      break;
    case TypeItems::balloon:
      SetLaneFollowItem(pointXItems);
      // Ends the speed boost and the wide collider of a flight under way. SetAniAddBalloon below
      // clears the models and flags of that flight but not these.
      RemoveEffectItemFly();
      // Any lane change, jump or bounce-back under way is dropped.
      doneBackHero = doneMoveLeftRight = doneJumpHero = true;
      mesStartMove = mesStartJump = mesStartBack = false;
      Modules::distanceEnemy = 2;
      // Leaving the play state also makes UseSkis refuse, so no board can be called during the
      // flight.
      Modules::statusGame = StatusGame::flyScene;
      SetAniAddBalloon();
      if (CameraController* cam = Camera()) cam->UpdateDeltaPoint({0, 3, 0});
      if (HighItemsController* air = AirLine()) air->ResetAllItems();
      break;
    case TypeItems::missions:
      Boundary::Get().missionPickup();
      break;
    case TypeItems::challenge:
      if (Boundary::Get().challengePickup(valueChallenge, indexChallenge))
        Invoke("AudoHideChallenge", 2.0f);
      break;
    case TypeItems::roadBonus:
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useBonus = true;
      Boundary::Get().setAllowHoverbike(false);
      // SetDownBonusRoad returns at once in this state, so the road cannot be ended while its
      // opening transition is still running.
      Modules::statusGame = StatusGame::bonusEffect;
      Modules::runAffterDownBonus = false;
      SetAniAddBonus();
      JumpHero();
      break;
    case TypeItems::boxBonus: {
      if (!Modules::useBonus) break;  // a chest pays only on the bonus road
      Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
      static constexpr int kAmount[5] = {0, 15, 15, 10, 7};  // keys, boards, head starts, boosters
      // The draw is both the kind of reward and the index into kAmount, so it must stay within 1
      // to 4; slot 0 is a filler. A draw of 3 gives 10 head starts.
      const int reward = zv::Random::Range(1, 5);
      Boundary::Get().bonusMissionsChallenge(reward, std::string(), kAmount[reward], zv::Vec3::Zero());
      // The 2 selects the idle clip. The call also puts the game into bonusEffect, so touching
      // another chest in the meantime pays nothing.
      SetDownBonusRoad(2);
      break;
    }
    default:
      break;  // gates and tunnel markers act at the trigger
  }
}

// A member is needed here because the delayed calls are registered as methods, while ShowXPoint is
// a free function of this file.
void HeroController::UpdateXPoint() { ShowXPoint(); }

void HeroController::AudoHideChallenge() {
  if (zv::GameObject* panel = Modules::panelChallenge.get()) panel->SetActive(false);
}

// ---- Lane snap and flight effect ----

void HeroController::SetLaneFollowItem(float pointItems) {
  // Anything that rounds to -1, 0 or 1 is the middle lane; beyond that the sign decides. With
  // moveLeftRight at 5, an x of 4.8 rounds to 5 and gives lane 1, placed at x 5, while 1.4 rounds
  // to 1 and gives lane 0 at x 0.
  const int rounded = static_cast<int>(std::nearbyint(pointItems));
  const int lane = rounded < -1 ? -1 : (rounded > 1 ? 1 : 0);
  // Old and new lane are set alike, and oldPointBefore gets the same point below, so the stored
  // lane state agrees with where the runner now stands.
  numberLaneOld = numberLaneNew = lane;
  const zv::Vec3 p{static_cast<float>(lane) * moveLeftRight, transform()->position().y, 0.0f};
  transform()->SetPosition(p);
  oldPointBefore = p;
}

// The counterpart is RemoveEffectItemFly, which puts the speed factor back to 1 and the width back
// to originScaleX. speedMore scales the rocket's boost: with speedAddUseRocket at 2, a
// trampoline's 0.75 gives 1.5. The width is computed from originScaleX, not from the current
// scale, so repeated calls never widen it further.
void HeroController::CreateEffectItemFly(float speedMore) {
  Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
  ui::PlayParticles(Modules::parSpeedFly.get());
  // Twice as wide: air coins beside the line are easier to take.
  if (myCollider) myCollider->transform.localScale.x = 2.0f * originScaleX;
}

// ---- Starting a power-up's animation ----

void HeroController::RemoveProgress(TypeItems codeItem) { PanelShowUseItemTimer::RemovePanels(codeItem); }

// The board is hidden, not ended: useSkis stays set, so SetAniAfterFall can return to a board
// mode. skisHide keeps hold of the model until RemoveSkisItem drops it.
void HeroController::HideBoardForFlight() {
  skisHide = Modules::HideModelUseItem(CharacterTransform(transform()), "Skis");
}

// Swaps the base mode for its magnet twin and restarts the clip only if the mode changed. The
// jumper has no twin and keeps its clip; its end goes through SetAniAfterFall, which reads
// useMagnet and so picks up a magnet taken in the air.
void HeroController::SetAniAddMagnet() {
  TypeAniRun next = typeAniRun;
  switch (typeAniRun) {
    case TypeAniRun::runNormal: next = TypeAniRun::runMagnet; break;
    case TypeAniRun::runSkis: next = TypeAniRun::runSkisMagnet; break;
    case TypeAniRun::runRocket: next = TypeAniRun::runRocketMagnet; break;
    case TypeAniRun::runCable: next = TypeAniRun::runCableMagnet; break;
    default: break;
  }
  if (next != typeAniRun) {
    typeAniRun = next;
    PlayRunClip(typeAniRun);
  }
  ResetDown(false, false);
}

void HeroController::SetAniAddRocket() {
  RemoveProgress(TypeItems::hoverbike);
  HideBoardForFlight();
  zv::Transform* character = CharacterTransform(transform());
  // RemoveCableItem is not used here because it also calls RemoveEffectItemFly, which would undo
  // the boost that CreateEffectItemFly has just applied for this flight.
  if (Modules::useCable) Modules::RemoveModelUseItem(character, "Cable");
  Modules::useCable = false;
  Modules::useJumper = false;
  typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
  PlayRunClip(typeAniRun);
}

// Mirrors SetAniAddRocket with the two roles exchanged: at most one of rocket and hoverbike is in
// use, and the newer one wins.
void HeroController::SetAniAddCable() {
  RemoveProgress(TypeItems::jetpack);
  HideBoardForFlight();
  zv::Transform* character = CharacterTransform(transform());
  if (Modules::useRocket) Modules::RemoveModelUseItem(character, "Rocket");
  Modules::useRocket = false;
  Modules::useJumper = false;
  typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
  PlayRunClip(typeAniRun);
}

void HeroController::SetAniAddJumper() {
  RemoveProgress(TypeItems::jetpack);
  RemoveProgress(TypeItems::hoverbike);
  HideBoardForFlight();
  if (Modules::useCable) RemoveCableItem(false);
  if (Modules::useRocket) RemoveRocketItem(false);
  typeAniRun = TypeAniRun::runJumper;
  CallAniNew(aniRunJumper, TypeAniRun::runJumper, false);
  ResetDown(false, false);
}

void HeroController::SetAniAddBalloon() {
  RemoveProgress(TypeItems::jetpack);
  RemoveProgress(TypeItems::hoverbike);
  HideBoardForFlight();
  zv::Transform* character = CharacterTransform(transform());
  if (Modules::useCable) Modules::RemoveModelUseItem(character, "Cable");
  if (Modules::useRocket) Modules::RemoveModelUseItem(character, "Rocket");
  Modules::useCable = false;
  Modules::useRocket = false;
  Modules::useJumper = false;
  // The board and magnet outlast the balloon, so the base mode is taken from their flags: both on
  // gives runSkisMagnet, neither gives runNormal. The balloon clip is then started over that mode.
  SetAniAfterFall();
  CallAniNew(aniMoveUp, TypeAniRun::balloonUp, false);
}

void HeroController::SetAniAddBonus() {
  static constexpr TypeItems kClosed[] = {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet,
                                          TypeItems::xpoint,     TypeItems::jetpack, TypeItems::hoverbike};
  // The timer panels are closed first, whether or not their power-up is running; the removals
  // below each test their own flag.
  for (TypeItems kind : kClosed) RemoveProgress(kind);
  // Passing false here and below skips the clips that would lead back to a normal run, since the
  // bonus clip is started at the end.
  if (Modules::useSkis) RemoveSkisItem(false);
  if (Modules::usePower) RemovePowerItem();
  if (Modules::useMagnet) RemoveMagnetItem(false);
  if (Modules::useXPoint) RemoveXPointItem();
  if (Modules::useCable) RemoveCableItem(false);
  if (Modules::useRocket) RemoveRocketItem(false);
  // With board and magnet both gone, the plain run is the right base mode, even though the clip
  // started next belongs to the runBonus state.
  typeAniRun = TypeAniRun::runNormal;
  CallAniNew(aniRunBonus, TypeAniRun::runBonus, false);
}

// ---- Ending the timed power-ups ----

void HeroController::RemovePowerItem() {
  Modules::usePower = false;
  zv::Transform* character = CharacterTransform(transform());
  Modules::RemoveModelUseItem(character, "ShoeLeft");
  Modules::RemoveModelUseItem(character, "ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
  Modules::useMagnet = false;
  Modules::RemoveModelUseItem(CharacterTransform(transform()), "Magnet");
  // Callers that start another clip straight afterwards pass false, as SetAniAddBonus does.
  if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemoveXPointItem() {
  // Only a doubling still in force is taken back, so a second call changes nothing.
  if (!Modules::useXPoint) return;
  Modules::useXPoint = false;
  // The stored amount is subtracted instead of halving the total, which keeps gains made
  // meanwhile: 3 doubled to 6, then raised to 7 by a bought booster, ends at 4.
  Modules::xPointPlayer -= Modules::numberXpoint;
  ShowXPoint();
}

// The inverse of SetAniAddMagnet. In a mode without a magnet form the clip is left alone.
void HeroController::SetAniRemoveMagnet() {
  TypeAniRun next = typeAniRun;
  switch (typeAniRun) {
    case TypeAniRun::runMagnet: next = TypeAniRun::runNormal; break;
    case TypeAniRun::runSkisMagnet: next = TypeAniRun::runSkis; break;
    case TypeAniRun::runRocketMagnet: next = TypeAniRun::runRocket; break;
    case TypeAniRun::runCableMagnet: next = TypeAniRun::runCable; break;
    default: break;
  }
  if (next != typeAniRun) {
    typeAniRun = next;
    PlayRunClip(typeAniRun);
  }
  ResetDown(false, false);
}

// ---- Revive clean-up ----

void HeroController::ResetItemUse() {
  // The models below are taken off by name without asking the use flags, so a piece still worn
  // after its flag was cleared goes as well.
  zv::Transform* character = CharacterTransform(transform());
  for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"})
    Modules::RemoveModelUseItem(character, name);
  if (Modules::useXPoint) {
    Modules::xPointPlayer -= Modules::numberXpoint;
    ShowXPoint();
  }
}
