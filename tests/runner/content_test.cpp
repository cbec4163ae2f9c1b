// The items and effects content: every pickup and worn item is built and fits
// every character, the effect pools are filled to their sizes, and a broken file
// says which file and which field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "track/items_fixture.h"
#include "platform/anim/particles.h"
#include "platform/render/camera.h"
#include "runner/hero_catalogue.h"
#include "runner/hero_controller.h"
#include "track/hero_items_content.h"
#include "track/effects.h"
#include "track/effects_content.h"
#include "track/high_items_controller.h"
#include "track/air_line_entries.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Loads the shipped items and effects, looks templates up by name, and places or plays copies of
// them; the derived fixture below loads a damaged copy of the content instead. The loaders fill
// static tables, so a test calls Load and asserts its result before it reads a template. Worn
// items depend on two loads, because the characters supply the body codes and bones they are
// placed on. The failing cases go through LoadFrom with a folder of their own and check only the
// returned flag and the error text.
class ContentTest : public itemstest::ItemsTest {};

TEST_F(ContentTest, EveryPickupIsBuiltWithItsModelFirstAndPowerUpsInARing) {
  std::string error;
  ASSERT_TRUE(HeroItemsContent::Load(error)) << error;
  struct Case {
    const char* name;
    TypeItems kind;
    bool ring;
  } cases[] = {
      {"coin", TypeItems::coin, false},           {"key", TypeItems::key, false},
      {"sneaker", TypeItems::sneaker, true},      {"magnet", TypeItems::magnet, true},
      {"jetpack", TypeItems::jetpack, true},      {"trampoline", TypeItems::trampoline, false},
      {"xpoint", TypeItems::xpoint, true},        {"hoverboard", TypeItems::hoverboard, true},
      {"scoreBooster", TypeItems::scoreBooster, true}, {"headStart", TypeItems::headStart, true},
      {"mysteryBox", TypeItems::mysteryBox, false}, {"hoverbike", TypeItems::hoverbike, true},
      {"balloon", TypeItems::balloon, false},     {"missions", TypeItems::missions, true},
      {"letter", TypeItems::challenge, false},    {"bonusChest", TypeItems::boxBonus, false},
      {"roadBonus", TypeItems::roadBonus, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zv::GameObject* t = HeroItemsContent::Pickup(c.name);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->GetComponent<ItemInformation>(), nullptr);
    EXPECT_EQ(t->GetComponent<ItemInformation>()->typeItem, c.kind);
    const zv::Collider* trigger = t->GetComponent<zv::Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // The model has to be child 0; a part added ahead of it in the pickup would be taken for the
    // model here.
    const zv::Transform* model = t->transform.GetChild(0);
    ASSERT_NE(model, nullptr);
    const zv::MeshRenderer* mesh = model->gameObject()->GetComponent<zv::MeshRenderer>();
    ASSERT_TRUE(mesh && mesh->mesh);
    EXPECT_GT(mesh->mesh->triangleCount(), 0u);
    // The ring is searched for under the model, not under the pickup's root. The comparison works
    // both ways: a coin with a ring fails just as a magnet without one does.
    const zv::GameObject* ring = Modules::GetChildGameObject(model->gameObject(), "Ring");
    EXPECT_EQ(ring != nullptr, c.ring);
    if (ring) {
      EXPECT_GT(ring->GetComponent<zv::MeshRenderer>()->material->emission.r, 0.5f) << "the ring glows";
    }
  }
  // The rows have distinct names and all were found above, so equal counts mean that no pickup
  // lacks a row. A new pickup in the content needs a new row here.
  EXPECT_EQ(HeroItemsContent::pickups.size(), std::size(cases));
}

TEST_F(ContentTest, WornItemsFitEveryCharacter) {
  std::string error;
  ASSERT_TRUE(HeroCatalogue::Load(error)) << error;
  ASSERT_TRUE(HeroItemsContent::Load(error)) << error;
  // Has to run before the table below, which copies raw pointers out of the Modules fields. The
  // balloon is read from the worn table directly.
  HeroItemsContent::AssignModules();
  const std::pair<const char*, zv::GameObject*> worn[] = {
      {"ShoeLeft", Modules::itemShoeLeft.get()}, {"ShoeRight", Modules::itemShoeRight.get()},
      {"Magnet", Modules::itemMagnet.get()},     {"Rocket", Modules::itemRocket.get()},
      {"Cable", Modules::itemCable.get()},       {"Balloon", HeroItemsContent::worn["Balloon"].get()},
  };
  ASSERT_FALSE(HeroCatalogue::heroes.empty());
  for (const auto& ref : HeroCatalogue::heroes) {
    // Items are attached to a copy, so the shared character template stays bare for later tests.
    zv::GameObject* hero = zv::Instantiate(ref.get());
    const std::string code = hero->GetComponent<HeroController>()->codeBody;
    for (const auto& [name, item] : worn) {
      SCOPED_TRACE(code + " " + name);
      ASSERT_NE(item, nullptr);
      // The body code selects the placement, and a null result means that this body has none for
      // the item.
      zv::GameObject* placed = Modules::SetModelUseItem(&hero->transform, code, item, name, true);
      ASSERT_NE(placed, nullptr) << "a placement on an existing bone";
      // Finding the placed object under the item's name shows that it hangs somewhere below the
      // character and carries the name passed in.
      EXPECT_EQ(Modules::GetChildGameObject(hero, name), placed);
      EXPECT_TRUE(placed->activeSelf()) << "shown with the character";
    }
    zv::Destroy(hero);
  }
}

TEST_F(ContentTest, EffectPoolsAreFilledAndPlayOneEffectEach) {
  std::string error;
  ASSERT_TRUE(EffectsContent::Load(error)) << error;
  for (const char* name :
       {"coinAppear", "coinTaken", "itemTaken", "reviveBurst", "hoverboardCrash", "speedLines", "boardSparks"}) {
    SCOPED_TRACE(name);
    const zv::GameObject* e = EffectsContent::Effect(name);
    ASSERT_NE(e, nullptr);
    const zv::ParticleSystem* p = e->GetComponent<zv::ParticleSystem>();
    ASSERT_NE(p, nullptr);
    // An effect that started by itself would also upset the count of playing pool entries at the
    // end of this test.
    EXPECT_FALSE(p->playOnAwake);
  }
  EXPECT_TRUE(EffectsContent::Effect("speedLines")->GetComponent<zv::ParticleSystem>()->loop);

  zv::GameObject* pool = Create("PoolOthers");
  HighItemsController* air = pool->AddComponent<HighItemsController>();
  zvtest::AddRunnerEntries(zvtest::Calls());
  zvtest::AddAirLineEntries(zvtest::Calls());
  EffectsContent::FillPools(*air, &pool->transform);
  // Sizes are compared with the loaded pool definitions, so the content can change them without an
  // edit here.
  EXPECT_EQ(static_cast<int>(air->listParCoins.size()), EffectsContent::pools["listParCoins"].size);
  EXPECT_EQ(static_cast<int>(air->listParEatCoins.size()), EffectsContent::pools["listParEatCoins"].size);
  EXPECT_EQ(static_cast<int>(air->listParEatItems.size()), EffectsContent::pools["listParEatItems"].size);
  // Checked first because the counting loop below uses the component without a null test.
  for (const auto& entry : air->listParEatItems) ASSERT_NE(entry->GetComponent<PlayParticle>(), nullptr);
  // Two effects in the same frame must take two different entries. If the second call restarted
  // the entry of the first, the count would be 1 instead of 2.
  air->PlayEffectEatItems({0, 1, 4});
  air->PlayEffectEatItems({5, 1, 4});
  Frames(1);
  int playing = 0;
  for (const auto& entry : air->listParEatItems) playing += entry->GetComponent<PlayParticle>()->IsPlay() ? 1 : 0;
  EXPECT_EQ(playing, 2);
}

// A copy of the content folder with one file changed.
class BrokenContentTest : public ContentTest {
 protected:
  fs::path folder;
  void SetUp() override {
    ContentTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("zv_items_content_" + std::to_string(::getpid()));
    // Leftovers must go first: fs::copy without an overwrite option reports an error when a target
    // file already exists.
    fs::remove_all(folder);
    for (const char* sub : {"items", "effects", "characters"}) {
      fs::create_directories(folder / sub);
      fs::copy(fs::path(ZV_CONTENT_DIR) / sub, folder / sub, fs::copy_options::recursive);
    }
  }
  void TearDown() override {
    fs::remove_all(folder);
    ContentTest::TearDown();
  }
  // Rewrites one JSON file of the copy. Indexing a non-const json object adds a missing key
  // instead of failing, so a misspelt path in a change can leave the real field valid.
  void Edit(const char* file, const std::function<void(json&)>& change) {
    const fs::path path = folder / file;
    json j;
    {
      // The inner scope closes the input before the same file is opened for writing.
      std::ifstream in(path);
      in >> j;
    }
    change(j);
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before a loader opens it.
    std::ofstream(path) << j.dump();
  }
};

TEST_F(BrokenContentTest, ErrorsNameTheFileAndTheField) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(json&)> change;
    // Text expected within the error. A removed placement is reported at its list,
    // worn.Magnet.placements, while a bad value inside an entry is reported with its index, as in
    // placements[0].nameBoneAdd.
    const char* field;
  } cases[] = {
      {"a body without placement", "items/items.json",
       [](json& j) { j["worn"]["Magnet"]["placements"].erase(1); }, "worn.Magnet.placements"},
      {"a bone the body lacks", "items/items.json",
       [](json& j) { j["worn"]["Rocket"]["placements"][0]["nameBoneAdd"] = "Tail"; },
       "worn.Rocket.placements[0].nameBoneAdd"},
      {"an unknown pickup kind", "items/items.json", [](json& j) { j["pickups"]["coin"]["kind"] = "gem"; },
       "pickups.coin.kind"},
      {"a colour that is no colour", "items/items.json",
       [](json& j) { j["pickups"]["key"]["parts"][0]["color"] = "teal-ish"; }, "pickups.key.parts[0].color"},
      {"an unknown shape", "items/items.json", [](json& j) { j["pickups"]["magnet"]["parts"][1]["shape"] = "torus"; },
       "pickups.magnet.parts[1].shape"},
      {"a pool of a missing effect", "effects/effects.json",
       [](json& j) { j["pools"]["listParEatCoins"]["effect"] = "confetti"; }, "pools.listParEatCoins.effect"},
      {"a pool too large", "effects/effects.json", [](json& j) { j["pools"]["listParCoins"]["size"] = 5000; },
       "pools.listParCoins.size"},
      {"a burst above the pool of particles", "effects/effects.json",
       [](json& j) { j["effects"]["coinTaken"]["bursts"][0][1] = 999; }, "effects.coinTaken.bursts[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copies the content afresh, so that one case's damage is not still there when the next case
    // is loaded.
    SetUp();
    Edit(c.file, c.change);
    std::string error;
    // True when the path begins with "items": "items/items.json" matches at 0, while
    // "effects/effects.json" gives npos and goes to the effects loader.
    const bool items = std::string(c.file).rfind("items", 0) == 0;
    const bool ok = items ? HeroItemsContent::LoadFrom(folder.string(), error)
                          : EffectsContent::LoadFrom(folder.string(), error);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find((folder / c.file).string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    TearDown();
  }
  // The last pass of the loop deleted the folder. Without a new copy the stream below could not
  // create its file, and it would fail without a message.
  SetUp();
  // Opening the stream truncates the file, so this text is all that remains. With nothing parsed
  // there is no field to name, and only the syntax message is checked.
  std::ofstream(folder / "effects/effects.json") << "{ not json";
  std::string error;
  EXPECT_FALSE(EffectsContent::LoadFrom(folder.string(), error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

}  // namespace
