// The game as a player meets it: booted through the loading scene, three runs in
// a row with Home and Play again between them.
#include <cmath>
#include <vector>

#include "common/boot_fixture.h"
#include "platform/object/engine.h"
#include "platform/render/camera.h"
#include "state/modules.h"
#include "track/item_information.h"
#include "track/terrain_controller.h"

namespace {

using zvtest::GameBootTest;

bool ShowsAMesh(zv::GameObject* g) {
  if (!g || !g->activeSelf()) return false;
  std::vector<zv::MeshRenderer*> meshes;
  g->GetComponentsInChildren(meshes, true);
  // Shown once its segment is: active itself, and so is every node down to a mesh.
  for (zv::MeshRenderer* m : meshes) {
    bool shown = m->enabled() && m->mesh;
    for (zv::Transform* t = &m->gameObject()->transform; shown && t != &g->transform; t = t->parent())
      shown = t->gameObject()->activeSelf();
    if (shown) return true;
  }
  return false;
}

// A pickup of that kind on a pooled segment, set up as the track sets it up when
// it lays the segment: its model must be there.
void ExpectPickupModel(TypeItems kind, const char* what) {
  zv::GameObject* pool = Modules::poolTerrains.get();
  ASSERT_NE(pool, nullptr);
  std::vector<ItemInformation*> items;
  pool->GetComponentsInChildren(items, true);
  ItemInformation* found = nullptr;
  for (ItemInformation* item : items)
    if (item->typeItem == kind) found = item;
  ASSERT_NE(found, nullptr) << "no " << what << " pickup on any segment";
  found->gameObject()->SetActive(true);
  found->CallStart();
  EXPECT_TRUE(found->gameObject()->activeSelf()) << "the " << what << " pickup hid itself: no model to show";
  EXPECT_TRUE(ShowsAMesh(found->meshShow.get())) << "the " << what << " pickup has no model";
}

// The menu shows the character with its model and the street around it.
void ExpectMenuScene() {
  zv::GameObject* hero = Modules::mainCharacter.get();
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(hero->activeInHierarchy());
  EXPECT_TRUE(ShowsAMesh(hero)) << "the menu character has no model";
  auto* stream = Modules::myCamera ? Modules::myCamera->GetComponent<TerrainController>() : nullptr;
  ASSERT_NE(stream, nullptr);
  int near = 0;
  for (const auto& segment : stream->listShowTerrain)
    if (segment && segment->activeInHierarchy() && std::abs(segment->transform.position().z) < 80) ++near;
  EXPECT_GT(near, 0) << "no street segment shown near the camera";
}

TEST_F(GameBootTest, ThreeRunsInARowWithHomeAndPlayAgain) {
  SkipGuide();
  // A mission and a challenge taken, so their pickups show on the track.
  for (const char* dialog : {"ButtonMissions", "ButtonChallenge"}) {
    Click(dialog);
    Wait(0.5);
    Click("ButtonApplyCancel");
    Click("ButtonClose");
    Wait(0.5);
  }
  ASSERT_FALSE(Modules::dataMissionsUse.empty());
  ASSERT_FALSE(Modules::dataChallengeUse.empty());
  ASSERT_EQ(Modules::statusGame, StatusGame::menu);
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    if (Modules::statusGame == StatusGame::menu) {
      ExpectMenuScene();
      Play();
    }
    for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) host.Frames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    SetMusic(false);  // only effects are heard
    ExpectPickupModel(TypeItems::missions, "mission");
    ExpectPickupModel(TypeItems::challenge, "letter");
    TakeLoudFrames();
    ASSERT_TRUE(WaitForCrash());
    EXPECT_GT(TakeLoudFrames(), 0) << "no effect reached the sound device";
    ASSERT_TRUE(FinishRun(/*playAgain=*/run == 1));
  }
}

}  // namespace
