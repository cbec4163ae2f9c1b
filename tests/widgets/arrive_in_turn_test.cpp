// Lines that arrive one after another and a box that wiggles: each in turn, and
// each back exactly as it was when done.
#include "common/fixture.h"
#include "widgets/arrive_in_turn.h"

namespace {

using zv::Vec3;

class PieceMotionTest : public zvtest::EngineTest {};

TEST_F(PieceMotionTest, LinesArriveOneAfterAnotherAndEndAsTheyWere) {
  zv::GameObject* list = Create("List");
  std::vector<zv::GameObject*> lines;
  for (int i = 0; i < 5; ++i) lines.push_back(Create(("Line" + std::to_string(i)).c_str(), &list->transform));
  lines[4]->SetActive(false);  // not shown: left alone
  auto* arrive = list->AddComponent<ArriveInTurn>();
  Frames(1);
  arrive->Play();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i]->transform.localScale.x, 0) << i;
  Frames(6);  // 0.1 s: the first two have started, the last two not yet
  EXPECT_GT(lines[0]->transform.localScale.x, lines[1]->transform.localScale.x);
  EXPECT_GT(lines[1]->transform.localScale.x, 0);
  EXPECT_EQ(lines[3]->transform.localScale.x, 0);
  for (zv::GameObject* l : lines) EXPECT_EQ(l->transform.localScale.y, 1) << "a line keeps its height";
  Run(1.0);
  EXPECT_FALSE(arrive->playing());
  for (zv::GameObject* l : lines) EXPECT_EQ(l->transform.localScale, Vec3(1, 1, 1));
  // Played again mid-way, or the list hidden: nothing is left part-grown.
  arrive->Play();
  Frames(3);
  arrive->Play();
  Frames(2);
  list->SetActive(false);
  for (zv::GameObject* l : lines) EXPECT_EQ(l->transform.localScale, Vec3(1, 1, 1));
}

TEST_F(PieceMotionTest, TheBoxWigglesNowAndThenShakesHardAndComesToRest) {
  zv::GameObject* box = Create("Box");
  box->transform.localScale = {2, 2, 2};
  auto* wiggle = box->AddComponent<Wiggle>();
  Frames(1);
  float most = 0;
  for (int i = 0; i < 3 * 60; ++i) {
    Frames(1);
    float z = box->transform.localEulerAngles().z;
    most = std::max(most, std::fabs(z > 180 ? z - 360 : z));
  }
  EXPECT_GT(most, 2.0f) << "it wiggles while it waits";
  EXPECT_LE(most, wiggle->idleDegrees + 0.01f);
  wiggle->Burst(0.35f);
  float hard = 0;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    float z = box->transform.localEulerAngles().z;
    hard = std::max(hard, std::fabs(z > 180 ? z - 360 : z));
  }
  EXPECT_GT(hard, wiggle->idleDegrees) << "the tap shakes it harder";
  box->SetActive(false);
  EXPECT_EQ(box->transform.localScale, Vec3(2, 2, 2));
  EXPECT_NEAR(box->transform.localEulerAngles().z, 0, 1e-3);
}

}  // namespace
