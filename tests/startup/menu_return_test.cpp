// Coming back to the menu, booted as the program boots: after Home (from the pause
// dialog or from the results page) the menu has the first menu's camera pose, the
// chosen character standing clear of the play button and the street in front of the
// camera, with the pursuer out of the shot; play again from the results page goes
// into the run without a frame of the menu and with the camera looking down the road.
#include <cmath>
#include <string>
#include <vector>

#include "common/boot_fixture.h"
#include "meta/page_main_game.h"
#include "platform/object/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/core/screen.h"
#include "pursuer/enemy_controller.h"
#include "runner/hero_controller.h"
#include "state/modules.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"

namespace {

using zv::Vec3;
using zvtest::GameBootTest;

// A rectangle on the canvas (reference units, origin bottom-left).
struct CanvasBox {
  bool seen = false;  // some part lies in front of the camera and inside the view
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

zv::GameObject* WorldCamera() { return Modules::myCamera.get(); }

// Where the active meshes under root are drawn on the canvas by the world camera.
CanvasBox ProjectedBox(zv::GameObject* root) {
  CanvasBox box;
  zv::GameObject* cam = WorldCamera();
  auto* camera = cam ? cam->GetComponent<zv::Camera>() : nullptr;
  if (!root || !camera || !root->activeInHierarchy()) return box;
  const float tanHalf = std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
  const float aspect = static_cast<float>(zv::Screen::width) / static_cast<float>(zv::Screen::height);
  const float canvasW = 480.0f, canvasH = 480.0f / aspect;  // the canvas matches the width
  std::vector<zv::MeshRenderer*> meshes;
  root->GetComponentsInChildren(meshes);
  for (zv::MeshRenderer* mesh : meshes) {
    if (!mesh->mesh || !mesh->enabled()) continue;
    const Vec3 lo = mesh->mesh->boundsMin, hi = mesh->mesh->boundsMax;
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
      Vec3 view = cam->transform.InverseTransformPoint(mesh->transform()->TransformPoint(local));
      if (view.z <= camera->nearClipPlane) continue;
      float nx = view.x / (view.z * tanHalf * aspect), ny = view.y / (view.z * tanHalf);
      if (std::fabs(nx) <= 1 && std::fabs(ny) <= 1) box.seen = true;
      float x = (nx * 0.5f + 0.5f) * canvasW, y = (ny * 0.5f + 0.5f) * canvasH;
      box.minX = std::min(box.minX, x);
      box.maxX = std::max(box.maxX, x);
      box.minY = std::min(box.minY, y);
      box.maxY = std::max(box.maxY, y);
    }
  }
  return box;
}

// What decides the menu's picture.
struct MenuShot {
  Vec3 cameraPoint, cameraAngle;
  std::string hero;  // idHero of the menu character, empty when none is shown
  CanvasBox heroBox;
  zv::Rect playButton{};
  bool pursuerSeen = false;
  float streetUnderHero = -1;  // length of the shown segment the character stands on, -1 when none
  float streetAhead = 0;       // how far the shown street reaches in front of the character
};

MenuShot TakeMenuShot() {
  MenuShot shot;
  zv::GameObject* cam = WorldCamera();
  if (!cam) return shot;
  shot.cameraPoint = cam->transform.position();
  shot.cameraAngle = cam->transform.eulerAngles();
  zv::GameObject* hero = Modules::mainCharacter.get();
  if (hero && hero->activeInHierarchy())
    if (auto* runner = hero->GetComponent<HeroController>()) shot.hero = runner->idHero;
  shot.heroBox = ProjectedBox(hero);
  if (PageMainGame* page = MainPage())
    if (zv::GameObject* play = Modules::GetChildGameObject(page->containUIMenu.get(), "ButtonPlay"))
      if (auto* rect = play->GetComponent<zv::RectTransform>()) rect->WorldRect(shot.playButton);
  if (EnemyController* enemy = EnemyController::InScene()) shot.pursuerSeen = ProjectedBox(enemy->gameObject()).seen;
  auto* track = cam->GetComponent<TerrainController>();
  float heroZ = hero ? hero->transform.position().z : 0;
  if (track)
    for (const auto& segment : track->listShowTerrain) {
      auto* info = segment ? segment->GetComponent<TerrainInformation>() : nullptr;
      if (!info || !segment->activeInHierarchy()) continue;
      float z = segment->transform.position().z, half = info->lengthTerrain * 0.5f;
      if (std::fabs(z - heroZ) <= half) shot.streetUnderHero = info->lengthTerrain;
      shot.streetAhead = std::max(shot.streetAhead, z + half - heroZ);
    }
  return shot;
}

// The menu as a player sees it: the chosen character whole on screen, between the
// title and the play button, on the street, and no pursuer.
void ExpectGoodMenu(const MenuShot& shot, const std::string& hero) {
  EXPECT_EQ(shot.hero, hero) << "the menu character";
  EXPECT_TRUE(shot.heroBox.seen) << "the character is in view";
  EXPECT_GE(shot.heroBox.minX, 0);
  EXPECT_LE(shot.heroBox.maxX, 480);
  EXPECT_GT(shot.heroBox.minY, shot.playButton.max.y) << "the character's feet stand above the play button";
  EXPECT_LT(shot.heroBox.maxY, 800 * 0.72f) << "the head stays below the title";
  EXPECT_FALSE(shot.pursuerSeen) << "the pursuer stands in the menu shot";
  EXPECT_GT(shot.streetUnderHero, 0) << "the character stands on a shown segment";
  EXPECT_GE(shot.streetAhead, 60) << "the street runs on in front of the camera";
}

void ExpectSamePose(const MenuShot& now, const MenuShot& first) {
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR((&now.cameraPoint.x)[axis], (&first.cameraPoint.x)[axis], 0.01f) << "camera position, axis " << axis;
    EXPECT_NEAR((&now.cameraAngle.x)[axis], (&first.cameraAngle.x)[axis], 0.1f) << "camera angle, axis " << axis;
  }
}

class MenuReturnTest : public GameBootTest {
 protected:
  // From the menu: a run until it has begun, then the pause dialog's Home.
  void HomeFromPause() {
    Play();
    Wait(0.5);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    host.Key("escape");
    Wait(0.2);
    Click("ButtonHome");
  }
  // From the menu or a run: the run to its crash, then the end-of-run pages up to
  // the results page.
  void ReachResultsPage() {
    if (Modules::statusGame == StatusGame::menu) Play();
    ASSERT_TRUE(WaitForCrash());
    for (int i = 0; i < 4000 && host.ActivePage() != "ContainAchievement"; ++i) {
      const std::string page = host.ActivePage();
      const char* press = nullptr;
      if (page == "ContainHighScore") press = "ButtonTapContinue";
      else if (page == "ContainOpenBox") press = "ButtonTapBox";
      else if (page == "ContainMainGame" && Dump()["dialog"] == "BonusFirstBox") press = "ButtonCloseBonus";
      if (press && host.Click(press).empty()) Wait(0.5);
      else host.Frames(6);
    }
    ASSERT_EQ(host.ActivePage(), "ContainAchievement");
  }
};

TEST_F(MenuReturnTest, HomeBringsBackTheFirstMenu) {
  SkipGuide();
  Wait(1.5);
  const MenuShot first = TakeMenuShot();
  {
    SCOPED_TRACE("first menu");
    ExpectGoodMenu(first, "001");
  }
  struct Way {
    const char* what;
    bool fromPause;  // otherwise from the results page after a crash
  } ways[] = {{"Home from the pause dialog", true},
              {"Home from the results page", false},
              {"Home from the pause dialog again", true}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    if (way.fromPause) {
      HomeFromPause();
    } else {
      ReachResultsPage();
      if (!HasFatalFailure()) Click("ButtonGoHome");
    }
    if (HasFatalFailure()) return;
    Wait(1.5);
    ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    ASSERT_EQ(host.ActivePage(), "ContainMainGame");
    const MenuShot shot = TakeMenuShot();
    ExpectSamePose(shot, first);
    ExpectGoodMenu(shot, "001");
  }
}

TEST_F(MenuReturnTest, PlayAgainGoesIntoTheRunWithoutTheMenu) {
  SkipGuide();
  Wait(1.0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("play again " + std::to_string(round + 1));
    ReachResultsPage();
    if (HasFatalFailure()) return;
    PageMainGame* page = MainPage();
    ASSERT_NE(page, nullptr);
    Click("ButtonPlayAgain");
    // Frame by frame from the press until a second into play; the first frame of
    // each fault is reported.
    int playFrames = 0, menuFrame = -1, cameraFrame = -1;
    std::string cameraPose;
    for (int frame = 0; frame < 600 && playFrames < 60; ++frame) {
      ASSERT_EQ(host.ActivePage(), "ContainMainGame") << "frame " << frame;
      bool menuShown = Modules::statusGame == StatusGame::menu || page->containUIMenu->activeSelf();
      if (menuShown && menuFrame < 0) menuFrame = frame;
      zv::GameObject* cam = WorldCamera();
      zv::GameObject* hero = Modules::mainCharacter.get();
      ASSERT_TRUE(cam && hero);
      Vec3 at = cam->transform.position(), angle = cam->transform.eulerAngles(), runner = hero->transform.position();
      float yaw = angle.y > 180 ? angle.y - 360 : angle.y;
      // Looking down the road from behind and above the runner, between the houses.
      bool downTheRoad = std::fabs(yaw) < 5.0f && std::fabs(at.x - runner.x) < 3.0f && at.z < runner.z - 4.0f &&
                         at.y > runner.y + 1.5f;
      if (!downTheRoad && cameraFrame < 0) {
        cameraFrame = frame;
        cameraPose = "at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) +
                     ") yaw " + std::to_string(yaw);
      }
      if (Modules::statusGame == StatusGame::play) ++playFrames;
      host.Frames(1);
    }
    EXPECT_EQ(menuFrame, -1) << "the menu shows again after play again";
    EXPECT_EQ(cameraFrame, -1) << "the camera leaves the road: " << cameraPose;
    EXPECT_EQ(playFrames, 60) << "play never began";
  }
}

TEST_F(MenuReturnTest, TheMenuShowsTheChosenCharacter) {
  SkipGuide();
  struct Choice {
    const char* hero;
    bool relaunch;  // chosen, then the game reopened; otherwise the menu reset
  } choices[] = {{"005", true}, {"002", false}, {"004", true}, {"001", false}};
  for (const Choice& choice : choices) {
    SCOPED_TRACE(std::string("character ") + choice.hero + (choice.relaunch ? " after a relaunch" : " after a reset"));
    Modules::codeHeroUse = choice.hero;
    Modules::SaveBodyHero();
    if (choice.relaunch) {
      Relaunch();
    } else {
      Modules::statusGame = StatusGame::over;  // as a selection on the character page leaves it
      MainPage()->ResetGame();
    }
    Wait(1.5);
    ASSERT_EQ(Modules::codeHeroUse, choice.hero);
    ExpectGoodMenu(TakeMenuShot(), choice.hero);
  }
}

}  // namespace
