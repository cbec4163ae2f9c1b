// The boundary table: filled once, completely, by the scene builder, and assigned
// nowhere else in src/; a table with a hole or a second table stops the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/boot_fixture.h"
#include "platform/anim/particles.h"
#include "platform/object/engine.h"
#include "scenes/boundary_fill.h"
#include "scenes/game_scenes.h"
#include "state/boundary.h"
#include "state/modules.h"
#include "widgets/ui_access.h"

namespace {

using zvtest::GameBootTest;

TEST_F(GameBootTest, EveryBoundaryEntryIsFilledOnceTheMainSceneIsBuilt) {
  ASSERT_EQ(zv::Engine::Get().activeScene().name, scenes::kMainScene);
  ASSERT_TRUE(Boundary::Installed());
  EXPECT_EQ(&Boundary::Get(), &scenes::GameBoundary());
  EXPECT_EQ(Boundary::Unfilled(Boundary::Get()), std::vector<std::string>{});
  // A relaunch in the same process builds the scenes again: the same table stays.
  Relaunch();
  EXPECT_EQ(&Boundary::Get(), &scenes::GameBoundary());
}

// The runner's effects: playing one that already plays carries on with it, its
// particles and its clock kept (a restart is a stop, then a play).
TEST_F(GameBootTest, PlayingAPlayingEffectDoesNotRestartIt) {
  zv::GameObject* effect = Modules::parSpeedFly.get();
  ASSERT_NE(effect, nullptr);
  auto* particles = effect->GetComponent<zv::ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  ui::PlayParticles(effect);
  particles->Simulate(0.3f);
  const float time = particles->time();
  const int count = particles->particleCount();
  ASSERT_GT(count, 0);
  ui::PlayParticles(effect);
  EXPECT_EQ(particles->time(), time);
  EXPECT_EQ(particles->particleCount(), count);
  ui::StopParticles(effect);
  ui::PlayParticles(effect);
  EXPECT_TRUE(particles->isPlaying());
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Only the scene builder's filler sets entries or installs a table (the table's
// own file defines Install); the names come from the table itself, so a new
// entry is checked too.
TEST(BoundarySource, NothingOutsideTheFillerAssignsAnEntry) {
  const std::vector<std::string> names = Boundary::Unfilled(Boundary{});
  ASSERT_GE(names.size(), 20u);  // every entry of an empty table
  std::string alternatives;
  for (const std::string& n : names) alternatives += (alternatives.empty() ? "" : "|") + n;
  const std::regex assign("(\\.|->)\\s*(" + alternatives + ")\\s*=[^=]");
  const std::regex install("Boundary::Install(ForTests)?\\s*\\(");
  const std::filesystem::path filler = std::filesystem::path("src") / "scenes" / "boundary_fill.cpp";
  ASSERT_TRUE(std::filesystem::exists(filler)) << "run from the source folder";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc")) continue;
    ++files;
    if (entry.path() == filler) continue;
    const std::string text = ReadAll(entry.path());
    std::smatch m;
    EXPECT_FALSE(std::regex_search(text, m, assign)) << entry.path() << " sets the entry: " << m.str();
    if (entry.path().parent_path() != std::filesystem::path("src") / "state" || entry.path().stem() != "boundary") {
      EXPECT_FALSE(std::regex_search(text, m, install)) << entry.path() << " installs a boundary table";
    }
  }
  EXPECT_GT(files, 100);
  // The filler really is where the entries are set.
  const std::string text = ReadAll(filler);
  for (const std::string& n : names)
    EXPECT_NE(text.find("b." + n + " = "), std::string::npos) << n << " is not set by the filler";
}

class BoundaryDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Boundary::ResetForTests();
  }
  void TearDown() override { Boundary::ResetForTests(); }
};

TEST_F(BoundaryDeathTest, AnEmptyEntryIsRefusedByName) {
  Boundary partial = scenes::GameBoundary();
  partial.groundNear = nullptr;
  partial.startBuyKeys = nullptr;
  EXPECT_EQ(Boundary::Unfilled(partial), (std::vector<std::string>{"groundNear", "startBuyKeys"}));
  EXPECT_DEATH(Boundary::Install(partial), "empty entries: groundNear, startBuyKeys");
}

TEST_F(BoundaryDeathTest, ASecondTableIsRefusedAndTheSameOneIsKept) {
  scenes::InstallBoundary();
  scenes::InstallBoundary();  // the main scene built again
  EXPECT_EQ(&Boundary::Get(), &scenes::GameBoundary());
  static const Boundary other = scenes::GameBoundary();
  EXPECT_DEATH(Boundary::Install(other), "filled a second time");
}

TEST_F(BoundaryDeathTest, ACallBeforeTheTableIsInstalledStopsTheProgram) {
  EXPECT_DEATH(Boundary::Get().handleGameOver(), "before the scene builder filled it");
}

}  // namespace
