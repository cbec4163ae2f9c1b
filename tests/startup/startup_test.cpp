// Start-up: the loading label's dots, the tap-to-play rule of the loader with the
// real segment pool, and the self-hiding helper.
#include <gtest/gtest.h>

#include "common/game_fixture.h"
#include "localisation/all_languages.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "art/icons.h"
#include "scenes/world.h"
#include "widgets/generic_components.h"
#include "startup/loading.h"
#include "state/modules.h"
#include "track/create_pool_terrains.h"

namespace {

// Modules holds static state that outlives a test, so it is reset on both sides of each one, and
// nothing set here leaks into the next test.
class StartupTest : public zvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Modules::ResetForTests();
    zv::Input::EnsureSystem();
    // Drops input left by an earlier test; a leftover Space press could count as the tap the
    // loader waits for.
    zv::Input::Clear();
    std::string error;
    // The language table also outlives a test, so Load runs only when nothing has loaded it yet.
    ASSERT_TRUE(AllLanguages::loaded() || AllLanguages::Load(error)) << error;
  }
  void TearDown() override {
    Modules::ResetForTests();
    GameTest::TearDown();
  }
};

TEST_F(StartupTest, TheLoadingLabelCyclesItsDots) {
  zv::GameObject* g = Create("Loading");
  auto* label = g->AddComponent<zv::Label>();
  auto* dots = g->AddComponent<TextLoading>();
  dots->textLoading = label;
  dots->CallStart();
  const std::string base = AllLanguages::topLoading[0];
  const std::string expected[] = {base + ".", base + "..", base + "...", base, base + "."};
  // Readings fall at about 0.6, 1.6, 2.6, 3.6 and 4.6 s. The fourth finds the bare text and the
  // fifth one dot again, which shows the cycle starting over.
  Run(0.6);
  for (const std::string& e : expected) {
    EXPECT_EQ(label->text, e) << "at " << zv::Time::time << " s";
    Run(1.0);
  }
}

TEST_F(StartupTest, TapToPlayOnlyOnceTheSceneIsHeldAndThePoolIsBuilt) {
  // A substitute main scene with a single marker object: finding the marker later proves that the
  // loader changed scenes.
  engine().RegisterScene("GameMain", [](zv::Scene& s) { s.CreateGameObject("MainMarker"); });
  zv::GameObject* others = Create("PoolOthers");
  zv::GameObject* pool = Create("PoolTerrains");
  std::string error;
  ASSERT_TRUE(scenes::BuildWorldContent(others, pool, error)) << error;
  zv::GameObject* tap = Create("PressAnyKey");
  tap->AddComponent<zv::Label>();
  zv::GameObject* loaderObject = Create("Loader");
  loaderObject->SetActive(false);  // wakes once its references are set, as in a loading scene
  auto* loader = loaderObject->AddComponent<LoadController>();
  loader->pressAnyKey = tap;
  loader->poolTerrains = pool;
  loader->poolOthers = others;
  loaderObject->SetActive(true);
  Frames(2);
  EXPECT_FALSE(tap->activeSelf());
  // The pool must still be unfinished here, or the early tap below would prove nothing.
  EXPECT_LT(pool->GetComponent<CreatePoolTerrains>()->GetPercent(), 1.0f);
  // A tap while the pool is still being built does nothing.
  zv::Input::PressKey(zv::Key::Space);
  Frames(3);
  EXPECT_EQ(engine().activeScene().Find("MainMarker"), nullptr);
  // The build is spread over frames; the cap of 2000 makes a stalled one fail the assertion below
  // instead of hanging.
  for (int i = 0; i < 2000 && !loader->readyForTap(); ++i) Frames(1);
  ASSERT_TRUE(loader->readyForTap());
  EXPECT_TRUE(tap->activeSelf());
  EXPECT_EQ(tap->GetComponent<zv::Label>()->text, AllLanguages::menuTapToPlay[0]);
  // The early press must not have been remembered, so a fresh one is needed.
  zv::Input::PressKey(zv::Key::Space);
  Frames(4);
  EXPECT_NE(engine().activeScene().Find("MainMarker"), nullptr);
}

TEST_F(StartupTest, AutoDisableMeWaitsForAPicture) {
  zv::GameObject* g = Create("Placeholder");
  auto* image = g->AddComponent<zv::Image>();
  g->AddComponent<AutoDisableMe>()->imageCheck = image;
  Run(0.5);
  EXPECT_TRUE(g->activeSelf());
  // The sprite is the only thing changed between the two checks, so the hiding must come from it
  // and not from elapsed time.
  image->sprite = art::GetIcon("avatar");
  Run(0.1);
  EXPECT_FALSE(g->activeSelf());
}

}  // namespace
