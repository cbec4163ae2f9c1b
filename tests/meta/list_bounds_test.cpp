// Every list of the content has a bound of its own: a copy of the shipped content
// with one list grown one entry past it is refused by that file's loader, with a
// message naming the file and the list, before any of the list is built.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "common/game_fixture.h"
#include "localisation/all_languages.h"
#include "meta/missions_content.h"
#include "platform/anim/anim_content.h"
#include "platform/device/device.h"
#include "pursuer/pursuer_model.h"
#include "runner/hero_catalogue.h"
#include "track/hero_items_content.h"
#include "state/modules.h"
#include "track/effects_content.h"
#include "track/track_content.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadText(const fs::path& path) {
  // A file that cannot be opened yields an empty string here; json::parse then throws on it, so a
  // wrong path in a case still fails the test.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "characters[0].parts" -> the node at that place.
json& At(json& root, const std::string& place) {
  // A pointer does the walking because a reference cannot be rebound. For "characters[0].parts"
  // the first step is "characters[0]": the key is the text before the bracket, and stoul reads
  // "0]" as 0, stopping at the bracket. The second step, "parts", has no bracket and is used
  // whole.
  json* node = &root;
  std::stringstream steps(place);
  std::string step;
  while (std::getline(steps, step, '.')) {
    const size_t bracket = step.find('[');
    // On a json that is not const, [] adds a null member for a missing key, so a misspelt place is
    // not reported here but only by what is done with the node afterwards.
    node = &(*node)[step.substr(0, bracket)];
    if (bracket != std::string::npos) node = &(*node)[std::stoul(step.substr(bracket + 1))];
  }
  return *node;
}

// Grows a list to `count` entries with copies of its first one, each copy given
// names of its own so that only the length is wrong.
void Grow(json& list, size_t count) {
  if (list.is_array()) {
    // Held by value, because the inserts below shift the array. The list must have at least one
    // entry, as front() of an empty array is undefined. A list of 3 grown to 65 takes i from 3 to
    // 64 and gains 62 copies, each with its own suffix.
    const json first = list.front();
    for (size_t i = list.size(); i < count; ++i) {
      json copy = first;
      for (const char* key : {"name", "code", "idHero", "idSkis"})
        if (copy.is_object() && copy.contains(key) && copy[key].is_string())
          copy[key] = copy[key].get<std::string>() + "Copy" + std::to_string(i);
      list.insert(list.begin(), copy);  // keys keep their time order
    }
  } else {
    const json first = list.begin().value();
    const std::string key = list.begin().key();
    // The loop ends on the size rather than on i, so a generated name the object already holds
    // cannot leave it short.
    for (size_t i = 1; list.size() < count; ++i) list[key + "Copy" + std::to_string(i)] = first;
  }
}

class ContentListBounds : public zvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Modules::ResetForTests();
    // The process id keeps test programs running side by side out of each other's folder. Any
    // leftover is removed first, because fs::copy without an overwrite option fails on files that
    // already exist.
    folder_ = fs::path(testing::TempDir()) / ("zv-list-bounds-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::copy(zv::Device::contentFolder(), folder_, fs::copy_options::recursive);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    GameTest::TearDown();
  }
  // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
  // closed before a loader opens it.
  void Write(const std::string& file, const json& doc) { std::ofstream(folder_ / file) << doc.dump(); }
  json Read(const std::string& file) { return json::parse(ReadText(folder_ / file)); }

  // The loader the game reads `file` with; its message, empty when it accepts.
  std::string Load(const std::string& file) {
    // The path's prefix picks the loader. Clips must be tested before the general "anim/" branch,
    // which reads what is left there as a controller, and a file in none of these folders, such as
    // config.json, falls through to CheckConfig. What a loader fills in locally is dropped; only
    // its message matters.
    const std::string folder = folder_.string();
    std::string error;
    const auto starts = [&](const char* prefix) { return file.rfind(prefix, 0) == 0; };
    if (starts("characters/") || starts("boards/")) HeroCatalogue::LoadFrom(folder, error);
    else if (starts("items/")) HeroItemsContent::LoadFrom(folder, error);
    else if (starts("effects/")) EffectsContent::LoadFrom(folder, error);
    else if (starts("missions/")) MissionsContent::LoadFrom(folder, error);
    else if (starts("track/")) {
      TrackContent content;
      LoadTrackContent(folder + "/track", content, error);
    } else if (file.find(".clip.json") != std::string::npos && starts("anim/")) {
      std::shared_ptr<const zv::AnimationClip> clip;
      error = zv::LoadClipFile(folder + "/" + file, clip);
    } else if (starts("anim/")) {
      std::shared_ptr<const zv::AnimatorController> controller;
      error = zv::LoadControllerFile(folder + "/" + file, controller);
    } else if (starts("pursuer/")) {
      PursuerLook look;
      ReadPursuer(ReadText(folder_ / file), folder + "/" + file, look, error);
    } else if (starts("lang/")) {
      AllLanguages::LoadFile(folder + "/" + file, error);
    } else {
      error = zv::Device::CheckConfig(Read(file), folder + "/" + file);
    }
    return error;
  }
  fs::path folder_;
};

TEST_F(ContentListBounds, AListPastItsBoundIsRefusedNamingFileAndListBeforeItIsBuilt) {
  struct Case {
    const char* file;
    const char* list;
    size_t count;
  } cases[] = {
      {"characters/characters.json", "characters", 65},
      {"characters/characters.json", "characters[0].parts", 257},
      {"characters/bodies.json", "bodies", 65},
      {"characters/bodies.json", "bodies.N01.bones", 65},
      {"boards/boards.json", "boards", 65},
      {"boards/boards.json", "boards[0].placements", 65},
      {"items/items.json", "pickups.coin.parts", 257},
      {"items/items.json", "worn.Magnet.placements", 65},
      {"effects/effects.json", "effects", 65},
      {"missions/missions.json", "items", 65},
      {"missions/offers.json", "challenges.words", 1025},
      {"track/segments_city.json", "segments", 501},
      {"track/segments_city.json", "segments[0].coins", 65},
      {"track/sceneries.json", "scenes[0].codes", 501},
      {"anim/main_page.controller.json", "states", 65},
      {"anim/pickup_spin.clip.json", "tracks[0].keys", 1025},
      {"pursuer/pursuer.json", "parts", 65},
      {"lang/languages.json", "rows", 1025},
      {"config.json", "reminders.dayOfWeek", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.list);
    const json shipped = Read(c.file);
    json grown = shipped;
    Grow(At(grown, c.list), c.count);
    Write(c.file, grown);
    // Taken after the file is written and just before the load, so a difference afterwards can
    // only come from the loader adding or removing engine components.
    const size_t components = engine().componentCount();
    const std::string error = Load(c.file);
    EXPECT_NE(error.find((folder_ / c.file).string()), std::string::npos) << error;
    // The message must spell the list the way the case does, for example "characters[0].parts: 257
    // entries, at most", so renaming a place in a loader's message means changing the case too.
    EXPECT_NE(error.find(std::string(c.list) + ": " + std::to_string(c.count) + " entries, at most"),
              std::string::npos)
        << error;
    EXPECT_EQ(engine().componentCount(), components) << "nothing of the list was built";
    // Several loaders are given the whole folder, so a grown file left behind could be the one
    // refused in a later case.
    Write(c.file, shipped);
  }
}

// Counts written as numbers are bounded the same way: each is a list the loader
// makes room for.
TEST_F(ContentListBounds, CountsPastTheirBoundAreRefusedNamingTheField) {
  struct Case {
    const char* file;
    const char* field;
    int count;
  } cases[] = {
      {"items/items.json", "ring.segments", 100000000},
      {"effects/effects.json", "effects.coinAppear.maxParticles", 100000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const json shipped = Read(c.file);
    json changed = shipped;
    // At returns a reference into the document, so this assignment changes the field in place,
    // leaving the rest of the file as shipped.
    At(changed, c.field) = c.count;
    Write(c.file, changed);
    const size_t components = engine().componentCount();
    const std::string error = Load(c.file);
    EXPECT_NE(error.find(std::string(c.field) + ": must be"), std::string::npos) << error;
    EXPECT_EQ(engine().componentCount(), components);
    Write(c.file, shipped);
  }
}

}  // namespace
