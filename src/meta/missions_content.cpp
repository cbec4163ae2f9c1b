// Loading content/missions/missions.json (see missions_content.h): everything is
// read and checked before any template is built, so a broken file changes nothing.
#include "meta/missions_content.h"

#include <algorithm>
#include <memory>

#include "art/icons.h"
#include "meta/daily_offers.h"
#include "meta/missions_icons.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/ui/sprite.h"
#include "track/hero_items_json.h"
#include "state/modules.h"
#include "state/profile_codec.h"

namespace {

using items_json::ContentError;
using items_json::json;
using items_json::Reader;

// Turns the two mission content files into the lists the game reads, and checks saved mission and
// challenge codes against them. LoadFrom works in two phases: inside its try block the readers
// fill local specs, meshes and offer tables, and a ContentError there ends the load before shared
// state changes; after it, templates are created and the Modules lists and DailyOffers::tables are
// replaced. An entry's position in items is its number in codes and offers, so ReadOffers runs
// once the item count and letters are known. RefuseDamagedCodes compares with the filled lists, so
// it belongs after a successful load.
struct ItemSpec {
  std::vector<zv::Vec2> points;
  zv::Color color;
  std::shared_ptr<zv::Mesh> mesh;
};

// One glyph before its template exists: value is the one-byte key from letters.glyphs, and it ends
// up both in the template's name and in listChallenge.
struct LetterSpec {
  std::string value;
  std::shared_ptr<zv::Mesh> mesh;
};

// Part colours are handed to the mesh builder, so one white material can serve pickups and letters
// alike. The static is made on the first call and shared afterwards, which means a change to it
// shows on every model built here.
std::shared_ptr<zv::Material> ModelMaterial() {
  static std::shared_ptr<zv::Material> m = std::make_shared<zv::Material>(zv::Color(1, 1, 1, 1));
  return m;
}

// Merges the shapes of one item into a single mesh. The growing path in at is passed to each read,
// so an error points at the exact entry, such as items[2].parts[0].shape.
std::shared_ptr<zv::Mesh> ReadParts(const Reader& r, const json& owner, const std::string& where) {
  const json& parts = r.Array(owner, "parts", where);
  if (parts.empty()) r.Fail(where + ".parts", "needs at least one shape");
  zv::MeshBuilder mb;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string at = where + ".parts[" + std::to_string(i) + "]";
    const json& part = parts[i];
    const std::string shape = r.Str(part, "shape", at);
    const zv::Vec3 centre = r.V3(r.Get(part, "at", at), at + ".at");
    const zv::Vec3 size = r.V3(r.Get(part, "size", at), at + ".size");
    // The angle is optional; without it the part takes the default quaternion.
    const zv::Quat rot = part.contains("angle") ? zv::Quat::Euler(r.V3(part["angle"], at + ".angle")) : zv::Quat{};
    const zv::Color color = r.Col(r.Get(part, "color", at), at + ".color");
    // Round shapes read size.x as a diameter: a cylinder of size [0.4, 1, 0.4] gets radius 0.2 and
    // length 1, and its size.z is not used. A sphere uses size.x alone and takes no rotation, so
    // an angle on it has no effect.
    if (shape == "box") mb.Box(centre, size, color, rot);
    else if (shape == "sphere") mb.Sphere(centre, size.x * 0.5f, color, 12, 8);
    else if (shape == "capsule") mb.Capsule(centre, size.x * 0.5f, size.y, color, rot, 10);
    else if (shape == "cylinder") mb.Cylinder(centre, size.x * 0.5f, size.y, color, rot, 16);
    else if (shape == "wedge") mb.Wedge(centre, size, color, rot);
    else r.Fail(at + ".shape", "unknown shape \"" + shape + "\"");
  }
  return mb.Build();
}

// A 5 x 7 glyph as cubes on a plate, centred on the pickup and facing the runner (-z).
std::shared_ptr<zv::Mesh> LetterMesh(const Reader& r, const json& rows, const std::string& where, float cell,
                                     float depth, zv::Color color, zv::Color plate) {
  // The loops below index seven rows of five characters with no further bounds checks, so these
  // shape tests have to come first and Fail has to leave the function.
  if (!rows.is_array() || rows.size() != 7) r.Fail(where, "must be a list of seven rows");
  zv::MeshBuilder mb;
  // The glyph spans 5 x 7 cells, so a plate of 6.2 x 8.2 leaves a rim of 0.6 cell on each side. In
  // depth the cubes reach from -0.5 to 0.5 of depth and the plate from 0.25 to 0.75, so the letter
  // stands out towards -z.
  mb.Box({0, 0, depth * 0.5f}, {cell * 6.2f, cell * 8.2f, depth * 0.5f}, plate);
  for (size_t y = 0; y < 7; ++y) {
    const std::string at = where + "[" + std::to_string(y) + "]";
    if (!rows[y].is_string() || rows[y].get<std::string>().size() != 5) r.Fail(at, "must be five 0/1 characters");
    const std::string row = rows[y].get<std::string>();
    for (size_t x = 0; x < 5; ++x) {
      if (row[x] != '0' && row[x] != '1') r.Fail(at, "must be five 0/1 characters");
      // Column 2 and row 3 land on the origin. Row 0 is the top one: with cell 0.1, x = 0 and y =
      // 0 give a cube at (-0.2, 0.3). A '0' adds nothing and leaves the plate visible.
      if (row[x] == '1')
        mb.Box({(static_cast<float>(x) - 2.0f) * cell, (3.0f - static_cast<float>(y)) * cell, 0},
               {cell, cell, depth}, color);
    }
  }
  return mb.Build();
}

// Stricter than a number parser: signs, spaces, empty text and seven or more digits are refused.
// The code checks call it before IntParseFast, so the parsed value is between 0 and 999999.
bool AllDigits(const std::string& s) {
  if (s.empty() || s.size() > 6) return false;  // six digits hold every amount the content allows
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Reads a [low, high] pair stored under key; the key is a parameter because mission rows use
// "count" and "amount" while challenge rows use "range".
OfferRange ReadRange(const Reader& r, const json& owner, const std::string& key, const std::string& where) {
  const json& v = r.Get(owner, key, where);
  const std::string at = where + "." + key;
  if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
    r.Fail(at, "must be two whole numbers [low, high]");
  const OfferRange range{v[0].get<int>(), v[1].get<int>()};
  // Equal ends are allowed and give a fixed amount: [5, 5] passes, while [0, 3] and [8, 5] are
  // refused.
  if (range.lo < 1 || range.lo > range.hi || range.hi > 100000) r.Fail(at, "needs 1 <= low <= high <= 100000");
  return range;
}

// The upper bound matches the five entries LoadFrom demands in rewardIcons and the limit in both
// code checks, so these places have to change together.
int RewardKind(const Reader& r, const json& owner, const std::string& where) {
  const int kind = r.Int(owner, "kind", where);
  if (kind < 0 || kind > 4) r.Fail(where + ".kind", "must be a reward kind 0 to 4");
  return kind;
}

// The tables of the daily offers (README.md of content/missions). Mission coin
// amounts must be whole hundreds: the payout rounds coins to hundreds, and the
// dialog shows the amount of the code, so only such amounts are paid as shown.
OfferTables ReadOffers(const std::string& file, size_t kinds, const std::vector<std::string>& letters) {
  // Builds the tables in a local value and returns them only when all rows have passed. kinds and
  // letters come from the missions.json just read, not from the Modules lists, which still hold
  // the earlier content at this point.
  const Reader r(file);
  const json root = r.Read();
  r.CheckLists(root, {{"missions.items", 64, "the mission pickup kinds"},
                      {"missions.rewards", 64, "a few rows per reward kind"},
                      {"challenges.words", 1024, "the words a day's challenge is drawn from"},
                      {"challenges.rewards", 64, "a few rows per reward kind"}});
  OfferTables t;
  t.perDay = r.Int(root, "perDay", "");
  if (t.perDay < 1 || t.perDay > 50) r.Fail("perDay", "must be 1 to 50");
  const json& missions = r.Object(root, "missions", "");
  const json& items = r.Array(missions, "items", "missions");
  if (items.empty()) r.Fail("missions.items", "needs at least one entry");
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string at = "missions.items[" + std::to_string(i) + "]";
    MissionItemTable e;
    e.item = r.Int(items[i], "item", at);
    // An offer refers to its pickup by index: with three kinds loaded, 0 to 2 pass and 3 is
    // refused. The sign is tested before the cast to size_t.
    if (e.item < 0 || static_cast<size_t>(e.item) >= kinds) r.Fail(at + ".item", "names no entry of missions.json items");
    e.count = ReadRange(r, items[i], "count", at);
    t.missionItems.push_back(e);
  }
  const json& rewards = r.Array(missions, "rewards", "missions");
  if (rewards.empty()) r.Fail("missions.rewards", "needs at least one entry");
  for (size_t i = 0; i < rewards.size(); ++i) {
    const std::string at = "missions.rewards[" + std::to_string(i) + "]";
    RewardTable e;
    e.kind = RewardKind(r, rewards[i], at);
    e.amount = ReadRange(r, rewards[i], "amount", at);
    // A missing step means 1, which lets any whole amount from low to high fit.
    e.step = rewards[i].contains("step") ? r.Int(rewards[i], "step", at) : 1;
    if (e.step < 1) r.Fail(at + ".step", "must be at least 1");
    // Stepping up from low has to land exactly on high: 5 to 20 in steps of 5 passes (15 % 5 is
    // 0), 5 to 20 in steps of 4 does not (15 % 4 is 3).
    if ((e.amount.hi - e.amount.lo) % e.step != 0) r.Fail(at + ".step", "must divide high - low");
    // Kind 0 is coins. With low and step both whole hundreds, each amount low + n * step is one
    // too, so high needs no test of its own. The default step of 1 fails here, so a coin row has
    // to state its step, even when low equals high.
    if (e.kind == 0 && (e.amount.lo % 100 != 0 || e.step % 100 != 0))
      r.Fail(at + ".amount", "coin amounts must be whole hundreds (coins are paid rounded to hundreds)");
    t.missionRewards.push_back(e);
  }
  const json& challenges = r.Object(root, "challenges", "");
  const json& words = r.Array(challenges, "words", "challenges");
  if (words.empty()) r.Fail("challenges.words", "needs at least one word");
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string at = "challenges.words[" + std::to_string(i) + "]";
    if (!words[i].is_string() || words[i].get<std::string>().empty()) r.Fail(at, "must be a word");
    // Words are compared byte by byte with the one-byte glyph keys, including case, so a word can
    // only use letters for which a pickup model will be built.
    for (char c : words[i].get<std::string>())
      if (std::find(letters.begin(), letters.end(), std::string(1, c)) == letters.end())
        r.Fail(at, std::string("the letter \"") + c + "\" has no glyph");
    t.words.push_back(words[i].get<std::string>());
  }
  const json& prizes = r.Array(challenges, "rewards", "challenges");
  if (prizes.empty()) r.Fail("challenges.rewards", "needs at least one entry");
  for (size_t i = 0; i < prizes.size(); ++i) {
    const std::string at = "challenges.rewards[" + std::to_string(i) + "]";
    RewardTable e;
    e.kind = RewardKind(r, prizes[i], at);
    // Challenge rows take their amounts from "range" and read no step.
    e.amount = ReadRange(r, prizes[i], "range", at);
    t.challengeRewards.push_back(e);
  }
  return t;
}

}  // namespace

// Returns the first problem found, or an empty string. Fields count from 0 and fields 0 and 1 are
// not looked at: with three kinds, "a;b;1;20;0;500" means kind 1, count 20, reward kind 0 and
// amount 500, and passes. Extra fields after the sixth are accepted.
std::string MissionsContent::CheckMissionCode(const std::string& code, size_t kinds) {
  const std::vector<std::string> f = profile_codec::SplitList(code);
  if (f.size() < 6) return "needs six fields separated by \";\"";
  // All four numbers are checked for digits before any is parsed, so the range tests below need no
  // test for negative values.
  for (int i = 2; i <= 5; ++i)
    if (!AllDigits(f[i])) return "field " + std::to_string(i) + " must be a whole number";
  if (static_cast<size_t>(Modules::IntParseFast(f[2])) >= kinds) return "field 2 names no entry of items";
  if (Modules::IntParseFast(f[3]) < 1) return "field 3 (the count) must be at least 1";
  if (Modules::IntParseFast(f[4]) > 4) return "field 4 (the reward kind) must be 0 to 4";
  return "";
}

// The same contract for a challenge: "a;b;RUN;2;1,3" passes when R, U and N are among letters.
// Equal min and max are accepted.
std::string MissionsContent::CheckChallengeCode(const std::string& code, const std::vector<std::string>& letters) {
  const std::vector<std::string> f = profile_codec::SplitList(code);
  if (f.size() < 5) return "needs five fields separated by \";\"";
  if (f[2].empty()) return "field 2 (the word) is empty";
  for (char c : f[2]) {
    bool known = false;
    for (const std::string& l : letters) known = known || l == std::string(1, c);
    if (!known) return std::string("field 2: the letter \"") + c + "\" has no glyph";
  }
  if (!AllDigits(f[3]) || Modules::IntParseFast(f[3]) > 4) return "field 3 (the reward kind) must be 0 to 4";
  // The split is at the first comma. In "1,2,3" the second half is "2,3", whose comma fails
  // AllDigits, so exactly two numbers get through.
  const size_t comma = f[4].find(',');
  if (comma == std::string::npos || !AllDigits(f[4].substr(0, comma)) || !AllDigits(f[4].substr(comma + 1)))
    return "field 4 must be two whole numbers \"min,max\"";
  if (Modules::IntParseFast(f[4].substr(0, comma)) > Modules::IntParseFast(f[4].substr(comma + 1)))
    return "field 4: min is above max";
  return "";
}

bool MissionsContent::Load(std::string& error, zv::Transform* parent) {
  return LoadFrom(zv::Device::contentFolder(), error, parent);
}

// error is written only when false is returned. The meshes are already built while reading, but
// they belong to the local specs and go away with them if a later field fails.
bool MissionsContent::LoadFrom(const std::string& folder, std::string& error, zv::Transform* parent) {
  std::vector<std::string> rewardIcons;
  OfferTables offers;
  std::vector<ItemSpec> items;
  std::vector<LetterSpec> letters;
  try {
    const Reader r(folder + "/missions/missions.json");
    const json root = r.Read();
    // A saved mission names its pickup kind by number; the letters are one
    // character each.
    r.CheckLists(root, {{"rewardIcons", 5, "one per reward kind"},
                        {"items", 64, "the mission pickup kinds"},
                        {"items[].icon.points", 64, "the corners of one icon"},
                        {"items[].parts", items_json::kMostShapes, items_json::kShapesRule},
                        {"letters.glyphs", 64, "one per letter of the words"}});
    const json& bonus = r.Array(root, "rewardIcons", "");
    if (bonus.size() != 5) r.Fail("rewardIcons", "needs five icon names, one per reward kind");
    for (size_t i = 0; i < bonus.size(); ++i) {
      const std::string at = "rewardIcons[" + std::to_string(i) + "]";
      // The icon is looked up now so that an unknown name stops the load; the name is kept and
      // resolved again when listIconBonus is filled.
      if (!bonus[i].is_string() || !art::GetIcon(bonus[i].get<std::string>())) r.Fail(at, "must name an icon");
      rewardIcons.push_back(bonus[i].get<std::string>());
    }
    const json& kinds = r.Array(root, "items", "");
    if (kinds.empty()) r.Fail("items", "needs at least one mission pickup kind");
    for (size_t i = 0; i < kinds.size(); ++i) {
      const std::string at = "items[" + std::to_string(i) + "]";
      r.Str(kinds[i], "name", at);
      const json& icon = r.Object(kinds[i], "icon", at);
      ItemSpec recipe;
      recipe.color = r.Col(r.Get(icon, "color", at + ".icon"), at + ".icon.color");
      const json& pts = r.Array(icon, "points", at + ".icon");
      // Fewer than three corners enclose no area to fill.
      if (pts.size() < 3) r.Fail(at + ".icon.points", "needs at least three points");
      for (size_t p = 0; p < pts.size(); ++p) recipe.points.push_back(r.V2(pts[p], at + ".icon.points[" + std::to_string(p) + "]"));
      recipe.mesh = ReadParts(r, kinds[i], at);
      items.push_back(std::move(recipe));
    }
    const json& l = r.Object(root, "letters", "");
    const float cell = r.Num(l, "cell", "letters"), depth = r.Num(l, "depth", "letters");
    if (cell <= 0 || depth <= 0) r.Fail("letters.cell", "cell and depth must be above 0");
    const zv::Color color = r.Col(r.Get(l, "color", "letters"), "letters.color");
    const zv::Color plate = r.Col(r.Get(l, "plate", "letters"), "letters.plate");
    const json& glyphs = r.Object(l, "glyphs", "letters");
    std::vector<std::string> values;
    for (auto it = glyphs.begin(); it != glyphs.end(); ++it) {
      // The size is in bytes, so a character that takes several bytes in UTF-8 is refused. The
      // word checks rely on this, since they compare single bytes.
      if (it.key().size() != 1) r.Fail("letters.glyphs." + it.key(), "must be one character");
      letters.push_back({it.key(), LetterMesh(r, it.value(), "letters.glyphs." + it.key(), cell, depth, color, plate)});
      values.push_back(it.key());
    }
    // Comes last in the try block: it needs the number of items and the glyph keys, and a fault in
    // offers.json must also stop the load before the old lists are cleared.
    offers = ReadOffers(folder + "/missions/offers.json", items.size(), values);
  } catch (const ContentError& e) {
    error = e.message;
    return false;
  }

  // Sound: build the templates under one inactive holder and fill the Modules lists.
  zv::Engine& engine = zv::Engine::Get();
  zv::GameObject* holder = engine.CreateGameObject("MissionTemplates", parent);
  // Switched off before the models are added, so the templates under it are inactive in the
  // hierarchy from the start.
  holder->SetActive(false);
  Modules::listMissions.clear();
  Modules::listChallenge.clear();
  Modules::listIconBonus.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    // Sprites are appended and earlier ones stay, because images may still point at them. The raw
    // pointer taken below survives growth of the vector: the unique_ptrs move, the sprites do not.
    icons.push_back(PaintPolygonIcon(items[i].points, items[i].color));
    zv::GameObject* model = engine.CreateGameObject(("Mission" + std::to_string(i)).c_str(), &holder->transform);
    model->AddComponent<zv::MeshRenderer>(items[i].mesh, ModelMaterial());
    // Order matters: entry i has to match items[i], because codes and offers use that index.
    Modules::listMissions.emplace_back(icons.back().get(), zv::Ref<zv::GameObject>(model));
  }
  for (const LetterSpec& s : letters) {
    zv::GameObject* model = engine.CreateGameObject(("Letter" + s.value).c_str(), &holder->transform);
    model->AddComponent<zv::MeshRenderer>(s.mesh, ModelMaterial());
    Modules::listChallenge.emplace_back(s.value, zv::Ref<zv::GameObject>(model));
  }
  for (const std::string& name : rewardIcons) Modules::listIconBonus.push_back(art::GetIcon(name));
  DailyOffers::tables = offers;
  return true;
}

std::vector<std::string> MissionsContent::Letters() {
  std::vector<std::string> out;
  for (const ListChallengeClass& c : Modules::listChallenge) out.push_back(c.value);
  return out;
}

// Needs the loaded lists. With no kinds loaded, every non-empty mission code would be refused, as
// no index is below 0. An empty code means nothing is active and is passed over.
void MissionsContent::RefuseDamagedCodes() {
  if (!Modules::dataMissionsUse.empty()) {
    const std::string problem = CheckMissionCode(Modules::dataMissionsUse, Modules::listMissions.size());
    if (!problem.empty()) {
      // Logged before the clear, since the message quotes the code.
      zv::LogWarning("the saved mission \"" + Modules::dataMissionsUse + "\" is refused: " + problem);
      Modules::dataMissionsUse.clear();
    }
  }
  if (!Modules::dataChallengeUse.empty()) {
    const std::string problem = CheckChallengeCode(Modules::dataChallengeUse, Letters());
    if (!problem.empty()) {
      zv::LogWarning("the saved challenge \"" + Modules::dataChallengeUse + "\" is refused: " + problem);
      Modules::dataChallengeUse.clear();
    }
  }
}
