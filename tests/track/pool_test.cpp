// The segment pool: one segment per fixed step, progress, instances per code.
#include "track_fixture.h"

namespace zvtest {
namespace {

// The two scenes list 3 + 2 = 5 codes, so each fixed step adds 1/5 to the progress: 0.2 after the
// first segment, 1.0 after the fifth. Template() fills list_, so it has to run before list_ is
// handed to the pool.
TEST_F(TrackTest, PoolBuildsOneSegmentPerStepWithProgress) {
  for (const char* c : {"A", "B", "C"}) Template(c);
  zv::GameObject* go = Create("Pool");
  auto* pool = go->AddComponent<CreatePoolTerrains>();
  pool->listTypeTerrain = list_;
  pool->listSceneTerrain = {ListCodeTerrain({"A", "B", "C"}), ListCodeTerrain({"C", "C"})};
  Frames(3, 0.02);
  EXPECT_EQ(pool->runTime, 0) << "nothing is built before CallStart";
  pool->CallStart();
  const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
  for (float e : expected) {
    Frames(1, 0.02);
    EXPECT_FLOAT_EQ(pool->GetPercent(), e);
  }
  // Two steps beyond the last segment: the count has to stay at 5 instead of running on.
  Frames(2, 0.02);
  EXPECT_EQ(pool->runTime, 5);
  ASSERT_EQ(pool->listUseTerrain.size(), 2u);
  ASSERT_EQ(pool->listUseTerrain[0].listTerrain.size(), 3u);
  ASSERT_EQ(pool->listUseTerrain[1].listTerrain.size(), 2u);
  const char* codes[] = {"A", "B", "C"};
  for (int j = 0; j < 3; ++j) {
    zv::GameObject* s = pool->listUseTerrain[0].listTerrain[j].get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SegmentInfo(s)->codeTerrain, codes[j]);
    EXPECT_FALSE(s->activeSelf());
    EXPECT_EQ(s->transform.parent(), &go->transform);
  }
  // A code listed twice gets two instances.
  EXPECT_NE(pool->listUseTerrain[1].listTerrain[0].get(), pool->listUseTerrain[1].listTerrain[1].get());
}

// The unknown code keeps its slot as a null entry, so index 2 still means the third code of the
// scene. Pool() loops until Done(), so a gap must not stall the build either.
TEST_F(TrackTest, PoolLeavesAnEmptyEntryForAMissingTemplate) {
  Template("A");
  auto* pool = Pool({{"A", "Missing", "A"}});
  ASSERT_EQ(pool->listUseTerrain[0].listTerrain.size(), 3u);
  EXPECT_FALSE(pool->listUseTerrain[0].listTerrain[1]);
  EXPECT_TRUE(pool->listUseTerrain[0].listTerrain[2]);
}

}  // namespace
}  // namespace zvtest
