/*
 * Checks that 2D panels pushed by a force stack on each other and that bodies register with the
 * world of their canvas. The fixture builds a canvas holding the PanelWorld2D, a column under it
 * and a static floor; the tests add panels to the column, push them, run frames and read back
 * local positions, velocities and the body count. Positions are relative to the column, whose own
 * offset does not enter the numbers.
 */
#include "common/fixture.h"
#include "platform/panels2d/body2d.h"

using namespace zv;

namespace {

class Body2DTest : public zvtest::EngineTest {
 protected:
  // A canvas with one column: a static floor whose top is at y = 10.
  void SetUp() override {
    zvtest::EngineTest::SetUp();
    canvas = Create("canvas");
    canvas->AddComponent<PanelWorld2D>();
    column = Create("column", &canvas->transform);
    column->transform.localPosition = {400, 100, 0};
    Panel("floor", 0, {100, 20})->isStatic = true;
  }
  // The y is the panel's centre. A 100-high panel on the floor at 10 rests at 10 + 50 = 60, and
  // one on top of it at 160.
  Body2D* Panel(const char* name, float y, Vec2 size = {100, 100}) {
    GameObject* g = Create(name, &column->transform);
    g->transform.localPosition = {0, y, 0};
    auto* b = g->AddComponent<Body2D>();
    b->size = size;
    return b;
  }
  GameObject* canvas = nullptr;
  GameObject* column = nullptr;
};

TEST_F(Body2DTest, PushedPanelComesToRestOnTheOneBelow) {
  struct Case {
    const char* what;
    Vec2 push;
    float startY;
    bool panelBelow;
    float restY;
    float tolerance;  // a hard landing sinks in a little
  };
  const Case cases[] = {
      {"on the panel below", {1, -7000}, 400, true, 160, 1},
      {"on the floor of an empty column", {1, -7000}, 400, false, 60, 1},
      {"a hundred times harder still stacks", {1, -700000}, 400, true, 160, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case needs an empty world. The reset drops the old objects, so SetUp must run again to
    // renew the canvas and column pointers that Panel uses.
    Engine::ResetForTests();
    SetUp();
    Body2D* below = c.panelBelow ? Panel("below", 60) : nullptr;
    Body2D* top = Panel("top", c.startY);
    Frames(1);
    top->AddForce(c.push);
    Run(4.0);
    EXPECT_NEAR(top->transform()->localPosition.y, c.restY, c.tolerance);
    EXPECT_NEAR(top->transform()->localPosition.x, 0.0f, 1.0f);
    EXPECT_NEAR(top->velocity().y, 0.0f, 1.0f);
    if (below) {
      EXPECT_NEAR(below->transform()->localPosition.y, 60.0f, 1.0f);
    }
  }
}

TEST_F(Body2DTest, PushGivesTheVelocityOfOneStepOfForce) {
  Body2D* p = Panel("p", 600);
  Frames(1);
  p->AddForce({0, -7000});
  Frames(2);  // 1/60 s frames: the first fixed step lands in the second frame
  // A single fixed step of 0.02 s applies the force: -7000 * 0.02 = -140, for a mass of 1.
  EXPECT_NEAR(p->velocity().y, -140.0f, 1.0f);
  // Moving the object by code moves its body.
  p->transform()->localPosition = {0, 300, 0};
  // Clears the push, or the panel would drift away from 300 again.
  p->SetVelocity({0, 0});
  Frames(3);
  EXPECT_NEAR(p->transform()->localPosition.y, 300.0f, 0.5f);
}

TEST_F(Body2DTest, BodiesJoinAndLeaveWithTheirObjects) {
  auto* world = canvas->GetComponent<PanelWorld2D>();
  Body2D* p = Panel("p", 300);
  EXPECT_EQ(world->bodyCount(), 2);
  p->gameObject()->SetActive(false);
  EXPECT_EQ(world->bodyCount(), 1);
  p->gameObject()->SetActive(true);
  EXPECT_EQ(world->bodyCount(), 2);
  GameObject* copy = Engine::Get().Instantiate(column, &canvas->transform);
  // The copied column brings its own floor and panel, so 2 + 2.
  EXPECT_EQ(world->bodyCount(), 4);
  Engine::Get().Destroy(copy);
  // Lets a frame pass so the destroy has taken effect before the count.
  Frames(1);
  EXPECT_EQ(world->bodyCount(), 2);
  canvas->SetActive(false);
  // Switching off the canvas takes out the bodies of its descendants, the static floor included.
  EXPECT_EQ(world->bodyCount(), 0);
  canvas->SetActive(true);
  EXPECT_EQ(world->bodyCount(), 2);
}

}  // namespace
