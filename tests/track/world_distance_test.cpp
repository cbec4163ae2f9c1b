// The distance behind the track: it shows the look of the scenery the stream runs
// and puts the sky on it, it moves by the clock alone (never drawing from the
// game's random generator), and the lowest effect level holds it still.
#include "common/fixture.h"

#include "platform/device/device.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/time/time.h"
#include "state/modules.h"
#include "track/terrain_controller.h"
#include "track/track_content.h"
#include "track/world_distance.h"

namespace {

// Builds the distant scenery from the real track content and checks that it follows the scene of
// the stream, colours the sky and fog, and moves without random draws. The tests choose a scene by
// writing indexScenesNow on the stream, which is never started laying, and one frame later the
// distance shows the matching look. Sky and fog live in the global RenderSettings, so these are
// reset before and after each test. SetUp installs a sky material before building, because the
// colours are read back from it.
class WorldDistanceTest : public zvtest::EngineTest {
 protected:
  TrackContent content;
  TerrainController* stream = nullptr;
  WorldDistance* distance = nullptr;

  void SetUp() override {
    EngineTest::SetUp();
    Modules::ResetForTests();
    std::string error;
    ASSERT_TRUE(LoadTrackContent(zv::Device::contentFolder() + "/track", content, error)) << error;
    zv::RenderSettings::Reset();
    zv::RenderSettings::skybox = std::make_shared<zv::Material>(zv::Color{1, 1, 1, 1}, zv::MaterialKind::Sky);
    zv::GameObject* world = Create("World");
    zv::GameObject* cam = Create("Camera", &world->transform);
    stream = cam->AddComponent<TerrainController>();
    distance = WorldDistance::Build(cam, content, stream);
  }
  void TearDown() override {
    zv::RenderSettings::Reset();
    Modules::ResetForTests();
    EngineTest::TearDown();
  }
  // Finds the look by name and returns a pointer into the distance's own list, or null when no
  // look has the shown name, so callers check it before use.
  world_distance::LookDistance* Shown() {
    for (auto& d : distance->looks)
      if (d.name == distance->shownLook()) return &d;
    return nullptr;
  }
  // Lets a test prove that the previous look was hidden when a new one came up; a look without a
  // root counts as hidden.
  int ActiveRoots() {
    int n = 0;
    for (auto& d : distance->looks) n += d.root && d.root->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(WorldDistanceTest, ShowsTheRunningSceneryAndPutsTheSkyOnIt) {
  ASSERT_EQ(distance->looks.size(), content.looks.size());
  for (int i = 0; i < static_cast<int>(content.scenes.size()); ++i) {
    SCOPED_TRACE(content.scenes[static_cast<size_t>(i)].name);
    stream->indexScenesNow = i;
    Frames(1);
    const TrackLook* look = content.FindLook(content.scenes[static_cast<size_t>(i)].look);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(distance->shownLook(), look->name);
    EXPECT_EQ(ActiveRoots(), 1);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_TRUE(Shown()->root->activeSelf());
    EXPECT_EQ(zv::RenderSettings::skybox->skyTop, look->skyTop);
    EXPECT_EQ(zv::RenderSettings::skybox->skyHorizon, look->skyHorizon);
    EXPECT_EQ(zv::RenderSettings::fogColor, look->fog);
  }
}

TEST_F(WorldDistanceTest, EverySceneryHasSomethingThatMovesOrLightsUp) {
  // A check on the content as much as on the code: a look added without drifters, lights or puffs
  // fails here under its name.
  for (const auto& d : distance->looks) {
    SCOPED_TRACE(d.name);
    EXPECT_GT(d.drifters.size() + d.lights.size() + d.puffs.size(), 0u);
  }
}

TEST_F(WorldDistanceTest, MovesByTheClockWithoutTheGamesRandomGenerator) {
  for (const std::string name : {"city", "rail", "market"}) {
    SCOPED_TRACE(name);
    for (int i = 0; i < static_cast<int>(content.scenes.size()); ++i)
      if (content.scenes[static_cast<size_t>(i)].look == name) stream->indexScenesNow = i;
    Frames(1);
    ASSERT_EQ(distance->shownLook(), name);
    world_distance::LookDistance* d = Shown();
    // Start positions are stored with the drifters first and then the puffs. The comparison below
    // walks them in the same order with one index, so both places must change together.
    std::vector<zv::Vec3> before;
    for (auto& dr : d->drifters) before.push_back(dr.object->transform.localPosition);
    for (auto& p : d->puffs) before.push_back(p.object->transform.localPosition);
    const zv::Random::State random = zv::Random::state();
    Run(3.0);
    // The distance shares the process with the game's generator, and a single extra draw would
    // shift every later random choice of a run.
    EXPECT_EQ(zv::Random::state().draws, random.draws);
    size_t k = 0, moved = 0;
    for (auto& dr : d->drifters) moved += dr.object->transform.localPosition == before[k++] ? 0 : 1;
    for (auto& p : d->puffs) moved += p.object->transform.localPosition == before[k++] ? 0 : 1;
    EXPECT_EQ(moved, before.size());
  }
}

TEST_F(WorldDistanceTest, LightsStayInRangeAndChange) {
  using world_distance::Light;
  for (Light::Kind kind : {Light::Kind::Flicker, Light::Kind::Blink, Light::Kind::Spark}) {
    Light l;
    l.kind = kind;
    l.rate = 6;
    l.seed = 17;
    // Both start outside the range of 0 to 1, so the first sample replaces them.
    float lo = 2, hi = -1;
    // 6000 samples at 60 per second cover 100 seconds of the light's life. Brightness takes the
    // time as an argument, so no frames have to run.
    for (int i = 0; i < 6000; ++i) {
      float b = world_distance::Brightness(l, i / 60.0f);
      lo = std::min(lo, b);
      hi = std::max(hi, b);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.25f) << static_cast<int>(kind);
    if (kind == Light::Kind::Flicker) {
      EXPECT_GT(lo, 0.35f) << "a lantern wavers, it does not go out";
    }
  }
}

TEST_F(WorldDistanceTest, TheRoadsLanternsFlickerAtTheMarket) {
  for (int i = 0; i < static_cast<int>(content.scenes.size()); ++i)
    if (content.scenes[static_cast<size_t>(i)].look == "market") stream->indexScenesNow = i;
  std::vector<zv::Color> seen;
  // One colour that differs from the first is enough, since the flicker has no fixed value to
  // compare with at a given frame.
  for (int f = 0; f < 120; ++f) {
    Frames(1);
    seen.push_back(world_distance::LanternMaterial(0)->emission);
  }
  EXPECT_NE(std::find_if(seen.begin(), seen.end(), [&](zv::Color c) { return !(c == seen.front()); }), seen.end());
}

TEST_F(WorldDistanceTest, TheLowestEffectLevelHoldsItStill) {
  // Set before the first frame, so the distance never moves at a higher level. The look must still
  // be shown with its drifters; only their motion stops.
  Modules::reducedEffect = 2;
  Frames(1);
  world_distance::LookDistance* d = Shown();
  ASSERT_NE(d, nullptr);
  ASSERT_FALSE(d->drifters.empty());
  // A copy of the position, taken after the look has been placed, so the two seconds that follow
  // are compared with a settled start.
  zv::Vec3 at = d->drifters.front().object->transform.localPosition;
  Run(2.0);
  EXPECT_EQ(d->drifters.front().object->transform.localPosition, at);
}

}  // namespace
