// HeroController: the runner. It never moves forward (the track scrolls towards
// it); it changes lanes and moves up and down, partly by direct placement (lane
// changes, the rise of a jump) and partly by the physics engine (falls). The same
// component sits on the menu copies of a character, which only play menu clips.
//
// hero_move.cpp: per-frame update, lanes, jumps, rolls, falls, the animation state
// machine, tutorial, ceiling test, restart. hero_collision.cpp: contacts, stumbles,
// bounce-back, crashes. hero_items.cpp: the power-up operations the runner calls.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics.h"
#include "runner/hero_animation.h"
#include "state/modules.h"

namespace zv {
struct Sprite;
}

// The runner's animation states; the numbers matter (range tests).
enum class TypeAniRun : int {
  none = 0, idleMenu = 1,
  runNormal = 2, runMagnet, runSkis, runSkisMagnet, runRocket, runRocketMagnet, runCable, runCableMagnet,
  runJumper, runBonus = 11,
  jumpNormal = 12, jumpPower, jumpMagnet, jumpMagnetPower, jumpSkis, jumpSkisPower, jumpSkisMagnet,
  jumpSkisMagnetPower = 19,
  fallNormal = 20, fallMagnet, fallSkis, fallSkisMagnet, fallRocket, fallCable, fallJumper = 26,
  moveNormalLeft = 27, moveMagnetLeft, moveSkisLeft, moveSkisMagnetLeft, moveRocketLeft, moveRocketMagnetLeft,
  moveCableLeft, moveCableMagnetLeft = 34,
  moveNormalRight = 35, moveMagnetRight, moveSkisRight, moveSkisMagnetRight, moveRocketRight,
  moveRocketMagnetRight, moveCableRight, moveCableMagnetRight = 42,
  downNormal = 43, downMagnet, downSkis, downSkisMagnet = 46,
  callSkis = 47,
  balloonUp = 48, balloonDown, balloonDriver = 50,
  seeSideLeft = 51, seeSideRight = 52,
  wallLeftSkis = 53, wallRightSkis, wallLeftSkisMagnet, wallRightSkisMagnet = 56,
  dieFront = 57, dieBack, dieBackScene, dieCatch = 60
};

using HeroClipList = std::vector<const HeroClip*>;

class HeroController : public zv::ComponentT<HeroController> {
 public:
  // Identity and shop (read by the character pages)
  std::string idHero = "001";
  std::string codeBody = "N01";
  float costHero = 10000.0f;
  int noteHero = 0;
  const zv::Sprite* iconSale = nullptr;
  std::vector<zv::Ref<zv::GameObject>> listObjectHide;
  zv::Ref<zv::GameObject> modelIdelStun, modelIdelWin, modelIdelLose, pointShowHero;

  // Scene parts
  zv::Ref<zv::GameObject> myCollider;
  zv::Ref<zv::GameObject> pointCheckRay;
  zv::Ref<zv::Animation> aniHero;
  zv::Ref<zv::GameObject> mySkis;
  zv::Ref<zv::GameObject> myCamera;
  zv::Ref<zv::GameObject> CountDown;

  // Tuning
  float moveLeftRight = 5.0f, speedMoveLeftRight = 1.0f, speedMoveBack = 1.0f;
  float numSpeedAct = 2.0f, numSpeedAni = 3.0f;
  float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;
  float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;
  float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;
  float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;
  float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;
  float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;
  float balloonHeight = 100.0f, speedBalloonFly = 1.0f;

  // Motion state
  StatusHero statusHero = StatusHero::run;
  int numberLaneOld = 0, numberLaneNew = 0;
  zv::Vec3 oldPointBefore{};
  bool mesStartMove = false, doneMoveLeftRight = true, stopMoveLeftRight = false;
  int sightCheckMove = 1;
  float speedMove = 1.0f;
  int addMoreMove = 0;  // queued input: 0 none, 1 left, 2 right, 3 up, 4 down
  bool mesStartJump = false, doneJumpHero = true, checkFalling = false;
  float speedJump = 1.0f, maxHeightJump = 120.0f, timeBeginJump = 1.0f, timeLerpJump = 120.0f;
  float timeFallNormal = 0.2f, countTimeFallNormal = 0;
  float timeFallPower = 0.3f, countTimeFallPower = 0;
  float timeFallJumper = 2.0f, countTimeFallJumper = 0;
  bool isDown = false;
  float originScaleY = 1.0f, originScaleX = 1.0f, originPointY = 0.5f;
  int handleJumpSkisWall = 0;
  bool mesStartBack = false, doneBackHero = true;
  bool overBonusRoad = false, hideMeshBonus = false;
  TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
  TypeAniRun typeAniRun = TypeAniRun::runNormal;
  int onlyShowMenu = 0;
  bool Shaked = false;

  // Collisions
  TypeCollider typeCollider = TypeCollider::front;
  int checkEnterExitCol = 0;
  std::vector<zv::Ref<zv::Collider>> listCollCheck;
  float speedBack = 1.0f;
  int sightCheckBack = 1;

  // Power-ups
  std::string valueChallenge;
  int indexChallenge = -1;
  zv::Ref<zv::GameObject> skisHide, skisNow, myHotAirBalloon;
  float speedFlying = 1.0f, timeFlying = 5.0f, runTimeFlying = 0;
  bool isFlying = false, mesFlyBalloon = false;

  // Clips (lists pick one at random)
  const HeroClip *aniIdleMenu = nullptr, *aniActionMenu = nullptr, *aniOhNoMenu = nullptr, *aniJumpFall = nullptr;
  const HeroClip *aniRunNormal = nullptr, *aniRunMagnet = nullptr, *aniRunSkis = nullptr, *aniRunSkisMagnet = nullptr;
  const HeroClip *aniRunRocket = nullptr, *aniRunRocketMagnet = nullptr, *aniRunCable = nullptr,
                 *aniRunCableMagnet = nullptr, *aniRunJumper = nullptr, *aniRunBonus = nullptr;
  HeroClipList aniJumpNormal, aniJumpPower, aniJumpMagnet, aniJumpMagnetPower, aniJumpSkis, aniJumpSkisPower,
      aniJumpSkisMagnet, aniJumpSkisMagnetPower;
  const HeroClip *aniFallNormal = nullptr, *aniFallMagnet = nullptr, *aniFallSkis = nullptr,
                 *aniFallSkisMagnet = nullptr, *aniFallRocket = nullptr, *aniFallCable = nullptr,
                 *aniFallJumper = nullptr;
  const HeroClip *aniLeftNormal = nullptr, *aniLeftMagnet = nullptr, *aniLeftSkis = nullptr,
                 *aniLeftSkisMagnet = nullptr, *aniLeftRocket = nullptr, *aniLeftRocketMagnet = nullptr;
  HeroClipList aniLeftCable, aniLeftCableMagnet;
  const HeroClip *aniRightNormal = nullptr, *aniRightMagnet = nullptr, *aniRightSkis = nullptr,
                 *aniRightSkisMagnet = nullptr, *aniRightRocket = nullptr, *aniRightRocketMagnet = nullptr;
  HeroClipList aniRightCable, aniRightCableMagnet;
  HeroClipList aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
  const HeroClip* aniCallSkis = nullptr;
  const HeroClip *aniMoveUp = nullptr, *aniMoveDown = nullptr, *aniDriver = nullptr;
  const HeroClip *aniSideLeft = nullptr, *aniSideRight = nullptr;
  const HeroClip *aniLeftSkisWall = nullptr, *aniRightSkisWall = nullptr, *aniLeftSkisWallMagnet = nullptr,
                 *aniRightSkisWallMagnet = nullptr;
  const HeroClip *aniDieFront = nullptr, *aniDieBack = nullptr, *aniDieBackScene = nullptr, *aniDieCatch = nullptr;

  HeroController();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const zv::Collision& collision) override;
  void OnCollisionExit(const zv::Collision& collision) override;

  // Moves (touch input and the input queue)
  void MoveLeft(bool checkMoreMove = false);
  void MoveRight(bool checkMoreMove = false);
  void MoveUp(bool checkMoreMove = false);
  void MoveDown(bool checkMoreMove = false);
  void ReStart();
  void SetupShowMenu(int indexValue);

  // Animation state machine
  void CallAniNew(const HeroClip* aniClip, TypeAniRun typeAni, bool loopAni = true, float speedMore = 1.0f,
                  float speedAdd = 0.0f, float maxSpeed = -1.0f);
  void CallAniNew(const HeroClipList& clips, TypeAniRun typeAni, bool loopAni = true, float speedMore = 1.0f,
                  float speedAdd = 0.0f, float maxSpeed = -1.0f);
  float CallAniMenu(const HeroClip* aniClip, float speedAni, bool loopAni = true);
  void SetReturnRunBasic(bool autoReturn = true);
  void ReturnRunBasic();
  bool CheckAniRunBasic() const;
  bool CheckAniAllowReturnRun() const;
  bool CheckAniAllowJump() const;
  bool CheckAniAllowDown() const;
  bool CheckAniAllowSkis() const;
  void SetAniFalling();
  // The run clip of a base mode: looping, capped at Modules.maxSpeedAni.
  void PlayRunClip(TypeAniRun mode);

  // Rolls, falls, forces, ground
  bool ResetDown(bool addFore, bool checkDown);
  bool SetFallingAfterAction(bool addFore, bool checkDown);
  void AddForceHero(float value = 7.0f);
  void RemoveForceHero(bool sleep = true);
  void SetRigibodyNormal();
  static void RemoveSpeedSlow();
  bool CheckNearGround(float heightCheck);
  float GetGroundNear();
  void HandleOnTerrain();

  // Lanes and jumps
  void MoveHero(bool moveLeft);
  void RunMoveHero();
  void SetDoneMoveLeftRight();
  void AutoControlLast();
  void JumpHero();
  void RunJumpHero();
  void SetFallJumpHero();

  // Delayed calls and small operations
  void RemoveGuide();
  void CheckCeintBlock();
  void ResetStatus();
  zv::Vec3 GetOldPoint() const { return oldPointBefore; }

  // Collisions, stumbles, crashes (hero_collision.cpp)
  void ColliderObjectSlowSpeed();
  void UpdateFarEnemy();
  void GetCollWhenBack();
  void BackHero(float timeMore = 1.0f);
  void RunBackHero();
  void SetDoneBackHero();
  void HandleBackHero(float timeMore = 1.0f);
  void ColliderWithBarrier(TypeFalling typeDie);
  void ShowBoxSaveMe();
  void SetBackObjectFollow();
  void RebornSkis();
  void EndSkisByPanel();
  void ShowPanelCrack();

  // Power-up operations the runner calls (hero_items.cpp)
  void UseSkis();
  void RemoveSkisItem(bool setAni);
  void RemoveJumperItem(bool setAni);
  void RemoveRocketItem(bool setAni);
  void RemoveCableItem(bool setAni);
  void SetAniRemoveSkis();
  void SetAniRemoveJumperRocketCable();
  void SetAniAfterFall();
  void RemoveEffectItemFly();
  void FlyBalloon();
  void RunFlyBalloon();
  void SetFallBalloon();
  void DestroyBalloon();
  void SetDownBonusRoad(int typeAni);

  // The rigid body on the runner (nullptr on a menu copy).
  zv::Rigidbody* body() const;
  // Ray tests that see solid colliders only (pickups are triggers) and never the
  // runner itself.
  static bool RaySolid(zv::Vec3 origin, zv::Vec3 direction, zv::RaycastHit& hit);

  // Which clip field a state plays (nullptr when none or when it is a list).
  const HeroClip* ClipFor(TypeAniRun state) const;

 private:
  void AdvanceGuide(int step);
  void PlaySideStep(bool left);
  void PlayDieClip(TypeFalling typeDie);
  static bool IsBaseMode(TypeAniRun t, TypeAniRun a, TypeAniRun b) { return t == a || t == b; }
  static bool Play() { return Modules::statusGame == StatusGame::play; }
  static bool Flying() { return Modules::useRocket || Modules::useJumper || Modules::useCable; }
  class CameraController* Camera() const;
  std::vector<zv::Collider*> overlapScratch_;

  // ---- Pickups and power-up starts (hero_items_pickups.cpp) ----
 public:
  void OnTriggerEnter(zv::Collider& other) override;
  void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
  void SetAniAddMagnet();
  void SetAniAddRocket();
  void SetAniAddJumper();
  void SetAniAddCable();
  void SetAniAddBalloon();
  void SetAniAddBonus();
  void RemovePowerItem();
  void RemoveMagnetItem(bool setAni);
  void RemoveXPointItem();
  void SetAniRemoveMagnet();
  void RemoveProgress(TypeItems codeItem);
  void CreateEffectItemFly(float speedMore);
  void SetLaneFollowItem(float pointItems);
  void UpdateXPoint();
  void AudoHideChallenge();
  void ResetItemUse();
  // The bonus road's end once the covering panel shows (hero_items_bonus.cpp).
  void CheckEffectBonusDone();
  // The covering panel (Modules.panelBGEffectBonus) is in its "BGEffectBonusRoadShow" state.
  static bool BonusCoverShown();

 private:
  void EnsureItemMethods();
  void HideBoardForFlight();
};
