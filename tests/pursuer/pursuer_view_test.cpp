// The pursuer as the run camera sees it, in a game booted like the program: at
// the near stage its head and body project inside the view, behind the runner and
// in the runner's lane; at the far stage it is hidden far back; a stumble brings
// it near and into view again.
#include <cmath>
#include <set>

#include "app/autopilot.h"
#include "common/boot_fixture.h"
#include "common/view_box.h"
#include "platform/object/game_object.h"
#include "pursuer/enemy_controller.h"
#include "runner/camera_controller.h"
#include "runner/hero_controller.h"
#include "state/modules.h"

namespace {

class PursuerViewTest : public zvtest::GameBootTest {
 protected:
  zv::GameObject* Pursuer() const { return EnemyController::InScene() ? EnemyController::InScene()->gameObject() : nullptr; }

  // The view box of one part of the pursuer's model.
  zvtest::ViewBox Projected(const char* part) const {
    zv::Transform* t = Pursuer()->transform.Find(part);
    return t ? zvtest::ProjectMeshes(t->gameObject()) : zvtest::ViewBox{};
  }
  // Runs the game for that long, dodging obstacles.
  void Steer(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / host.frameSeconds()));
    for (int i = 0; i < frames && Modules::statusGame == StatusGame::play; ++i) {
      host.Frames(1);
      if (i % 4 == 0) SteerAroundObstacles(host);
    }
  }
  // The runner runs straight on the ground in a lane and the camera has caught up
  // with it (after a jump the camera comes down later than the runner).
  bool RunningSettled() const {
    zv::Vec3 p = Modules::mainCharacter->transform.position();
    const CameraController* follow = Modules::myCamera ? Modules::myCamera->GetComponent<CameraController>() : nullptr;
    if (!follow) return false;
    zv::Vec3 off = follow->transform()->position() - (p + follow->deltaPoint);
    float lane = 5.0f * std::round(p.x / 5);
    return std::fabs(p.x - lane) < 0.05f && std::fabs(p.y) < 0.05f && off.Length() < 0.5f;
  }
  bool Shown() const {
    for (zv::Transform* child : Pursuer()->transform.children())
      if (!child->gameObject()->activeSelf()) return false;
    return Pursuer()->transform.childCount() > 0;
  }
  // Near: visible, behind the runner, and the head and body inside the view.
  void ExpectNearAndInView() {
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_TRUE(Shown());
    float runnerZ = Modules::mainCharacter->transform.position().z;
    EXPECT_LT(Pursuer()->transform.position().z, runnerZ - 2);
    for (const char* part : {"Head", "Body", "Vest"}) {
      SCOPED_TRACE(part);
      zvtest::ViewBox b = Projected(part);
      EXPECT_TRUE(b.Inside()) << "x " << b.minX << ".." << b.maxX << ", y " << b.minY << ".." << b.maxY;
    }
  }
};

TEST_F(PursuerViewTest, NearInViewInEveryLaneFarHiddenAndBackAfterAStumble) {
  SkipGuide();
  Play();
  ASSERT_NE(Pursuer(), nullptr);
  // Near from the start: checked whenever the runner runs straight in a lane,
  // while it dodges what comes as the autopilot does.
  std::set<int> lanes;
  for (int i = 0; i < 16; ++i) {
    Steer(0.5);
    ASSERT_EQ(Modules::statusGame, StatusGame::play) << Dump().dump();
    if (!RunningSettled()) continue;
    int lane = static_cast<int>(std::lround(Modules::mainCharacter->transform.position().x / 5));
    SCOPED_TRACE("lane " + std::to_string(lane));
    lanes.insert(lane);
    ExpectNearAndInView();
  }
  // Should the dodging never have left one lane, a lane change of its own.
  for (int tries = 0; lanes.size() < 2 && tries < 3; ++tries) {
    ASSERT_TRUE(host.Swipe(Modules::mainCharacter->transform.position().x > 0 ? "left" : "right").empty());
    for (int i = 0; i < 8 && !RunningSettled(); ++i) Steer(0.25);
    ASSERT_EQ(Modules::statusGame, StatusGame::play) << Dump().dump();
    if (!RunningSettled()) continue;
    int lane = static_cast<int>(std::lround(Modules::mainCharacter->transform.position().x / 5));
    SCOPED_TRACE("lane " + std::to_string(lane));
    lanes.insert(lane);
    ExpectNearAndInView();
  }
  EXPECT_GE(lanes.size(), 2u) << "the run never left its lane";
  // Far, as a revive or a flight leaves it: it drops back out of sight and hides.
  Modules::distanceEnemy = 2;
  Steer(3);
  ASSERT_EQ(Modules::statusGame, StatusGame::play) << Dump().dump();
  EXPECT_FALSE(Shown());
  EXPECT_NEAR(Pursuer()->transform.position().z, EnemyController::InScene()->pointZFar, 0.01f);
  // A stumble brings it close again, where the camera sees it.
  HeroController* runner = Modules::mainCharacter->GetComponent<HeroController>();
  ASSERT_NE(runner, nullptr);
  runner->ColliderObjectSlowSpeed();
  // It sets off on its next frame and comes forward at its own speed.
  Steer(0.25);
  for (int i = 0; i < 40 && (EnemyController::InScene()->mesMoveNearFar || !RunningSettled()); ++i) Steer(0.25);
  ASSERT_EQ(Modules::statusGame, StatusGame::play) << Dump().dump();
  SCOPED_TRACE("after a stumble");
  ExpectNearAndInView();
}

}  // namespace
