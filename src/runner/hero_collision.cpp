// The runner's reactions to contact: classifying a contact by its last contact
// point and the obstacle's description, landing, stumbles with the bounce-back to
// the lane left, wall rides on the hoverboard, crashes and the delayed revive
// offer, the hoverboard absorbing a hit, and leaving a surface.
#include <cmath>

#include "art/layers.h"
#include "platform/core/random.h"
#include "platform/object/engine.h"
#include "platform/time/time.h"
#include "runner/camera_controller.h"
#include "runner/camera_shake.h"
#include "runner/hero_controller.h"
#include "state/boundary.h"
#include "runner/panel_show_use_item_timer.h"
#include "widgets/ui_access.h"
#include "state/panel_show_use_item.h"
#include "runner/play_sparks_skis.h"
#include "widgets/ui_access.h"

using zv::Vec3;

// ---- 1. Classifying a contact ----

void HeroController::OnCollisionEnter(const zv::Collision& collision) {
  if (onlyShowMenu > 0 || !collision.gameObject) return;
  zv::GameObject* other = collision.gameObject;
  int id = other->GetInstanceID();
  StatusGame state = Modules::statusGame;
  // In any other state a contact is not classified. Its id is still stored, so a later
  // OnCollisionExit can recognise the surface the runner stands on.
  if (state != StatusGame::play && state != StatusGame::flyScene) {
    checkEnterExitCol = id;
    return;
  }
  doneJumpHero = true;
  // The marker must survive in flyScene, because the bottom case below lands the balloon only
  // while it still reads balloonDriver. A wall ride keeps its marker too.
  if (state != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
  typeCollider = TypeCollider::front;
  BarrierFacts b;
  bool hasB = Boundary::Get().readBarrier(other, b);
  Vec3 otherPos = other->transform.position();

  if (!collision.contacts.empty() && myCollider) {
    // The last contact point is taken into the collider's own space, so the limits below are
    // offsets from the runner's collider and not world distances. Without contact points the type
    // stays front.
    Vec3 c = collision.contacts.back().point;
    Vec3 l = myCollider->transform.InverseTransformPoint(c);
    // With isDown set, the zone that counts as underneath reaches higher: a contact at l.y = -0.2
    // is bottom then, but goes on to the side test when the runner is upright.
    if (l.y < (isDown ? -0.1f : -0.4f)) {
      typeCollider = TypeCollider::bottom;
      float top = otherPos.y + other->transform.localScale.y * 0.5f;
      // A low contact well under the obstacle's top means running into its face, not standing on
      // it. With centre y 2 and scale y 4 the top is 4, so a contact at y 2 becomes front and one
      // at y 3 stays bottom. neverFall obstacles are exempt.
      if (hasB && b.typeBarrier != TypeBarrier::neverFall && c.y < top - 1.5f) typeCollider = TypeCollider::front;
    } else if (l.x < -0.05f || l.x > 0.05f) {
      typeCollider = l.x < -0.05f ? TypeCollider::left : TypeCollider::right;
      // oldPointBefore.x is where a bounce-back returns to. An obstacle centred within 1.5 of it
      // cannot be escaped that way, so the side hit counts as front.
      if (std::fabs(otherPos.x - oldPointBefore.x) <= 1.5f) typeCollider = TypeCollider::front;
    } else {
      typeCollider = TypeCollider::front;
      // A central contact is front unless the obstacle's origin already lies behind the runner, or
      // a neverFall obstacle stands in the lane left; both count as bottom.
      if (otherPos.z < transform()->position().z ||
          (hasB && b.typeBarrier == TypeBarrier::neverFall && std::fabs(otherPos.x - oldPointBefore.x) <= 1.5f))
        typeCollider = TypeCollider::bottom;
    }
  }

  // Wall flags in the obstacle's description override the geometry, left before right. Only a
  // contact that remains bottom is stored as the surface whose exit matters.
  auto wallTest = [&]() {
    if (b.isWallLeft) typeCollider = TypeCollider::left;
    else if (b.isWallRight) typeCollider = TypeCollider::right;
    else if (typeCollider == TypeCollider::bottom) checkEnterExitCol = id;
  };
  if (!hasB) {
    if (typeCollider == TypeCollider::bottom) checkEnterExitCol = id;
  } else if (b.typeBarrier == TypeBarrier::slowSpeed) {
    typeCollider = TypeCollider::slower;
  } else if (b.typeBarrier == TypeBarrier::alwaysFall) {
    // Geometry is discarded here, so only a wall flag can still turn the contact into a side hit.
    typeCollider = TypeCollider::front;
    wallTest();
  } else if (typeCollider == TypeCollider::front || typeCollider == TypeCollider::bottom) {
    // Contacts already found to be left or right keep that side; the wall flags are not consulted
    // for them.
    wallTest();
  }

  if (Flying()) return;

  switch (typeCollider) {
    case TypeCollider::bottom: {
      // Passing from one surface to the next without a fall needs no landing; the new id stored
      // above is enough.
      if (!checkFalling) break;
      if (state == StatusGame::flyScene) {
        if (mesAniRunNow != TypeAniRun::balloonDriver) break;
        HandleOnTerrain();
        CallAniNew(aniMoveDown, TypeAniRun::balloonDown, false);
        if (myHotAirBalloon) myHotAirBalloon->transform.SetParent(&other->transform, true);
        Invoke("DestroyBalloon", 3.0f);
        Boundary::Get().resetHeightFog();
      } else {
        HandleOnTerrain();
        if (!isDown) SetReturnRunBasic(false);
        AutoControlLast();
      }
      break;
    }
    case TypeCollider::left:
    case TypeCollider::right: {
      bool left = typeCollider == TypeCollider::left;
      // A second side hit during a bounce-back has no further lane to return to, so it costs the
      // board or ends the run.
      if (!doneBackHero) {
        if (Modules::useSkis) RebornSkis();
        else ColliderWithBarrier(TypeFalling::backScene);
        break;
      }
      // A wall ride is already going on; further side contacts must not restart it or count as
      // stumbles.
      if (handleJumpSkisWall != 0) break;
      if (hasB && b.supportSkis && Modules::useSkis) {
        JumpHero();
        handleJumpSkisWall = left ? 1 : 2;
        if (left)
          CallAniNew(Modules::useMagnet ? aniLeftSkisWallMagnet : aniLeftSkisWall,
                     Modules::useMagnet ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallLeftSkis, false);
        else
          CallAniNew(Modules::useMagnet ? aniRightSkisWallMagnet : aniRightSkisWall,
                     Modules::useMagnet ? TypeAniRun::wallRightSkisMagnet : TypeAniRun::wallRightSkis, false);
        if (skisNow)
          if (PlaySparksSkis* sparks = skisNow->GetComponent<PlaySparksSkis>()) sparks->PlayParticle(left);
        doneMoveLeftRight = true;
        stopMoveLeftRight = true;
        break;
      }
      // This can end in a crash, which starts its own bounce-back. That is why doneBackHero is
      // tested again before BackHero below.
      ColliderObjectSlowSpeed();
      GetCollWhenBack();
      if (doneBackHero) {
        BackHero(1.0f);
        doneMoveLeftRight = true;
        stopMoveLeftRight = true;
      }
      break;
    }
    case TypeCollider::front:
      // Without a board, a front contact crashes only if the object has barrier facts; the facts
      // also supply the kind of fall.
      if (Modules::useSkis) RebornSkis();
      else if (hasB) {
        Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
        ColliderWithBarrier(b.typeFalling);
      }
      break;
    case TypeCollider::slower: ColliderObjectSlowSpeed(); break;
    default: break;
  }
}

// ---- 5. Leaving a surface ----

void HeroController::OnCollisionExit(const zv::Collision& collision) {
  if (onlyShowMenu > 0 || !Play() || !collision.gameObject) return;
  // Stepping onto a new surface stores its id first, so the later exit from the old one no longer
  // matches and is ignored.
  if (collision.gameObject->GetInstanceID() != checkEnterExitCol) return;
  // These moves finish by themselves; a bounce-back, for one, restores the body and the force in
  // SetDoneBackHero.
  if (mesStartMove || mesStartJump || mesStartBack) return;
  SetRigibodyNormal();
  AddForceHero(7.0f);
  // With ground within reach the runner simply settles. Otherwise checkFalling is set, which the
  // bottom case requires before it handles a landing.
  if (!isDown && !CheckNearGround(5.5f)) {
    checkFalling = true;
    SetAniFalling();
    if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  }
}

// ---- 6. Stumble and the pursuer ----

void HeroController::ColliderObjectSlowSpeed() {
  if (!Play() || Modules::gameGuide == "YES") return;
  // From 2, a first stumble gives 1, slows the runner and schedules UpdateFarEnemy to restore 2. A
  // second stumble before that gives 0: the board is spent, or without one the runner is caught.
  Modules::distanceEnemy -= 1;
  if (Modules::distanceEnemy != 0) {
    if (!Flying()) {
      Modules::speedAddMoreUse = Modules::speedSlowCollider;
      Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    }
  } else if (Modules::useSkis) {
    EndSkisByPanel();
    Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
  } else {
    ColliderWithBarrier(TypeFalling::policeCatch);
  }
  Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

void HeroController::UpdateFarEnemy() { Modules::distanceEnemy = std::min(Modules::distanceEnemy + 1, 2); }

// ---- 7. Bounce-back to the previous lane ----

void HeroController::GetCollWhenBack() {
  // The nearby barriers are copied out because RebornSkis refills overlapScratch_, and RunBackHero
  // can call it while walking this list.
  listCollCheck.clear();
  zv::Physics::OverlapSphere(transform()->position(), 15.0f, 1u << art::Layers::kBarrier, overlapScratch_);
  for (zv::Collider* c : overlapScratch_) listCollCheck.push_back(c);
}

void HeroController::BackHero(float timeMore) {
  RemoveForceHero(true);
  speedBack = numSpeedAct * speedMoveBack * timeMore;
  numberLaneNew = numberLaneOld;
  // The sign of the way back: at x 1.2 with the old lane at 0 it is -1. RunBackHero uses it to
  // detect arrival.
  sightCheckBack = transform()->position().x > oldPointBefore.x ? -1 : 1;
  doneBackHero = false;
  if (zv::Rigidbody* rb = body()) {
    rb->isKinematic = false;
    rb->useGravity = false;
    rb->interpolation = true;
  }
  mesStartMove = false;
  mesStartBack = true;
}

void HeroController::RunBackHero() {
  // A bounce-back begun by a crash makes no progress while the status is over.
  if (Modules::statusGame == StatusGame::over) return;
  if (statusHero == StatusHero::fall) CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false);
  if (Modules::statusGame == StatusGame::flyScene) mesStartBack = false;
  if (!mesStartBack) return;
  Vec3 p = transform()->position();
  for (const auto& ref : listCollCheck) {
    zv::Collider* c = ref.get();
    // A listed collider may be gone or disabled by now. The hit test is whether the runner's
    // position lies inside the barrier's bounds.
    if (c && c->isActiveAndEnabled() && c->bounds().Contains(p)) {
      // With a board the return continues after the hit, since mesStartBack stays set; without one
      // the crash stops it.
      if (Modules::useSkis) RebornSkis();
      else {
        ColliderWithBarrier(TypeFalling::backScene);
        mesStartBack = false;
      }
      break;
    }
  }
  if (!mesStartBack) return;
  p = transform()->position();
  Vec3 target(oldPointBefore.x, p.y, 0);
  Vec3 next = Vec3::MoveTowards(p, target, speedBack * zv::Time::deltaTime);
  transform()->SetPosition(next);
  // With target 0 and sign -1, x 0.3 gives 0.3 and the return goes on; x 0 gives 0 and it ends.
  if ((target.x - next.x) * sightCheckBack <= 0) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
  RemoveSpeedSlow();
  handleJumpSkisWall = 0;
  mesStartBack = false;
  doneBackHero = true;
  StatusGame s = Modules::statusGame;
  // The flags above are cleared first, so the bounce-back counts as finished even where position
  // and physics are left alone.
  if (s == StatusGame::flyScene || s == StatusGame::bonusEffect || Flying()) return;
  Vec3 p = transform()->position();
  transform()->SetPosition(Vec3(oldPointBefore.x, p.y, 0));
  SetRigibodyNormal();
  if (Play() && typeAniRun == TypeAniRun::runNormal) {
    if (zv::Random::Range(0, 2) == 0) CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false);
    else CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false);
  }
  AddForceHero(7.0f);
}

void HeroController::HandleBackHero(float timeMore) {
  if (!doneBackHero) return;
  BackHero(timeMore);
  doneMoveLeftRight = true;
  stopMoveLeftRight = true;
}

// ---- 8. Crash ----

void HeroController::PlayDieClip(TypeFalling typeDie) {
  switch (typeDie) {
    case TypeFalling::front: CallAniNew(aniDieFront, TypeAniRun::dieFront, false); break;
    case TypeFalling::back: CallAniNew(aniDieBack, TypeAniRun::dieBack, false); break;
    case TypeFalling::backScene: CallAniNew(aniDieBackScene, TypeAniRun::dieBackScene, false); break;
    case TypeFalling::policeCatch: CallAniNew(aniDieCatch, TypeAniRun::dieCatch, false); break;
  }
}

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
  if (Modules::statusGame == StatusGame::stop) return;
  // On the bonus road a hit leads to SetDownBonusRoad and nothing of the crash below runs.
  if (Modules::useBonus) {
    SetDownBonusRoad(1);
    return;
  }
  mesStartJump = false;
  doneJumpHero = true;
  SetBackObjectFollow();
  // RunBackHero can crash the runner in the middle of a bounce-back, which must not be started
  // anew.
  if (doneBackHero) {
    BackHero(1.0f);
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
  }
  // Pending calls such as UpdateFarEnemy are dropped. This has to precede the Invoke at the end,
  // or the revive offer would be cancelled with them.
  CancelInvoke();
  float delay = 1.0f;
  switch (typeDie) {
    case TypeFalling::front:
    case TypeFalling::back: statusHero = StatusHero::fallA; break;
    case TypeFalling::backScene:
      statusHero = StatusHero::fallB;
      delay = 2.0f;
      if (CameraController* cam = Camera()) cam->timeFollow = 0.01f;
      break;
    case TypeFalling::policeCatch:
      statusHero = StatusHero::fallC;
      delay = 2.0f;
      Modules::distanceEnemy = 0;
      break;
  }
  PlayDieClip(typeDie);
  Modules::DuckMusicUnderCrash();
  if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
  // From here OnCollisionEnter only stores ids, so later contacts cannot trigger a second crash.
  Modules::statusGame = StatusGame::over;
  Invoke("ShowBoxSaveMe", delay);
}

void HeroController::ShowBoxSaveMe() {
  // The status is checked again because it may have changed during the delay of one or two
  // seconds.
  if (Modules::statusGame != StatusGame::over || Modules::startViewOnline) return;
  zv::GameObject* box = Modules::mesSaveMeBox.get();
  if (!box) return;
  box->SetActive(true);
  ui::SetTrigger(box, "TriOpen");
  Boundary::Get().startSaveMe(box);
}

void HeroController::SetBackObjectFollow() {
  if (CameraController* cam = Camera()) {
    cam->ResetTimeFollow();
    cam->SetObjectFollow(Modules::mainCharacter.get());
  }
}

// ---- 9. The hoverboard absorbs the hit ----

void HeroController::RebornSkis() {
  ui::PlayParticles(Modules::parSkisCollider.get());
  Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
  zv::GameObject* hero = Modules::mainCharacter ? Modules::mainCharacter.get() : gameObject();
  // The cleared radius grows with speed: a rangeReborn of 10 at speedGame 1.5 clears 15 units.
  float radius = Modules::rangeReborn * Modules::speedGame;
  zv::Physics::OverlapSphere(hero->transform.position(), radius, zv::Physics::kAllLayers, overlapScratch_);
  for (zv::Collider* c : overlapScratch_) {
    zv::GameObject* g = c->gameObject();
    // Switching off a barrier's parent also deactivates the colliders beneath it, so the remaining
    // hits of the same obstacle are skipped here.
    if (!g || !g->activeInHierarchy()) continue;
    BarrierFacts b;
    if (Boundary::Get().readBarrier(g, b)) {
      if (b.parentBarrier && !b.neverDestroy) {
        Boundary::Get().resetBarrier(b.parentBarrier);
        b.parentBarrier->SetActive(false);
      }
      continue;
    }
    Boundary::Get().clearPickup(g);
  }
  EndSkisByPanel();
  Modules::distanceEnemy = 2;
  statusHero = StatusHero::run;
}

// The board ends through its timer panel, which closes at the next fixed step and
// ends the board 0.3 s later; until then the board still takes front hits. Without
// a panel (no run screen) nothing would end it, so it goes at once.
void HeroController::EndSkisByPanel() {
  PanelShowUseItemTimer::RemovePanels(TypeItems::hoverboard);
  if (!PanelShowUseItem::Shown(TypeItems::hoverboard) && Modules::useSkis) RemoveSkisItem(true);
}

// ---- 10. Other operations ----

void HeroController::ShowPanelCrack() {
  if (CameraShake* shake = CameraShake::Instance.get()) shake->StartCoroutine(shake->Shake(0.2f, 0.5f, 0.4f));
}
