// The runner's own motion: per-frame update, lane changes and the one-slot input
// queue, jumps and their variants, rolls, falls, ground tests, the animation state
// machine, the first-run tutorial, the ceiling test, restart and menu copies.
#include <cmath>

#include "art/layers.h"
#include "localisation/all_languages.h"
#include "platform/core/random.h"
#include "platform/object/engine.h"
#include "platform/time/time.h"
#include "runner/camera_controller.h"
#include "runner/hero_controller.h"
#include "state/boundary.h"
#include "track/bonus_road_down.h"
#include "state/panel_show_use_item.h"
#include "widgets/ui_access.h"

using zv::Vec3;

namespace {
// An empty list gives null, which CallAniNew takes as "play nothing", so a mode with no clips for
// a move keeps the clip it has.
const HeroClip* Pick(const HeroClipList& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(zv::Random::Range(0, static_cast<int>(list.size())))];
}
// Both ends are included, and the test uses the enum's numeric order. Inserting or moving a value
// in TypeAniRun shifts what the bounds passed in below stand for.
bool InRange(TypeAniRun t, int lo, int hi) { return static_cast<int>(t) >= lo && static_cast<int>(t) <= hi; }
}  // namespace

// Invoke and InvokeRepeating find methods by these strings, as AdvanceGuide does with
// "RemoveGuide" and ReStart with "CheckCeintBlock". A renamed method has to keep its string in
// step with those calls.
HeroController::HeroController() {
  Method("RemoveGuide", &HeroController::RemoveGuide);
  Method("CheckCeintBlock", &HeroController::CheckCeintBlock);
  Method("UpdateFarEnemy", &HeroController::UpdateFarEnemy);
  Method("ShowBoxSaveMe", &HeroController::ShowBoxSaveMe);
  Method("SetBackObjectFollow", &HeroController::SetBackObjectFollow);
  Method("DestroyBalloon", &HeroController::DestroyBalloon);
  Method("ShowPanelCrack", &HeroController::ShowPanelCrack);
  Method("UseSkis", &HeroController::UseSkis);
  EnsureItemMethods();  // all now: registering them at the first pickup would allocate mid-run
}

// Looked up on each call and may be null, since SetupShowMenu destroys the rigidbody of a menu
// copy. That is why callers test the result before using it.
zv::Rigidbody* HeroController::body() const { return GetComponent<zv::Rigidbody>(); }

CameraController* HeroController::Camera() const {
  return myCamera ? myCamera->GetComponent<CameraController>() : nullptr;
}

// Finds the nearest non-trigger hit by casting again from just beyond each trigger. The hero's own
// layer is masked out, or the ray could stop on the hero's collider. Eight triggers in a row use
// up the loop and give false, the same answer as hitting nothing.
bool HeroController::RaySolid(Vec3 origin, Vec3 direction, zv::RaycastHit& hit) {
  const uint32_t mask = zv::Physics::kAllLayers & ~(1u << art::Layers::kHero);
  Vec3 from = origin;
  // Step past trigger volumes (pickups are not ground or roofs); bounded.
  for (int i = 0; i < 8; ++i) {
    if (!zv::Physics::Raycast(from, direction, hit, zv::Physics::kInfinity, mask)) return false;
    if (!hit.collider || !hit.collider->isTrigger) {
      // The last cast may have started beyond a trigger, so its own distance would be short. It is
      // measured again from the caller's origin.
      hit.distance = Vec3::Distance(origin, hit.point);
      return true;
    }
    // The small nudge keeps the next cast from starting exactly on the surface it has just hit.
    from = hit.point + direction * 0.01f;
  }
  return false;
}

namespace {
// Depth-first search that returns the first active object with the tag; a tagged but inactive
// object is passed over and its children are still searched.
zv::GameObject* FindTagged(zv::Transform& t, const char* tag) {
  if (t.gameObject()->CompareTag(tag) && t.gameObject()->activeInHierarchy()) return t.gameObject();
  for (zv::Transform* c : t.children())
    if (zv::GameObject* g = FindTagged(*c, tag)) return g;
  return nullptr;
}
}  // namespace

// Stops at the first active MainCamera under the scene roots. If none is found myCamera is left as
// it was, and Camera() then gives null whenever it is unset.
void HeroController::Awake() {
  // The barriers near a sideways bump; never grown mid-run.
  listCollCheck.reserve(128);
  overlapScratch_.reserve(256);
  std::vector<zv::GameObject*> roots;
  zv::Engine::Get().activeScene().GetRootObjects(roots);
  for (zv::GameObject* r : roots)
    if (zv::GameObject* g = FindTagged(r->transform, "MainCamera")) {
      myCamera = g;
      break;
    }
  if (zv::GameObject* g = zv::GameObject::Find("CountTimeResume")) CountDown = g;
}

// Keeps the standing size and height of the collider. MoveDown halves them for a roll and
// ResetDown puts these values back, so they must be read before the first roll.
void HeroController::Start() {
  if (myCollider) {
    originScaleY = myCollider->transform.localScale.y;
    originScaleX = myCollider->transform.localScale.x;
    originPointY = myCollider->transform.localPosition.y;
  }
}

// ---- 1. Per-frame update ----

void HeroController::Update() {
  // Menu copies have no rigidbody and take no part in the run, so they skip the whole update, as
  // does a stopped game.
  if (onlyShowMenu > 0 || Modules::statusGame == StatusGame::stop) return;
  // Finished clips are dealt with before any motion, so a queued move started by ReturnRunBasic
  // already moves the hero in this same frame.
  ReturnRunBasic();
  RunMoveHero();
  RunJumpHero();
  RunBackHero();
  RunFlyBalloon();
  // JumpHero puts the body to sleep through RemoveForceHero(true). Waking it here lets gravity and
  // contacts act on it again.
  if (zv::Rigidbody* rb = body(); rb && rb->IsSleeping()) rb->WakeUp();
  if (Play()) {
    Vec3 p = transform()->position();
    // On the bonus road, dropping below -5 leads off that road instead of ending the run. The
    // return keeps the game-over test from also firing in this frame.
    if (Modules::useBonus && p.y < -5.0f) {
      SetDownBonusRoad(0);
      return;
    }
    if (p.y < -50.0f || p.x > 10.0f || p.x < -10.0f) {
      Modules::startViewOnline = false;
      Modules::statusGame = StatusGame::over;
      Boundary::Get().handleGameOver();
    }
  }
}

// ---- 2. Lane change ----

void HeroController::MoveLeft(bool checkMoreMove) {
  if (!Play()) return;
  // A lane change or knock-back still under way blocks a new one. The swipe is kept in
  // addMoreMove, which has one slot, so a later swipe overwrites an earlier one: 1 left, 2 right,
  // 3 up, 4 down.
  if (!doneBackHero || !doneMoveLeftRight) {
    if (checkMoreMove) addMoreMove = 1;
    return;
  }
  // On the leftmost lane, -1, the tutorial, the bonus road and the flying items refuse the move
  // outright. In a plain run it goes ahead towards lane -2, beyond the outer lane.
  if (numberLaneOld < 0 &&
      (Modules::gameGuide == "YES" || Modules::useBonus || Modules::useJumper || Modules::useRocket || Modules::useCable))
    return;
  AdvanceGuide(0);
  Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
  MoveHero(true);
  PlaySideStep(true);
}

// Mirror of MoveLeft: it queues 2 and its outer lane is 1.
void HeroController::MoveRight(bool checkMoreMove) {
  if (!Play()) return;
  if (!doneBackHero || !doneMoveLeftRight) {
    if (checkMoreMove) addMoreMove = 2;
    return;
  }
  if (numberLaneOld >= 1 &&
      (Modules::gameGuide == "YES" || Modules::useBonus || Modules::useJumper || Modules::useRocket || Modules::useCable))
    return;
  AdvanceGuide(1);
  Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
  MoveHero(false);
  PlaySideStep(false);
}

// The clip is skipped while jumping or falling, so the jump or fall clip plays on. Flying modes
// are let through because doneJumpHero stays false during their climb.
void HeroController::PlaySideStep(bool left) {
  if (!(doneJumpHero || Flying()) || checkFalling) return;
  const HeroClip* clip = nullptr;
  int offset = 0;  // position of the mode in the side-step family
  switch (typeAniRun) {
    case TypeAniRun::runNormal: clip = left ? aniLeftNormal : aniRightNormal; offset = 0; break;
    case TypeAniRun::runMagnet: clip = left ? aniLeftMagnet : aniRightMagnet; offset = 1; break;
    case TypeAniRun::runSkis: clip = left ? aniLeftSkis : aniRightSkis; offset = 2; break;
    case TypeAniRun::runSkisMagnet: clip = left ? aniLeftSkisMagnet : aniRightSkisMagnet; offset = 3; break;
    case TypeAniRun::runRocket: clip = left ? aniLeftRocket : aniRightRocket; offset = 4; break;
    case TypeAniRun::runRocketMagnet: clip = left ? aniLeftRocketMagnet : aniRightRocketMagnet; offset = 5; break;
    case TypeAniRun::runCable: clip = Pick(left ? aniLeftCable : aniRightCable); offset = 6; break;
    case TypeAniRun::runCableMagnet: clip = Pick(left ? aniLeftCableMagnet : aniRightCableMagnet); offset = 7; break;
    default: return;  // runJumper, runBonus: no side-step clip
  }
  // The left and right families must list their modes in the order of the offsets above. For
  // example, runSkis has offset 2, so a left step is recorded as moveNormalLeft + 2.
  int base = left ? static_cast<int>(TypeAniRun::moveNormalLeft) : static_cast<int>(TypeAniRun::moveNormalRight);
  CallAniNew(clip, static_cast<TypeAniRun>(base + offset), false, 0.75f, 0.0f, -1.0f);
}

void HeroController::MoveHero(bool moveLeft) {
  // A value of 1 blocks moves to the left and 2 blocks moves to the right. The target lane is
  // first set back to the lane the hero came from, so a refused move leaves no stale target.
  if (handleJumpSkisWall != 0) {
    numberLaneNew = numberLaneOld;
    if (moveLeft && handleJumpSkisWall == 1) return;
    if (!moveLeft && handleJumpSkisWall == 2) return;
  }
  // A side step ends a roll, so the collider gets its full height back before the hero moves. The
  // two false arguments ask for no downward push and no fall clip.
  ResetDown(false, false);
  speedMove = numSpeedAct * speedMoveLeftRight;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  Vec3 p = transform()->position();
  oldPointBefore = Vec3(numberLaneOld * moveLeftRight, p.y, 0);
  doneMoveLeftRight = false;
  numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
  // Sign of travel along x, which RunMoveHero uses to tell when the target has been reached.
  sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
  stopMoveLeftRight = false;
  mesStartMove = true;
  addMoreMove = 0;
}

void HeroController::RunMoveHero() {
  // Both scenes place the hero themselves, so a lane change under way is dropped rather than
  // finished.
  if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect)
    mesStartMove = false;
  if (stopMoveLeftRight || !mesStartMove) return;
  Vec3 p = transform()->position();
  Vec3 target(numberLaneNew * moveLeftRight, p.y, 0);
  Vec3 next = Vec3::MoveTowards(p, target, speedMove * zv::Time::deltaTime);
  transform()->SetPosition(next);
  // The product is the distance left in the direction of travel. Going left to x = -3, at -2.5 it
  // is (-3 + 2.5) * -1 = 0.5 and the move goes on; at -3 it is 0 and the move ends.
  if ((target.x - next.x) * sightCheckMove <= 0) SetDoneMoveLeftRight();
}

// The flags and numberLaneOld are settled before AutoControlLast at the end. If doneMoveLeftRight
// were still false, a queued swipe would only queue itself again; if the lane were stale, the edge
// test would use the wrong lane.
void HeroController::SetDoneMoveLeftRight() {
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  mesStartMove = false;
  doneMoveLeftRight = true;
  Vec3 p = transform()->position();
  Vec3 snapped(numberLaneNew * moveLeftRight, p.y, 0);
  transform()->SetPosition(snapped);
  numberLaneOld = numberLaneNew;
  oldPointBefore = snapped;
  // The hero may have stepped sideways off something high, so it is pushed down and, with no
  // ground close below, given the fall clip.
  SetFallingAfterAction(true, true);
  AutoControlLast();
}

// ---- 3. Input queue ----

void HeroController::AutoControlLast() {
  if (!Play()) return;
  // The slot is not cleared here: MoveHero, JumpHero and MoveDown clear it once the move really
  // starts. Passing true lets a move that is still blocked stay queued. Unlike a direct swipe, a
  // queued side move is dropped at the outer lane.
  switch (addMoreMove) {
    case 1: if (numberLaneOld != -1) MoveLeft(true); break;
    case 2: if (numberLaneOld != 1) MoveRight(true); break;
    case 3: MoveUp(true); break;
    case 4: MoveDown(true); break;
    default: break;
  }
}

// ---- 4. Jump ----

void HeroController::MoveUp(bool checkMoreMove) {
  if (!Play()) return;
  // doneJumpHero stays false until landing or a roll, so there is no second jump in the air; the
  // swipe waits in the queue instead.
  if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
    if (checkMoreMove) addMoreMove = 3;
    return;
  }
  AdvanceGuide(2);
  Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
  JumpHero();
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      if (Modules::usePower) CallAniNew(aniJumpPower, TypeAniRun::jumpPower, true, 2.0f);
      else CallAniNew(aniJumpNormal, TypeAniRun::jumpNormal, false, 1.75f);
      break;
    case TypeAniRun::runMagnet:
      if (Modules::usePower) CallAniNew(aniJumpMagnetPower, TypeAniRun::jumpMagnetPower, true, 2.0f);
      else CallAniNew(aniJumpMagnet, TypeAniRun::jumpMagnet, false, 1.75f);
      break;
    case TypeAniRun::runSkis:
      if (Modules::usePower) CallAniNew(aniJumpSkisPower, TypeAniRun::jumpSkisPower, false, 1.75f);
      else CallAniNew(aniJumpSkis, TypeAniRun::jumpSkis, false, 1.75f);
      break;
    case TypeAniRun::runSkisMagnet:
      if (Modules::usePower) CallAniNew(aniJumpSkisMagnetPower, TypeAniRun::jumpSkisMagnetPower, false, 1.75f);
      else CallAniNew(aniJumpSkisMagnet, TypeAniRun::jumpSkisMagnet, false, 1.75f);
      break;
    default: break;
  }
  statusHero = StatusHero::jump;
}

// Sets the speed and peak of the climb that RunJumpHero then carries out frame by frame. The plain
// jump is filled in first and each mode overrides it. Normal and power peaks are added to the
// current height, while the bonus, jumper, rocket and cable peaks are fixed world heights.
void HeroController::JumpHero() {
  RemoveForceHero(true);
  // ResetDown may turn gravity back on, so it has to come before the lines further down that
  // switch it off for the climb.
  ResetDown(false, false);
  checkFalling = false;
  Vec3 p = transform()->position();
  // During a lane change or knock-back the stored point is left alone, because numberLaneOld does
  // not describe where the hero is at that moment.
  if (doneMoveLeftRight && doneJumpHero && doneBackHero) oldPointBefore = Vec3(numberLaneOld * moveLeftRight, p.y, 0);
  zv::Rigidbody* rb = body();
  if (rb) rb->isKinematic = false;
  speedJump = numSpeedAct * speedJumpNormal;
  countTimeFallNormal = 0;
  timeLerpJump = 1.0f;
  maxHeightJump = p.y + jumpNormalHeight;
  bool scaledFollow = false;
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
    speedJump = numSpeedAct * speedJumpBonus;
    maxHeightJump = jumpBonusHeight;
    if (rb) rb->isKinematic = true;
    timeLerpJump = 0.02f;
    // SetFallJumpHero holds the hero at the peak until this flag becomes true, so an old true
    // value would end the bonus climb at once.
    Modules::startBonusRoad = false;
    if (Modules::panelBGEffectBonus) {
      Modules::panelBGEffectBonus->SetActive(true);
      ui::SetTrigger(Modules::panelBGEffectBonus.get(), "TriOpen");
    }
  } else if (Modules::useJumper) {
    speedJump = numSpeedAct * speedJumpJumper;
    maxHeightJump = jumpJumperHeight;
    if (rb) rb->isKinematic = true;
    timeLerpJump = 0.03f;
    countTimeFallJumper = 0;
    Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
    scaledFollow = true;
  } else if (Modules::useRocket) {
    speedJump = numSpeedAct * speedJumpRocket;
    maxHeightJump = jumpRocketHeight;
    if (rb) rb->isKinematic = true;
    timeLerpJump = 0.02f;
    Modules::PlayAudioClipFree(Modules::audioRocket, false);
    scaledFollow = true;
  } else if (Modules::useCable) {
    speedJump = numSpeedAct * speedJumpCable;
    maxHeightJump = jumpCableHeight;
    if (rb) rb->isKinematic = true;
    timeLerpJump = 0.02f;
    Modules::PlayAudioClipFree(Modules::audioCable, false);
    scaledFollow = true;
  } else if (Modules::usePower) {
    // Reset even when the roof turns out too low. The jump then keeps the plain height and speed
    // set above, but still hangs at the top for timeFallPower.
    countTimeFallPower = 0;
    // The high jump needs head room: nothing above, or a roof above the jump + 3.6.
    zv::RaycastHit hit;
    Vec3 origin = pointCheckRay ? pointCheckRay->transform.position() : p;
    if (!RaySolid(origin, Vec3::Up(), hit) || hit.point.y > p.y + jumpPowerHeight + 3.6f) {
      speedJump = numSpeedAct * speedJumpPower;
      maxHeightJump = p.y + jumpPowerHeight;
      if (rb) rb->isKinematic = false;
      timeLerpJump = 1.0f;
    }
  }
  doneJumpHero = false;
  if (rb) {
    // RunJumpHero sets the position directly during the climb, so gravity and interpolation would
    // pull against it. SetRigibodyNormal turns both back on for the fall.
    rb->useGravity = false;
    rb->interpolation = false;
  }
  timeBeginJump = 1.0f;
  addMoreMove = 0;
  mesStartJump = true;
  if (CameraController* cam = Camera()) cam->timeFollow = scaledFollow ? timeLerpJump * p.y : timeLerpJump;
}

void HeroController::RunJumpHero() {
  if (Modules::statusGame == StatusGame::flyScene) mesStartJump = false;
  if (!mesStartJump) return;
  // The divisor grows by 0.01 per frame, not per second, and stops at 1.5. After about 50 frames
  // the climb runs at two thirds of its starting speed.
  timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
  Vec3 p = transform()->position();
  Vec3 next = Vec3::MoveTowards(p, Vec3(p.x, maxHeightJump, 0), (speedJump / timeBeginJump) * zv::Time::deltaTime);
  transform()->SetPosition(next);
  // mesStartJump stays set at the peak, so SetFallJumpHero is called again in each following
  // frame. The hold timers there depend on this.
  if (maxHeightJump - next.y <= 0) {
    SetFallJumpHero();
    return;
  }
  bool climbing = (Modules::useJumper && next.y < jumpJumperHeight) || (Modules::useRocket && next.y < jumpRocketHeight) ||
                  (Modules::useCable && next.y < jumpCableHeight);
  if (climbing) {
    if (CameraController* cam = Camera()) {
      cam->timeFollow = timeLerpJump * next.y;
      cam->LowerPitch(70.0f * zv::Time::deltaTime);
    }
  }
}

// Runs once per frame at the peak and returns early for as long as the hero should hang there.
// Only when it passes all the waits does it hand the hero back to physics.
void HeroController::SetFallJumpHero() {
  // A jump that was leaning on a side wall ends by going back to its lane instead of falling. The
  // flag is cleared first, so this branch runs once.
  if (handleJumpSkisWall != 0) {
    handleJumpSkisWall = 0;
    GetCollWhenBack();
    if (doneBackHero) {
      BackHero(0.5f);
      doneMoveLeftRight = true;
      stopMoveLeftRight = true;
    }
    return;
  }
  RemoveSpeedSlow();
  // While the panel still shows one of these items the hero stays at the flying height, and the
  // item is removed only after that.
  if (PanelShowUseItem::Shown(TypeItems::jetpack) || PanelShowUseItem::Shown(TypeItems::hoverbike)) return;
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
    Vec3 p = transform()->position();
    // The bonus road is ready, so normal play resumes. Moves begun before the climb are cancelled
    // and the children hidden under the cover are shown again before the fall.
    if (Modules::startBonusRoad) {
      Modules::statusGame = StatusGame::play;
      Modules::startBonusRoad = false;
      hideMeshBonus = false;
      mesStartMove = false;
      doneMoveLeftRight = true;
      mesStartBack = false;
      doneBackHero = true;
      for (zv::Transform* c : transform()->children()) c->gameObject()->SetActive(true);
      SetAniFalling();
      if (CameraController* cam = Camera()) cam->ResetTimeFollow();
      // carries on with the hold and the fall onto the road below
    } else {
      // hideMeshBonus makes this swap happen once, and only when the cover hides the screen. The
      // hero is moved to the middle lane and the scene changed unseen.
      if (!hideMeshBonus && BonusCoverShown()) {
        hideMeshBonus = true;
        for (zv::Transform* c : transform()->children()) c->gameObject()->SetActive(false);
        numberLaneOld = numberLaneNew = 0;
        transform()->SetPosition(Vec3(0, p.y, 0));
        oldPointBefore = Vec3(0, p.y, 0);
        Boundary::Get().setBonusScene();
        if (CameraController* cam = Camera())
          cam->SetPointAngle(Vec3(0, 19.5f, -5.5f), Vec3(25, 0, 0), Modules::timeShowChest, 1.0f);
        Modules::PlayAudioClipLoop(Modules::audioRoadBonus, Modules::MusicTransform(myCamera ? &myCamera->transform : nullptr));
        ui::SetTrigger(Modules::panelBGEffectBonus.get(), "TriClose");
      }
      Vec3 q = transform()->position();
      // Pins the hero to the bonus height in each frame until startBonusRoad is set.
      transform()->SetPosition(Vec3(q.x, jumpBonusHeight, 0));
      return;
    }
  }
  float dt = zv::Time::deltaTime;
  // The jumper or power hold runs out first and the normal one after it. With timeFallPower at 0.5
  // and timeFallNormal at 0.1, a power jump hangs for about 0.6 seconds.
  if (Modules::useJumper) {
    if (countTimeFallJumper < timeFallJumper) {
      countTimeFallJumper += dt;
      return;
    }
  } else if (Modules::usePower) {
    if (countTimeFallPower < timeFallPower) {
      countTimeFallPower += dt;
      return;
    }
  }
  if (countTimeFallNormal < timeFallNormal) {
    countTimeFallNormal += dt;
    return;
  }
  // Only the climb ends here. doneJumpHero stays false until HandleOnTerrain, so the fall still
  // counts as part of the jump.
  mesStartJump = false;
  checkFalling = true;
  // Has to come before the push, because a kinematic body does not react to forces.
  SetRigibodyNormal();
  Vec3 p = transform()->position();
  oldPointBefore = Vec3(numberLaneOld * moveLeftRight, p.y, 0);
  AddForceHero(7.0f);
  bool ended = false;
  if (Modules::useJumper) { RemoveJumperItem(true); ended = true; }
  else if (Modules::useRocket) { RemoveRocketItem(true); ended = true; }
  else if (Modules::useCable) { RemoveCableItem(true); ended = true; }
  if (ended)
    if (CameraController* cam = Camera()) cam->ResetTimeFollow();
}

// ---- 6. Roll ----

void HeroController::MoveDown(bool checkMoreMove) {
  if (!Play()) return;
  // There is no test of doneJumpHero, so a swipe down may cut a jump short. A second swipe during
  // a roll is queued.
  if (!doneBackHero || isDown || !CheckAniAllowDown()) {
    if (checkMoreMove) addMoreMove = 4;
    return;
  }
  AdvanceGuide(3);
  Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
  SetRigibodyNormal();
  // Much stronger than the push of 7 used elsewhere, so a roll started in the air brings the hero
  // down quickly.
  AddForceHero(20.0f);
  switch (typeAniRun) {
    case TypeAniRun::runNormal: CallAniNew(aniDownNormal, TypeAniRun::downNormal, false, 1.0f); break;
    case TypeAniRun::runMagnet: CallAniNew(aniDownMagnet, TypeAniRun::downMagnet, false, 1.0f); break;
    case TypeAniRun::runSkis: CallAniNew(aniDownSkis, TypeAniRun::downSkis, false, 1.0f); break;
    case TypeAniRun::runSkisMagnet: CallAniNew(aniDownSkisMagnet, TypeAniRun::downSkisMagnet, false, 1.0f); break;
    default: break;
  }
  // Scale and height are halved together so the lower edge stays put. A unit-high shape with scale
  // 2 centred at 1 spans 0 to 2; during the roll, with scale 1 centred at 0.5, it spans 0 to 1.
  if (myCollider) {
    zv::Transform& t = myCollider->transform;
    t.localScale.y = originScaleY * 0.5f;
    t.localPosition.y = originPointY * 0.5f;
  }
  isDown = true;
  // Drops a climb in progress; otherwise RunJumpHero would go on lifting the hero against the
  // push.
  mesStartJump = false;
  doneJumpHero = true;
  addMoreMove = 0;
  if (handleJumpSkisWall != 0) {
    GetCollWhenBack();
    if (doneBackHero) {
      BackHero(1.0f);
      doneMoveLeftRight = true;
      stopMoveLeftRight = true;
    }
  }
}

// Does nothing unless a roll is active. True means that a fall clip was started, which tells
// SetReturnRunBasic not to replace it with the run clip.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
  if (!isDown) return false;
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  // Cleared before SetFallingAfterAction, which would otherwise see a roll still active and never
  // start a fall.
  isDown = false;
  if (myCollider) {
    zv::Transform& t = myCollider->transform;
    t.localScale.y = originScaleY;
    t.localPosition.y = originPointY;
  }
  return SetFallingAfterAction(addFore, checkDown);
}

// Returns true only when the fall clip was called for. With checkDown false it may still restore
// physics and push down, yet it reports false.
bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
  if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect) return false;
  // During a flight or a jump the height is controlled by the jump code, and turning gravity on
  // here would break the climb.
  if (Flying() || !doneJumpHero) return false;
  SetRigibodyNormal();
  if (addFore) AddForceHero(7.0f);
  if (!checkDown) return false;
  if (CheckNearGround(5.5f) || isDown) return false;
  checkFalling = true;
  SetAniFalling();
  return true;
}

// ---- 7. Forces and ground ----

void HeroController::AddForceHero(float value) {
  // The old velocity is cleared first, so repeated pushes replace each other instead of adding up.
  RemoveForceHero(false);
  if (zv::Rigidbody* rb = body()) {
    // VelocityChange ignores mass. A value of 7 with speedGame 1.5 and numSpeedAct 1 gives a
    // downward speed of 10.5, so falls keep pace with a faster game.
    rb->AddForce(Vec3(0, -value * Modules::speedGame * numSpeedAct, 0), zv::ForceMode::VelocityChange);
    rb->WakeUp();
  }
}

void HeroController::RemoveForceHero(bool sleep) {
  if (zv::Rigidbody* rb = body()) {
    rb->SetVelocity(Vec3());
    rb->SetAngularVelocity(Vec3());
    if (sleep) rb->Sleep();
  }
}

// Undoes what JumpHero set for a climb, whichever mode it was.
void HeroController::SetRigibodyNormal() {
  if (zv::Rigidbody* rb = body()) {
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->interpolation = true;
  }
}

// Ends a slowdown but leaves a boost alone: 0.5 becomes 1, while 1.3 stays.
void HeroController::RemoveSpeedSlow() {
  if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

bool HeroController::CheckNearGround(float heightCheck) {
  Vec3 origin = pointCheckRay ? pointCheckRay->transform.position() : transform()->position();
  zv::RaycastHit hit;
  // No ground at all counts as near, so over a gap this test does not start the fall clip.
  if (!RaySolid(origin, -Vec3::Up(), hit)) return true;
  // On a bonus road tile the distance is ignored, and the tile's trap status alone decides.
  if (const BonusRoadDown* tile = hit.gameObject() ? hit.gameObject()->GetComponent<BonusRoadDown>() : nullptr)
    return !tile->GetStatusTrap();
  return std::fabs(hit.point.y - origin.y) <= heightCheck;
}

// Measures below the middle lane, x = 0, whatever lane the hero is in. Surfaces that do not count
// as ground are stepped through, six at most. A result of 0 may mean ground at height 0 or none
// found.
float HeroController::GetGroundNear() {
  float y = pointCheckRay ? pointCheckRay->transform.position().y : transform()->position().y;
  Vec3 origin(0, y, 0);
  for (int i = 0; i < 6; ++i) {
    zv::RaycastHit hit;
    if (!RaySolid(origin, -Vec3::Up(), hit)) return 0;
    zv::GameObject* g = hit.gameObject();
    BarrierFacts b;
    bool hasBarrier = Boundary::Get().readBarrier(g, b);
    // Bare terrain counts as ground, and so does a barrier that is never destroyed. Other barriers
    // are passed by starting again 0.1 below their surface.
    if ((g->layer == art::Layers::kTerrain && !hasBarrier) || (hasBarrier && b.neverDestroy)) return hit.point.y;
    origin = Vec3(0, hit.point.y - 0.1f, 0);
  }
  return 0;
}

// Closes a jump or fall on landing and makes a new jump possible. No run clip starts here;
// ReturnRunBasic does that when the current clip has ended.
void HeroController::HandleOnTerrain() {
  Vec3 p = transform()->position();
  oldPointBefore = Vec3(numberLaneOld * moveLeftRight, p.y, 0);
  mesStartJump = false;
  doneJumpHero = true;
  checkFalling = false;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  statusHero = StatusHero::run;
}

// ---- 8. Animation state machine ----

void HeroController::CallAniNew(const HeroClip* aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
  zv::Animation* anim = aniHero.get();
  // Returns before mesAniRunNow is changed, so the recorded state keeps matching the clip that is
  // really playing.
  if (!anim || !aniClip) return;
  mesAniRunNow = typeAni;
  float speed = numSpeedAni * speedMore + speedAdd;
  // A maxSpeed of -1 means no limit. With numSpeedAni 1, speedMore 1, speedAdd 0.6 and a limit of
  // 1.4, the speed of 1.6 is cut to 1.4.
  if (maxSpeed != -1.0f && speed > maxSpeed) speed = maxSpeed;
  PlayHeroClip(*anim, *aniClip, loopAni, speed);
}

void HeroController::CallAniNew(const HeroClipList& clips, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
  CallAniNew(Pick(clips), typeAni, loopAni, speedMore, speedAdd, maxSpeed);
}

// Returns how long the clip will play, so a 2 second clip at speed 0.5 gives 4. It leaves
// mesAniRunNow alone, and 0 means nothing was started.
float HeroController::CallAniMenu(const HeroClip* aniClip, float speedAni, bool loopAni) {
  zv::Animation* anim = aniHero.get();
  if (!anim || !aniClip || speedAni == 0) return 0;
  PlayHeroClip(*anim, *aniClip, loopAni, speedAni, true);
  return aniClip->length / speedAni;
}

// States with several random clips or no clip of their own give null, which CallAniNew ignores.
const HeroClip* HeroController::ClipFor(TypeAniRun s) const {
  switch (s) {
    case TypeAniRun::idleMenu: return aniIdleMenu;
    case TypeAniRun::runNormal: return aniRunNormal;
    case TypeAniRun::runMagnet: return aniRunMagnet;
    case TypeAniRun::runSkis: return aniRunSkis;
    case TypeAniRun::runSkisMagnet: return aniRunSkisMagnet;
    case TypeAniRun::runRocket: return aniRunRocket;
    case TypeAniRun::runRocketMagnet: return aniRunRocketMagnet;
    case TypeAniRun::runCable: return aniRunCable;
    case TypeAniRun::runCableMagnet: return aniRunCableMagnet;
    case TypeAniRun::runJumper: return aniRunJumper;
    case TypeAniRun::runBonus: return aniRunBonus;
    case TypeAniRun::fallNormal: return aniFallNormal;
    case TypeAniRun::fallMagnet: return aniFallMagnet;
    case TypeAniRun::fallSkis: return aniFallSkis;
    case TypeAniRun::fallSkisMagnet: return aniFallSkisMagnet;
    case TypeAniRun::fallRocket: return aniFallRocket;
    case TypeAniRun::fallCable: return aniFallCable;
    case TypeAniRun::fallJumper: return aniFallJumper;
    default: return nullptr;
  }
}

void HeroController::PlayRunClip(TypeAniRun mode) {
  CallAniNew(ClipFor(mode), mode, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

// These tests look at mesAniRunNow, the clip playing now, and not at typeAniRun, the mode the hero
// returns to. The numbers are positions in TypeAniRun and must follow any change to that enum.
bool HeroController::CheckAniRunBasic() const { return InRange(mesAniRunNow, 2, 10); }
// States 20 to 26 block the automatic return to running but do not block a jump, whose own range
// ends at 19.
bool HeroController::CheckAniAllowReturnRun() const { return !InRange(mesAniRunNow, 12, 26); }
bool HeroController::CheckAniAllowJump() const { return !InRange(mesAniRunNow, 12, 19) && !Flying(); }
bool HeroController::CheckAniAllowDown() const { return !Flying(); }
bool HeroController::CheckAniAllowSkis() const { return !Modules::useSkis && !Flying(); }

// Polls for the end of a clip, since no callback reports it. One-shot clips must therefore not
// loop, or the hero would stay in them until something else starts a new clip.
void HeroController::ReturnRunBasic() {
  zv::Animation* anim = aniHero.get();
  bool clipPlaying = anim && anim->isPlaying();
  if (Modules::statusGame == StatusGame::flyScene) {
    if (!clipPlaying && mesAniRunNow == TypeAniRun::balloonDown) {
      // Called while the status is still flyScene, so SetFallingAfterAction refuses to start a
      // fall from here.
      SetReturnRunBasic(true);
      Modules::statusGame = StatusGame::play;
    } else if (!clipPlaying && mesAniRunNow == TypeAniRun::balloonUp) {
      CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1.0f, 0.0f, Modules::maxSpeedAni);
      FlyBalloon();
    }
    return;
  }
  if (Play() && !CheckAniRunBasic() && !clipPlaying) SetReturnRunBasic(true);
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
  // The roll ends with its clip. If the hero is then high above the ground the fall clip takes
  // over, and starting the run clip as well would cut it off.
  if (ResetDown(true, true)) return;
  if (overBonusRoad || (autoReturn && !CheckAniAllowReturnRun())) return;
  // After the skis are called the run clip plays only if the mode is already a skis mode. This
  // path returns before the queue is read.
  if (mesAniRunNow == TypeAniRun::callSkis) {
    if (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) PlayRunClip(typeAniRun);
    RemoveSpeedSlow();
    statusHero = StatusHero::run;
    return;
  }
  if (InRange(typeAniRun, 2, 10)) PlayRunClip(typeAniRun);
  if ((typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) && skisHide)
    skisHide->SetActive(true);
  statusHero = StatusHero::run;
  // A swipe made during the clip that has just ended is carried out now, such as a jump queued
  // during a roll.
  AutoControlLast();
}

// The clips do not loop, so ReturnRunBasic can see them end. The status becomes fall even for
// modes without a fall clip.
void HeroController::SetAniFalling() {
  switch (typeAniRun) {
    case TypeAniRun::runNormal: if (aniFallNormal) CallAniNew(aniFallNormal, TypeAniRun::fallNormal, false); break;
    case TypeAniRun::runMagnet: if (aniFallMagnet) CallAniNew(aniFallMagnet, TypeAniRun::fallMagnet, false); break;
    case TypeAniRun::runSkis: if (aniFallSkis) CallAniNew(aniFallSkis, TypeAniRun::fallSkis, false); break;
    case TypeAniRun::runSkisMagnet:
      if (aniFallSkisMagnet) CallAniNew(aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false);
      break;
    default: break;
  }
  statusHero = StatusHero::fall;
}

// ---- 9. First-run tutorial ----

void HeroController::AdvanceGuide(int step) {
  // Only the swipe the tutorial is waiting for moves it on; other swipes still act on the hero but
  // leave the text alone.
  if (Modules::gameGuide != "YES" || Modules::stepGuide != step) return;
  struct GuideStep {
    const std::vector<std::string>* text;
    float arrowZ;
    bool arrow;
  };
  // Each row holds the prompt for the step after the one just done. A left swipe at step 0 reads
  // row 0, shows the swipe-right text with the arrow at 180, and sets stepGuide to 1.
  static const GuideStep steps[] = {{&AllLanguages::playSwipeRight, 180, true},
                                    {&AllLanguages::playSwipeUp, 270, true},
                                    {&AllLanguages::playSwipeDown, 90, true},
                                    {&AllLanguages::playBeginMove, 0, false}};
  const GuideStep& s = steps[step];
  Modules::stepGuide = step < 3 ? step + 1 : 3;
  zv::GameObject* panel = Modules::panelGameGuide.get();
  if (panel) {
    if (zv::GameObject* label = Modules::GetChildGameObject(panel, "TextGuide")) {
      int i = Modules::indexLanguage;
      // A language index outside the list leaves the old text in place instead of reading past the
      // end.
      if (i >= 0 && i < static_cast<int>(s.text->size())) ui::SetText(ui::LabelOf(label), (*s.text)[static_cast<size_t>(i)]);
    }
    if (zv::GameObject* arrow = Modules::GetChildGameObject(panel, "ArrowGuide")) {
      if (s.arrow) arrow->transform.SetLocalEulerAngles(Vec3(0, 0, s.arrowZ));
      else arrow->SetActive(false);
    }
  }
  // The finished tutorial is saved at once, while the closing text stays up for one more second
  // until RemoveGuide hides it.
  if (step == 3) {
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    Invoke("RemoveGuide", 1.0f);
  }
}

void HeroController::RemoveGuide() {
  if (Modules::panelGameGuide) Modules::panelGameGuide->SetActive(false);
  Boundary::Get().showMissionsChallenge();
}

// ---- 10. Ceiling test for the hoverbike ----

void HeroController::CheckCeintBlock() {
  // During the tutorial and on the bonus road the last answer is kept rather than worked out
  // again.
  if (!Play() || Modules::gameGuide == "YES" || Modules::useBonus) return;
  Vec3 origin = pointCheckRay ? pointCheckRay->transform.position() : transform()->position();
  zv::RaycastHit hit;
  if (!RaySolid(origin, Vec3::Up(), hit)) {
    Boundary::Get().setAllowHoverbike(true);
    return;
  }
  // Something overhead on the default layer changes nothing, so the earlier answer stands. Other
  // layers forbid the hoverbike.
  if (hit.gameObject()->layer == art::Layers::kDefault) return;
  Boundary::Get().setAllowHoverbike(false);
}

// ---- 11. Start, restart, menu copies ----

void HeroController::SetupShowMenu(int indexValue) {
  // Any value above 0 also makes Update and ReStart return early, which fits a copy that has no
  // rigidbody or collider left.
  onlyShowMenu = indexValue;
  if (indexValue >= 1) {
    if (zv::Rigidbody* rb = body()) zv::Engine::Get().Destroy(rb);
    if (myCollider) zv::Destroy(myCollider.get());
  }
}

void HeroController::ReStart() {
  Shaked = false;
  if (onlyShowMenu > 0) return;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  // Each motion has a pair of flags: mesStart means it is running and done means a new one may
  // begin. They are set before ResetDown, which reads doneJumpHero to decide whether physics may
  // be restored.
  mesStartMove = mesStartJump = mesStartBack = false;
  doneMoveLeftRight = doneJumpHero = doneBackHero = true;
  ResetDown(false, false);
  numberLaneNew = numberLaneOld = 0;
  handleJumpSkisWall = 0;
  addMoreMove = 0;
  Vec3 p = transform()->position();
  transform()->SetPosition(Vec3(0, p.y, 0));
  oldPointBefore = Vec3(0, p.y, 0);
  overBonusRoad = false;
  checkFalling = false;
  AddForceHero(7.0f);
  typeAniRun = TypeAniRun::runNormal;
  statusHero = StatusHero::run;
  PlayRunClip(TypeAniRun::runNormal);
  // Pending timed calls are cleared before the ceiling test is scheduled, so repeated restarts do
  // not stack several timers. A waiting RemoveGuide call is dropped as well.
  CancelInvoke();
  InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f);
}

// Resets the motion flags only. Lane, position, queued swipe and any roll are kept, unlike in
// ReStart.
void HeroController::ResetStatus() {
  mesStartMove = mesStartJump = mesStartBack = false;
  doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}
