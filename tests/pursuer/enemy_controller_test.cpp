// The pursuer: near and far places, the move between them and its visibility.
#include <gtest/gtest.h>

#include "common/game_fixture.h"
#include <filesystem>
#include <fstream>

#include "platform/anim/animation.h"
#include "pursuer/enemy_controller.h"
#include "pursuer/pursuer_model.h"
#include "state/modules.h"

namespace {

// Drives an EnemyController frame by frame through Modules' global state and checks where it
// stands and whether its model shows, then feeds the model builder good and broken content. The
// movement tests share one fixture: a bare object with a single "Body" child, near at z -4 and far
// at z -20. They change Modules::distanceEnemy (1 calls it near, 2 sends it far), run frames and
// read the result. The content tests call the builder directly and expect a refusal to carry an
// error text and leave no child behind.
class PursuerTest : public zvtest::GameTest {
 protected:
  EnemyController* enemy = nullptr;
  zv::GameObject* model = nullptr;
  // The body is attached before the controller, and the places and speed are set before ReStart,
  // so the first placement already has a model and real distances to work with. With these values
  // a test starts at z -4 with the body visible.
  void SetUp() override {
    GameTest::SetUp();
    Modules::ResetForTests();
    zv::GameObject* object = Create("Enemy");
    model = Create("Body", &object->transform);
    enemy = object->AddComponent<EnemyController>();
    enemy->pointZNear = -4;
    enemy->pointZFar = -20;
    enemy->pointX = 0;
    enemy->speedMoveNearFar = 15;
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1.0f;
    enemy->ReStart(false);
  }
  void TearDown() override {
    Modules::ResetForTests();
    GameTest::TearDown();
  }
  float z() const { return enemy->transform()->position().z; }
};

// The first half second catches the move part way, between -4 and -20, while the body must still
// show; the next 1.5 s leave time to arrive, and only then is it hidden. The way back is the
// reverse: one frame after the call the body is active again, long before z reaches -4.
TEST_F(PursuerTest, DropsBackHidesAndComesForwardVisibleAtOnce) {
  EXPECT_EQ(z(), -4);
  EXPECT_TRUE(model->activeSelf());
  Modules::distanceEnemy = 2;
  Run(0.5);
  EXPECT_LT(z(), -4);
  EXPECT_TRUE(model->activeSelf());  // hidden only once it is far
  Run(1.5);
  EXPECT_EQ(z(), -20);
  EXPECT_FALSE(model->activeSelf());
  Modules::distanceEnemy = 1;
  Frames(1);
  EXPECT_TRUE(model->activeSelf());
  Run(2);
  EXPECT_EQ(z(), -4);
}

// Reverses the order while the first move is still under way, so the far place is never reached
// and the body has no moment to hide.
TEST_F(PursuerTest, OneTwoOneWithinOneMoveHeadsBackWithoutHiding) {
  Modules::distanceEnemy = 2;
  Run(0.3);
  float turnedAt = z();
  EXPECT_LT(turnedAt, -4);
  EXPECT_GT(turnedAt, -20);
  Modules::distanceEnemy = 1;
  Frames(1);
  // The half unit allows the turning frame a little more backward travel: turning at -8.5, say, it
  // must still be in front of -9 one frame later.
  EXPECT_GT(z(), turnedAt - 0.5f);
  Run(2);
  EXPECT_EQ(z(), -4);
  EXPECT_TRUE(model->activeSelf());
  // A finished move must also clear its flag, or the controller would still count as moving while
  // standing at the near place.
  EXPECT_FALSE(enemy->mesMoveNearFar);
}

// One state of the game in which the call to come near arrives. `moves` tells whether z may leave
// -20 during the half second in that state; `visibleAfterNear` asks for a second stage, back in
// normal play, where the body must appear. When it is false that stage is skipped and nothing is
// claimed about it.
struct FrozenCase {
  const char* what;
  StatusGame status;
  float timeScale;
  bool useBonus;
  bool moves;
  bool visibleAfterNear;
};

TEST_F(PursuerTest, PausedMenuAndBonusRoad) {
  const FrozenCase cases[] = {
      {"paused", StatusGame::play, 0, false, false, true},
      {"menu", StatusGame::menu, 1, false, false, true},
      {"start", StatusGame::start, 1, false, false, true},
      {"bonus road", StatusGame::play, 1, true, true, false},
  };
  // All cases reuse the same enemy, so each pass first rebuilds the far, hidden state by hand;
  // otherwise a case would start from wherever the one before it left off.
  for (const FrozenCase& c : cases) {
    SCOPED_TRACE(c.what);
    Modules::distanceEnemy = 2;
    Modules::statusGame = StatusGame::play;
    Modules::useBonus = false;
    // With 2 remembered as the last distance, the 1 set below is a change it has yet to react to.
    enemy->oldDistanceEnemy = 2;  // it last reacted to far
    enemy->mesMoveNearFar = false;
    enemy->SetNearFarPoint(true);  // far and hidden
    // Puts z at exactly -20, so the later test `z() > -20` detects even a small step forward.
    enemy->transform()->SetPosition({0, 0, -20});
    Modules::distanceEnemy = 1;
    Modules::statusGame = c.status;
    Modules::useBonus = c.useBonus;
    zv::Time::timeScale = c.timeScale;
    Run(0.5);
    // Time runs again before the second stage and the next case; left at 0, the paused case would
    // freeze them too.
    zv::Time::timeScale = 1;
    EXPECT_EQ(z() > -20, c.moves);
    // Holds for every case: on the bonus road the pursuer comes forward but stays hidden.
    EXPECT_EQ(model->activeSelf(), false);
    // The call made while frozen must not be lost: once play resumes, with no new change of
    // distance, the body has to show.
    if (c.visibleAfterNear) {
      Modules::statusGame = StatusGame::play;
      Run(2);
      EXPECT_TRUE(model->activeSelf());
    }
  }
}

}  // namespace

namespace {

TEST_F(PursuerTest, TheContentModelRunsWithItsClip) {
  zv::GameObject* object = Create("Pursuer");
  // Inactive while it is being built, so the parts, places and clips are in place before the
  // object is switched on.
  object->SetActive(false);
  auto* guard = object->AddComponent<EnemyController>();
  std::string error;
  ASSERT_TRUE(BuildPursuer(object, *guard, error)) << error;
  object->SetActive(true);
  EXPECT_EQ(object->transform.childCount(), 9u);
  // Far lies behind near, which means a smaller z.
  EXPECT_LT(guard->pointZFar, guard->pointZNear);
  Frames(1);
  auto* animation = object->GetComponent<zv::Animation>();
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->IsPlaying("EnemyIdle"));
  // The idle clip plays until the restart at the near distance; two frames later the run clip must
  // have taken over.
  Modules::distanceEnemy = 1;
  guard->ReStart(false);
  Frames(2);
  EXPECT_TRUE(animation->IsPlaying("EnemyRun"));
  EXPECT_TRUE(object->transform.GetChild(0)->gameObject()->activeSelf());
}

TEST(PursuerContent, ARefusedFileNamesTheField) {
  const std::string dir = testing::TempDir() + "/pursuer_bad";
  std::filesystem::create_directories(dir);
  // The position has two numbers instead of three. The stream is a temporary, closed at the end of
  // this statement, so the file is complete before the builder reads it.
  std::ofstream(dir + "/pursuer.json") << R"({"parts": [{"name": "Body", "position": [0, 1], "size": [1, 1, 1], "color": "#112233"}]})";
  zv::Engine::ResetForTests();
  zv::GameObject* object = zv::Engine::Get().CreateGameObject("Pursuer");
  auto* guard = object->AddComponent<EnemyController>();
  std::string error;
  EXPECT_FALSE(BuildPursuerFrom(dir, object, *guard, error));
  EXPECT_NE(error.find("parts[0].position: expected 3 numbers"), std::string::npos) << error;
  EXPECT_EQ(object->transform.childCount(), 0u);
  zv::Engine::ResetForTests();
}

TEST(PursuerContent, WrongTypesAndNullsAreRefusedNamingTheField) {
  // `part` is the opening of a part's JSON, and `field` the path the error must give. The 1e300 is
  // valid JSON but far beyond a float's largest value, about 3.4e38, so it has to be refused
  // rather than become infinity.
  struct Case {
    const char* part;
    const char* field;
  } cases[] = {
      {R"("name": 5, "shape": "box")", "parts[0].name"},
      {R"("name": null, "shape": "box")", "parts[0].name"},
      {R"("name": "Body", "shape": 5)", "parts[0].shape"},
      {R"("name": "Body", "shape": null)", "parts[0].shape"},
      {R"("name": "Body", "shape": "sphere", "radius": "big")", "parts[0].radius"},
      {R"("name": "Body", "shape": "box", "pivot": [0, 1e300, 0])", "parts[0].pivot"},
  };
  const std::string dir = testing::TempDir() + "/pursuer_types";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    // Splices the fragment in front of otherwise valid fields, so the first case becomes
    // `{"parts": [{"name": 5, "shape": "box", "position": ...`.
    std::ofstream(dir + "/pursuer.json") << "{\"parts\": [{" << c.part
                                         << R"(, "position": [0, 1, 0], "size": [1, 1, 1], "color": "#112233"}]})";
    zv::Engine::ResetForTests();
    zv::GameObject* object = zv::Engine::Get().CreateGameObject("Pursuer");
    auto* guard = object->AddComponent<EnemyController>();
    std::string error;
    EXPECT_FALSE(BuildPursuerFrom(dir, object, *guard, error)) << c.part;
    // Matching from the file name through the colon after the field pins the whole path: an error
    // about "parts[0].shape" cannot pass for "parts[0].name".
    EXPECT_NE(error.find("pursuer.json: " + std::string(c.field) + ":"), std::string::npos) << c.part << " -> " << error;
    EXPECT_EQ(object->transform.childCount(), 0u);
  }
  // Here the part is valid and the fault sits beside it at the top level. Only the file name is
  // looked for in the error, not the field.
  const char* roots[] = {R"({"parts": [{"name": "B", "position": [0,1,0], "size": [1,1,1], "color": "#112233"}], "places": 5})",
                         R"({"parts": [{"name": "B", "position": [0,1,0], "size": [1,1,1], "color": "#112233"}], "clips": [7]})",
                         R"({"parts": [{"name": "B", "position": [0,1,0], "size": [1,1,1], "color": "#112233"}], "runClip": null})",
                         R"({"parts": [{"name": "B", "position": [0,1,0], "size": [1,1,1], "color": "#112233"}], "speedMoveNearFar": 1e300})"};
  for (const char* root : roots) {
    std::ofstream(dir + "/pursuer.json") << root;
    zv::Engine::ResetForTests();
    zv::GameObject* object = zv::Engine::Get().CreateGameObject("Pursuer");
    auto* guard = object->AddComponent<EnemyController>();
    std::string error;
    EXPECT_FALSE(BuildPursuerFrom(dir, object, *guard, error)) << root;
    EXPECT_NE(error.find("pursuer.json: "), std::string::npos) << error;
  }
  zv::Engine::ResetForTests();
}

}  // namespace

namespace {

// Each broken file is refused with the field named and leaves the object bare.
TEST(PursuerContent, BrokenShapesPlacesAndClipsAreRefused) {
  // `message` is a piece of the error, searched for anywhere in it. Indexes count from zero at
  // each level, so the first shape of the first part is "parts[0].shapes[0]".
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {R"({"parts": [{"name": "Arm", "position": [0, 1, 0], "shape": "cone", "color": "#112233"}]})",
       "parts[0].shape: expected box, sphere, capsule or cylinder"},
      {R"({"parts": [{"name": "Arm", "position": [0, 1, 0], "shapes": [{"shape": "capsule", "radius": 0.1, "color": "#112233"}]}]})",
       "parts[0].shapes[0].height: expected a positive number"},
      {R"({"parts": [{"name": "Arm", "position": [0, 1, 0], "shapes": []}]})", "parts[0].shapes: expected a non-empty list"},
      {R"({"parts": [{"name": "Arm", "position": [0, 1, 0], "shapes": [{"size": [1, 1, 1], "color": "red"}]}]})",
       "parts[0].shapes[0].color: expected a colour"},
      {R"({"places": {"near": "close"}, "parts": [{"name": "B", "position": [0, 1, 0], "size": [1, 1, 1], "color": "#112233"}]})",
       "places.near: expected a number"},
      {R"({"places": {"followRunnerLane": 1}, "parts": [{"name": "B", "position": [0, 1, 0], "size": [1, 1, 1], "color": "#112233"}]})",
       "places.followRunnerLane: expected true or false"},
      {R"({"clips": [7], "parts": [{"name": "B", "position": [0, 1, 0], "size": [1, 1, 1], "color": "#112233"}]})",
       "clips[0]: expected a file name"},
      {R"({"parts": [3]})", "parts[0]: expected an object"},
  };
  const std::string dir = testing::TempDir() + "/pursuer_broken";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(dir + "/pursuer.json", std::ios::trunc) << c.file;
    zv::Engine::ResetForTests();
    zv::GameObject* object = zv::Engine::Get().CreateGameObject("Pursuer");
    auto* guard = object->AddComponent<EnemyController>();
    std::string error;
    EXPECT_FALSE(BuildPursuerFrom(dir, object, *guard, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The places and clips cases contain a sound part, so no children here means that a fault
    // elsewhere keeps even good parts from being built.
    EXPECT_EQ(object->transform.childCount(), 0u);
    // The guard itself is checked as well: its near place must still be 0 after a refusal.
    EXPECT_EQ(guard->pointZNear, 0);
  }
  zv::Engine::ResetForTests();
}

}  // namespace
