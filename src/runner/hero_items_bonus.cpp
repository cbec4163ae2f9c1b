// The end of the bonus road on the runner: polling the covering panel until it
// hides the screen, then dropping the runner back onto the scenery that was
// current before the road.
#include "platform/object/engine.h"
#include "runner/camera_controller.h"
#include "runner/hero_controller.h"
#include "platform/anim/animator.h"
#include "state/boundary.h"
#include "widgets/ui_access.h"

bool HeroController::BonusCoverShown() {
  const zv::GameObject* panel = Modules::panelBGEffectBonus.get();
  const zv::Animator* cover = panel ? panel->GetComponent<zv::Animator>() : nullptr;
  return cover && cover->IsInState("BGEffectBonusRoadShow");
}

void HeroController::CheckEffectBonusDone() {
  EnsureItemMethods();
  zv::GameObject* panel = Modules::panelBGEffectBonus.get();
  if (!BonusCoverShown()) {
    Invoke("CheckEffectBonusDone", 0.1f);
    return;
  }
  RemoveSpeedSlow();
  Modules::useBonus = false;
  Boundary::Get().setAllowHoverbike(true);
  numberLaneOld = numberLaneNew = 0;
  transform()->SetPosition({0, jumpCableHeight, 0});
  mesStartMove = false;
  doneMoveLeftRight = true;
  mesStartJump = false;
  mesStartBack = false;
  doneBackHero = true;
  doneJumpHero = false;
  checkFalling = true;
  SetAniFalling();
  SetRigibodyNormal();
  AddForceHero(7.0f);
  CameraController* cam = Camera();
  if (cam) cam->ResetTimeFollow();
  Boundary::Get().setNewScene(-1);
  Modules::runAffterDownBonus = true;
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, Modules::MusicTransform(cam ? cam->transform() : nullptr));
  ui::SetTrigger(panel, "TriClose");
  Modules::statusGame = StatusGame::play;
  overBonusRoad = false;
}
