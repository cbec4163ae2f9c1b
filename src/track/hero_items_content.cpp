// Loading the pickup and worn-item models (see hero_items_content.h).
#include "track/hero_items_content.h"

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "track/hero_items_json.h"
#include "track/magnet_controller.h"
#include "state/item_add_hero.h"
#include "state/modules.h"
#include "track/effects.h"
#include "track/item_information.h"
#include "track/track_content.h"

namespace {

using items_json::ContentError;
using items_json::json;
using items_json::Reader;
using zv::Vec3;

using Palette = std::map<std::string, zv::Color>;
using BodyBones = std::map<std::string, std::set<std::string>>;  // body code -> bone names

// One material, made on first use and shared by every pickup and worn model; the colours are given
// to the mesh shapes instead. Changing this material would change all of those models at once.
std::shared_ptr<zv::Material> ModelMaterial() {
  static std::shared_ptr<zv::Material> m = std::make_shared<zv::Material>(zv::Color(1, 1, 1, 1));
  return m;
}

// A string that names a palette entry gives that entry's colour. Anything else, including a string
// the palette does not hold, goes to Col to be read as a colour itself.
zv::Color PartColor(const Reader& r, const Palette& palette, const json& part, const std::string& where) {
  const json& c = r.Get(part, "color", where);
  if (c.is_string() && palette.count(c.get<std::string>())) return palette.at(c.get<std::string>());
  return r.Col(c, where + ".color");
}

// Merges all shapes of one item into a single mesh, so each item needs only one renderer however
// many parts it has.
std::shared_ptr<zv::Mesh> BuildParts(const Reader& r, const Palette& palette, const json& owner,
                                     const std::string& where) {
  const json& parts = r.Array(owner, "parts", where);
  if (parts.empty()) r.Fail(where + ".parts", "needs at least one shape");
  zv::MeshBuilder mb;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string at = where + ".parts[" + std::to_string(i) + "]";
    items_json::AddPart(r, mb, parts[i], PartColor(r, palette, parts[i], at), at, items_json::ShapeDetail{});
  }
  return mb.Build();
}

struct RingLook {
  // spin ends up as RotateQuads::speedRotate, in degrees per second.
  float radius = 0.8f, thickness = 0.1f, spin = 90.0f;
  int segments = 20;
  zv::Color color{1, 1, 1, 1}, glow{0, 0, 0, 1};
};

// Every list of items.json, bounded before anything is built: a pickup kind may
// have more than one look, and every worn item is placed once per body.
const std::vector<zv::ListBound> kItemBounds = {
    {"colors", items_json::kMostColours, items_json::kColoursRule},
    {"pickups", 4 * kItemKindCount, "a few looks per pickup kind"},
    {"pickups.*.parts", items_json::kMostShapes, items_json::kShapesRule},
    {"worn", 64, "the items a runner wears"},
    {"worn.*.parts", items_json::kMostShapes, items_json::kShapesRule},
    {"worn.*.placements", items_json::kMostCatalogue, items_json::kPlacementsRule},
};
// The ring around a pickup is one mesh of short bars.
constexpr int kMostRingBars = 128;

RingLook ReadRing(const Reader& r, const json& root) {
  const json& ring = r.Object(root, "ring", "");
  RingLook look;
  look.radius = r.Num(ring, "radius", "ring");
  look.thickness = r.Num(ring, "thickness", "ring");
  look.segments = r.Int(ring, "segments", "ring");
  if (look.radius <= 0 || look.thickness <= 0) r.Fail("ring.radius", "must be above 0");
  // The lower bound also keeps the tangent in AddRing small: 6 bars give a half step of 30
  // degrees, while 2 would give 90, where the tangent has no finite value.
  if (look.segments < 6 || look.segments > kMostRingBars)
    r.Fail("ring.segments", "must be 6 to " + std::to_string(kMostRingBars));
  look.color = r.Col(r.Get(ring, "color", "ring"), "ring.color");
  look.glow = r.Col(r.Get(ring, "glow", "ring"), "ring.glow");
  look.spin = r.Num(ring, "spin", "ring");
  return look;
}

// A ring of short bars in the pickup's facing plane (x, y), lit by its own glow.
void AddRing(zv::GameObject* model, const RingLook& look) {
  zv::MeshBuilder mb;
  const float step = 6.2831853f / static_cast<float>(look.segments);
  // The side of a polygon drawn around the circle, plus half a thickness so that neighbouring bars
  // overlap at the corners. With radius 0.8, thickness 0.1 and 20 bars: 2 * 0.8 * tan(9 degrees)
  // is about 0.253, plus 0.05 gives 0.303.
  const float length = 2.0f * look.radius * std::tan(step * 0.5f) + look.thickness * 0.5f;
  for (int i = 0; i < look.segments; ++i) {
    const float a = step * static_cast<float>(i);
    const Vec3 at{look.radius * std::cos(a), look.radius * std::sin(a), 0};
    // The angle in degrees plus a quarter turn, which lays the bar's long x side along the circle.
    // The first bar, at (radius, 0), is turned by 90 degrees and stands upright.
    const float degrees = a * 57.29578f + 90.0f;
    mb.Box(at, {length, look.thickness, look.thickness}, look.color, zv::Quat::Euler({0, 0, degrees}));
  }
  // The ring needs a material of its own: setting the glow on the shared one would light every
  // model.
  auto material = std::make_shared<zv::Material>(zv::Color(1, 1, 1, 1));
  material->emission = look.glow;
  // A child of the model with its own rotation, so the spin turns the ring and leaves the model
  // still.
  zv::GameObject* ring = zv::Engine::Get().CreateGameObject("Ring", &model->transform);
  ring->AddComponent<zv::MeshRenderer>(mb.Build(), material);
  ring->AddComponent<RotateQuads>()->speedRotate = look.spin;
}

// Collects the bone names of each body, against which ReadWorn checks the placements. A body gets
// its entry with its first bone, so one with an empty bone list is left out and no placement is
// asked for it.
BodyBones ReadBodies(const std::string& folder) {
  const Reader r(folder + "/characters/bodies.json");
  const json root = r.Read();
  r.CheckLists(root, {{"bodies", items_json::kMostCatalogue, items_json::kBodiesRule},
                      {"bodies.*.bones", items_json::kMostBones, items_json::kBonesRule}});
  BodyBones out;
  const json& bodies = r.Object(root, "bodies", "");
  for (auto it = bodies.begin(); it != bodies.end(); ++it) {
    const std::string where = "bodies." + it.key();
    for (const json& bone : r.Array(it.value(), "bones", where)) out[it.key()].insert(r.Str(bone, "name", where));
  }
  if (out.empty()) r.Fail("bodies", "has no body");
  return out;
}

// Everything read from items.json, checked before any object is made.
struct ItemSpec {
  std::string name;
  int kind = 0;
  bool ring = false;
  float radius = 0.6f;
  // field and placements are filled for worn items only, as kind, ring and radius are for pickups
  // only.
  std::string field;
  std::shared_ptr<zv::Mesh> mesh;
  std::vector<SetupItemBody> placements;
};

void ReadPickups(const Reader& r, const Palette& palette, const json& root, std::vector<ItemSpec>& out) {
  const json& pickups = r.Object(root, "pickups", "");
  for (auto it = pickups.begin(); it != pickups.end(); ++it) {
    const std::string where = "pickups." + it.key();
    ItemSpec recipe;
    recipe.name = it.key();
    const std::string kind = r.Str(it.value(), "kind", where);
    // This index is later cast straight to TypeItems, so ItemKindIndex must number the kinds as
    // that enum does.
    recipe.kind = ItemKindIndex(kind);
    if (recipe.kind < 0) r.Fail(where + ".kind", "unknown pickup kind \"" + kind + "\"");
    recipe.ring = r.Bool(it.value(), "ring", where, false);
    // The radius of the trigger that catches the pickup; it does not scale the model.
    recipe.radius = r.Num(it.value(), "radius", where, 0.6f);
    recipe.mesh = BuildParts(r, palette, it.value(), where);
    out.push_back(std::move(recipe));
  }
}

// Reads the worn items and checks each placement against the bodies, so that an item that cannot
// be attached to some body is refused at load and not found out during play.
void ReadWorn(const Reader& r, const Palette& palette, const json& root, const BodyBones& bodies,
              std::vector<ItemSpec>& out) {
  const json& worn = r.Object(root, "worn", "");
  for (auto it = worn.begin(); it != worn.end(); ++it) {
    const std::string where = "worn." + it.key();
    ItemSpec recipe;
    recipe.name = it.key();
    recipe.field = r.Str(it.value(), "field", where);
    recipe.mesh = BuildParts(r, palette, it.value(), where);
    const json& placements = r.Array(it.value(), "placements", where);
    // A set, so two placements for one body cover it once, while both are still kept in the
    // recipe.
    std::set<std::string> covered;
    for (size_t i = 0; i < placements.size(); ++i) {
      const std::string at = where + ".placements[" + std::to_string(i) + "]";
      const SetupItemBody s = items_json::ReadPlacement(r, placements[i], at);
      auto body = bodies.find(s.codeBody);
      if (body == bodies.end()) r.Fail(at + ".codeBody", "no body \"" + s.codeBody + "\" in characters/bodies.json");
      if (!body->second.count(s.nameBoneAdd))
        r.Fail(at + ".nameBoneAdd", "body " + s.codeBody + " has no bone \"" + s.nameBoneAdd + "\"");
      covered.insert(s.codeBody);
      recipe.placements.push_back(s);
    }
    // Every body needs a placement: with bodies A and B, an item placed only on A is refused with
    // a message naming B.
    for (const auto& [code, bones] : bodies)
      if (!covered.count(code)) r.Fail(where + ".placements", "no placement for body " + code);
    out.push_back(std::move(recipe));
  }
}

// The one table from field names to the slots in Modules. LoadFrom uses it to check names and
// AssignModules to fill the slots, so a new slot has to be added only here. An unknown name gives
// nullptr.
zv::Ref<zv::GameObject>* ModulesField(const std::string& field) {
  if (field == "itemShoeLeft") return &Modules::itemShoeLeft;
  if (field == "itemShoeRight") return &Modules::itemShoeRight;
  if (field == "itemMagnet") return &Modules::itemMagnet;
  if (field == "itemRocket") return &Modules::itemRocket;
  if (field == "itemCable") return &Modules::itemCable;
  return nullptr;
}

}  // namespace

bool HeroItemsContent::Load(std::string& error, zv::Transform* parent) {
  return LoadFrom(zv::Device::contentFolder(), error, parent);
}

// Reads and checks both files into specs first, then builds the templates from them. The meshes
// are already made in the first step, but no game object is, so a failure leaves the templates of
// an earlier load in place.
bool HeroItemsContent::LoadFrom(const std::string& folder, std::string& error, zv::Transform* parent) {
  std::vector<ItemSpec> pickupSpecs, wornSpecs;
  RingLook ring;
  try {
    // The bodies come first because ReadWorn needs their bone names.
    const BodyBones bodies = ReadBodies(folder);
    const Reader r(folder + "/items/items.json");
    const json root = r.Read();
    r.CheckLists(root, kItemBounds);
    Palette palette;
    const json& colors = r.Object(root, "colors", "");
    // The palette must be complete before the pickups and worn items are read, since their parts
    // look up colours in it.
    for (auto it = colors.begin(); it != colors.end(); ++it) palette[it.key()] = r.Col(it.value(), "colors." + it.key());
    ring = ReadRing(r, root);
    ReadPickups(r, palette, root, pickupSpecs);
    ReadWorn(r, palette, root, bodies, wornSpecs);
    // An item may leave its field empty, in which case AssignModules gives it no slot; a name that
    // is not empty must be a known one.
    for (const ItemSpec& w : wornSpecs)
      if (!w.field.empty() && !ModulesField(w.field)) r.Fail("worn." + w.name + ".field", "unknown field \"" + w.field + "\"");
  } catch (const ContentError& e) {
    error = e.message;
    return false;
  }

  zv::Engine& engine = zv::Engine::Get();
  zv::GameObject* holder = engine.CreateGameObject("ItemTemplates", parent);
  holder->SetActive(false);
  pickups.clear();
  worn.clear();
  wornFields.clear();
  for (const ItemSpec& s : pickupSpecs) {
    zv::GameObject* root = engine.CreateGameObject(s.name.c_str(), &holder->transform);
    root->AddComponent<ItemInformation>()->typeItem = static_cast<TypeItems>(s.kind);
    // Of the pickups built here, only coins get this component.
    if (static_cast<TypeItems>(s.kind) == TypeItems::coin) MoveToMagnet::AddTo(root);
    zv::SphereCollider* trigger = root->AddComponent<zv::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = s.radius;
    // The mesh sits on a child, apart from the root that carries the item's kind and its trigger.
    zv::GameObject* model = engine.CreateGameObject("Model", &root->transform);
    model->AddComponent<zv::MeshRenderer>(s.mesh, ModelMaterial());
    if (s.ring) AddRing(model, ring);
    pickups[s.name] = root;
  }
  for (const ItemSpec& s : wornSpecs) {
    zv::GameObject* root = engine.CreateGameObject(s.name.c_str(), &holder->transform);
    root->AddComponent<zv::MeshRenderer>(s.mesh, ModelMaterial());
    // Holds the checked placements for all bodies, so one template serves whichever body wears it.
    root->AddComponent<ItemAddHero>()->setupItem = s.placements;
    worn[s.name] = root;
    wornFields[s.name] = s.field;
  }
  return true;
}

zv::GameObject* HeroItemsContent::Pickup(const std::string& name) {
  auto it = pickups.find(name);
  return it == pickups.end() ? nullptr : it->second.get();
}

// Points the Modules slots at the worn templates, so it has to run after a successful load and
// again after each reload. If two items name the same field, the one whose name sorts last wins; a
// slot that no item names keeps its value.
void HeroItemsContent::AssignModules() {
  for (const auto& [name, field] : wornFields)
    if (zv::Ref<zv::GameObject>* slot = ModulesField(field)) *slot = worn[name];
}
