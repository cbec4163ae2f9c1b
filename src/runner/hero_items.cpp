// The power-up operations that the runner's movement and collisions call: calling
// the hoverboard, ending the hoverboard and the flying power-ups, the fall clips
// after a flight, the balloon flight and the end of the bonus road. Taking pickups
// (RunFunctionItem and the power-up starts) comes with the pickups themselves.
#include "platform/object/engine.h"
#include "platform/time/time.h"
#include "runner/camera_controller.h"
#include "runner/hero_controller.h"
#include "state/boundary.h"
#include "widgets/ui_access.h"
#include "runner/play_sparks_skis.h"
#include "widgets/hud_panels.h"
#include "widgets/ui_access.h"

using zv::Vec3;

// ---- Calling the hoverboard ----

void HeroController::UseSkis() {
  if (!Play() || Modules::useBonus || !CheckAniAllowSkis() || Modules::totalSkis < 1) return;
  if (Modules::gameGuide == "YES") return;
  Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
  const zv::Sprite* icon = Modules::listIconItem.empty() ? nullptr : Modules::listIconItem[0];
  hud::SetPanelShowItem(TypeItems::hoverboard, icon);
  Modules::useSkis = true;
  Modules::totalSkis -= 1;
  Modules::SaveSkis();
  skisNow = Modules::SetModelUseItem(transform(), codeBody, mySkis.get(), "Skis", true);
  TypeAniRun before = typeAniRun;
  if (typeAniRun == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
  else if (typeAniRun == TypeAniRun::runMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
  if (aniCallSkis) {
    CallAniNew(aniCallSkis, TypeAniRun::callSkis, false);
  } else {
    RemoveSpeedSlow();
    if (typeAniRun != before)
      CallAniNew(typeAniRun == TypeAniRun::runSkis ? aniRunSkis : aniRunSkisMagnet, typeAniRun, false);
  }
  ResetDown(false, false);
}

// ---- Ending power-ups ----

void HeroController::RemoveSkisItem(bool setAni) {
  // With setAni false typeAniRun keeps its board mode, so the caller has to choose the next mode
  // itself.
  Modules::useSkis = false;
  Modules::RemoveModelUseItem(transform(), "Skis");
  skisNow.reset();
  skisHide.reset();  // the board is put away for its next use: nothing may show it now
  if (setAni) SetAniRemoveSkis();
}

void HeroController::RemoveJumperItem(bool setAni) {
  // With the flag cleared Flying() no longer holds back contacts on this account, so the coming
  // landing is handled again.
  Modules::useJumper = false;
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveRocketItem(bool setAni) {
  Modules::useRocket = false;
  Modules::RemoveModelUseItem(transform(), "Rocket");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
  Modules::useCable = false;
  Modules::RemoveModelUseItem(transform(), "Cable");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::SetAniRemoveSkis() {
  // The magnet outlives the board: runSkisMagnet becomes runMagnet. Modes without a board, such as
  // a flight, are left alone.
  if (typeAniRun == TypeAniRun::runSkisMagnet) {
    typeAniRun = TypeAniRun::runMagnet;
    PlayRunClip(typeAniRun);
  } else if (typeAniRun == TypeAniRun::runSkis) {
    typeAniRun = TypeAniRun::runNormal;
    PlayRunClip(typeAniRun);
  }
  ResetDown(false, false);
}

void HeroController::SetAniRemoveJumperRocketCable() {
  // The fall clip depends on the flight mode still held in typeAniRun, so this must run before
  // SetAniAfterFall overwrites it. If a character lacks the clip, the mode still changes.
  if ((typeAniRun == TypeAniRun::runRocket || typeAniRun == TypeAniRun::runRocketMagnet) && aniFallRocket)
    CallAniNew(aniFallRocket, TypeAniRun::fallRocket, false);
  else if (typeAniRun == TypeAniRun::runJumper && aniFallJumper)
    CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false);
  else if ((typeAniRun == TypeAniRun::runCable || typeAniRun == TypeAniRun::runCableMagnet) && aniFallCable)
    CallAniNew(aniFallCable, TypeAniRun::fallCable, false);
  SetAniAfterFall();
}

void HeroController::SetAniAfterFall() {
  // The mode follows from the flags, not from the mode before take-off. A runner who started with
  // board and magnet and lost the magnet in the air comes down as runSkis.
  if (Modules::useSkis && Modules::useMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
  else if (Modules::useSkis) typeAniRun = TypeAniRun::runSkis;
  else if (Modules::useMagnet) typeAniRun = TypeAniRun::runMagnet;
  else typeAniRun = TypeAniRun::runNormal;
}

void HeroController::RemoveEffectItemFly() {
  Modules::speedAddMoreUse = 1.0f;
  ui::StopParticles(Modules::parSpeedFly.get());
  if (myCollider) myCollider->transform.localScale.x = originScaleX;
}

// ---- Balloon flight ----

void HeroController::FlyBalloon() {
  checkFalling = false;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  speedFlying = numSpeedAct * speedBalloonFly;
  if (zv::Rigidbody* rb = body()) {
    rb->isKinematic = true;
    rb->useGravity = false;
    rb->interpolation = false;
  }
  mesFlyBalloon = true;
  runTimeFlying = 0;
}

void HeroController::RunFlyBalloon() {
  if (!mesFlyBalloon) return;
  float dt = zv::Time::deltaTime;
  Vec3 p = transform()->position();
  Vec3 next = Vec3::MoveTowards(p, Vec3(p.x, balloonHeight, 0), speedFlying * dt);
  transform()->SetPosition(next);
  if (next.y < balloonHeight) {
    if (CameraController* cam = Camera()) cam->LowerPitch(70.0f * dt);
    return;
  }
  if (!isFlying) {
    Boundary::Get().setNewScene(-1);
    isFlying = true;
  }
  runTimeFlying += dt;
  if (runTimeFlying >= timeFlying) SetFallBalloon();
}

void HeroController::SetFallBalloon() {
  RemoveSpeedSlow();
  isFlying = false;
  // The landing case in OnCollisionEnter ignores contacts unless checkFalling is set, so the
  // balloon could not touch down without it.
  checkFalling = true;
  mesFlyBalloon = false;
  SetRigibodyNormal();
  if (CameraController* cam = Camera()) cam->ResetDeltaPoint();
}

void HeroController::DestroyBalloon() {
  if (myHotAirBalloon) zv::Destroy(myHotAirBalloon.get());
}

// ---- End of the bonus road ----

// The road itself (its chests and the return to the normal track) comes with the
// bonus road; this is the runner's side of ending it.
void HeroController::SetDownBonusRoad(int typeAni) {
  if (Modules::statusGame == StatusGame::bonusEffect) return;
  overBonusRoad = true;
  Modules::statusGame = StatusGame::bonusEffect;
  if (typeAni == 1) CallAniNew(aniDieBack, TypeAniRun::dieBack, false);
  else if (typeAni == 0) SetAniFalling();
  else if (typeAni == 2) CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0.0f, 1.0f);
  if (zv::GameObject* panel = Modules::panelBGEffectBonus.get()) {
    panel->SetActive(true);
    ui::SetTrigger(panel, "TriOpen");
  }
  // The first look at the covering panel comes 0.1 s after it was opened.
  if (HasMethod("CheckEffectBonusDone")) Invoke("CheckEffectBonusDone", 0.1f);
  else CheckEffectBonusDone();
}

// ---- Board sparks ----

void PlaySparksSkis::PlayParticle(bool leftSide) {
  zv::GameObject* g = leftSide ? parLeft.get() : parRight.get();
  ui::StopParticles(g);
  ui::PlayParticles(g);
}
