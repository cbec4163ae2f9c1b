// Loading the characters and boards (see hero_catalogue.h and the README.md files
// under content/characters and content/boards).
#include "runner/hero_catalogue.h"

#include <map>

#include "art/layers.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "runner/hero_clip_fields.h"
#include "runner/hero_controller.h"
#include "track/hero_items_json.h"
#include "runner/play_sparks_skis.h"
#include "runner/runner_look.h"
#include "runner/skis_back.h"
#include "runner/skis_controller.h"
#include "state/item_add_hero.h"
#include "state/modules.h"
#include "track/soft_shadow.h"

using zv::Vec3;

namespace {

using items_json::ContentError;
using items_json::json;
using items_json::Reader;

using items_json::kMostBones, items_json::kMostCatalogue, items_json::kMostShapes, items_json::kMostColours;

// Every list of the three files, bounded before anything is built.
constexpr std::size_t kMostClips = 256, kMostKeys = 256;
// In these paths "*" stands for every key of an object and "[]" for every element of a list. A
// pose may hold twice as many entries as there are bones because a bone can appear both plainly
// and with the "@pos" suffix.
const std::vector<zv::ListBound> kBodyBounds = {
    {"bodies", kMostCatalogue, items_json::kBodiesRule},
    {"bodies.*.bones", kMostBones, items_json::kBonesRule},
    {"bodies.*.parts", kMostShapes, items_json::kShapesRule},
    {"bodies.*.poses", kMostClips, "the poses of one body"},
    {"bodies.*.poses.*", 2 * kMostBones, "a rotation and a position per bone"},
    {"bodies.*.clips", kMostClips, "the runner's clip fields and the clips they name"},
    {"bodies.*.clips.*", kMostClips, "the clips of one choice"},
    {"bodies.*.clips.*.keys", kMostKeys, "the keys of one clip"},
    {"bodies.*.tuning", 64, "the runner's tuning fields"},
};
const std::vector<zv::ListBound> kCharacterBounds = {
    {"characters", kMostCatalogue, items_json::kCatalogueRule},
    {"characters[].parts", kMostShapes, items_json::kShapesRule},
    {"characters[].colors", kMostColours, items_json::kColoursRule},
    {"characters[].listObjectHide", kMostBones, items_json::kBonesRule},
    {"characters[].tuning", 64, "the runner's tuning fields"},
};
const std::vector<zv::ListBound> kBoardBounds = {
    {"boards", kMostCatalogue, items_json::kCatalogueRule},
    {"boards[].parts", kMostShapes, items_json::kShapesRule},
    {"boards[].colors", kMostColours, items_json::kColoursRule},
    {"boards[].placements", kMostCatalogue, items_json::kPlacementsRule},
};

// The characters' and boards' round parts: fewer faces than the pickups'.
constexpr items_json::ShapeDetail kCharacterDetail{10, 7, 8, 10};

// One white material serves all characters and boards; their colours are built into the meshes.
// Changing this material at run time would therefore change the look of all of them together.
std::shared_ptr<zv::Material> SharedMaterial() {
  static std::shared_ptr<zv::Material> m = std::make_shared<zv::Material>(zv::Color(1, 1, 1, 1));
  return m;
}

// The clips of one body: "name": {length, loop, keys: [[t, "pose"], ...]},
// "name": "other" (same clip) or "name": ["a", "b"] (a list). Each pose key becomes
// keys of runtime clip tracks on the bones' paths below the character's root.
struct BodyClips {
  // These are the owning pointers; single and lists only borrow from them.
  std::vector<std::shared_ptr<const HeroClip>> all;  // added to every character of the body
  std::map<std::string, const HeroClip*> single;
  std::map<std::string, HeroClipList> lists;
};

// Works in two passes over the clip definitions: objects become real clips first, then strings and
// lists are resolved to them. That way an alias may name a clip whose definition comes later in
// the file.
BodyClips BuildClips(const Reader& r, const json& body, const std::string& where) {
  // Bone paths ("Hips/Spine/ArmL"), as the runtime's clip tracks address them.
  std::map<std::string, std::string> path;
  // A bone "ArmL" under "Spine" under "Hips" gets the path "Hips/Spine/ArmL". Malformed entries
  // are passed over, and a parent not yet seen makes the bone count as top level; BuildHero walks
  // the same list and rejects a parent that does not come first.
  for (const json& b : r.Get(body, "bones", where)) {
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) continue;
    std::string up = b.value("parent", "");
    std::string name = b["name"].get<std::string>();
    path[name] = up.empty() || !path.count(up) ? name : path[up] + "/" + name;
  }
  const json& poses = r.Get(body, "poses", where);
  const json& defs = r.Get(body, "clips", where);
  BodyClips out;
  for (auto it = defs.begin(); it != defs.end(); ++it) {
    if (!it->is_object()) continue;
    std::string w = where + ".clips." + it.key();
    auto clip = std::make_shared<HeroClip>();
    clip->name = it.key();
    clip->wrapMode = it->value("loop", true) ? zv::WrapMode::Loop : zv::WrapMode::Once;
    // Maps bone and property to a position in clip->tracks. Positions are stored rather than
    // pointers because the vector may move its elements as tracks are added.
    std::map<std::pair<std::string, zv::AnimProperty>, size_t> trackIndex;
    for (const json& key : r.Get(*it, "keys", w)) {
      if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_string())
        r.Fail(w + ".keys", "each key must be [time, \"pose\"]");
      float t = key[0].get<float>();
      std::string pose = key[1].get<std::string>();
      if (!poses.contains(pose)) r.Fail(w + ".keys", "unknown pose \"" + pose + "\"");
      for (auto b = poses[pose].begin(); b != poses[pose].end(); ++b) {
        std::string bone = b.key();
        zv::AnimProperty prop = zv::AnimProperty::Rotation;
        // "Hips@pos" moves the bone Hips, while plain "Hips" turns it. The length test keeps a key
        // that is only "@pos" from being cut down to no name at all.
        if (bone.size() > 4 && bone.compare(bone.size() - 4, 4, "@pos") == 0) {
          bone = bone.substr(0, bone.size() - 4);
          prop = zv::AnimProperty::Position;
        }
        if (!path.count(bone)) r.Fail("poses." + pose + "." + b.key(), "no bone \"" + bone + "\"");
        auto k = std::make_pair(bone, prop);
        // A track is created the first time the clip touches this bone and property. A bone left
        // out of a pose simply gets no key at that time, so its neighbouring keys carry it across.
        if (!trackIndex.count(k)) {
          trackIndex[k] = clip->tracks.size();
          zv::AnimTrack track;
          track.path = path[bone];
          track.property = prop;
          clip->tracks.push_back(track);
        }
        Vec3 v = r.V3(*b, w + " pose " + pose + "." + b.key());
        zv::AnimKey akey;
        akey.time = t;
        akey.value[0] = v.x, akey.value[1] = v.y, akey.value[2] = v.z;
        clip->tracks[trackIndex[k]].keys.push_back(akey);
      }
    }
    // Sorts the keys; the authored length is the clip's length.
    clip->UpdateLength();
    // Has to follow UpdateLength. A clip with its last key at 0.8 and an authored length of 1
    // lasts 1, holding a pause before it repeats or ends.
    clip->length = r.Num(*it, "length", w);
    out.single[it.key()] = clip.get();
    out.all.push_back(clip);
    // The clip fields of HeroController are raw pointers, and the BodyClips they come from are
    // local to LoadFrom. This list keeps the clips alive after loading.
    HeroCatalogue::clips.push_back(clip);
  }
  // An alias overwrites or adds an entry in single, so an alias of another alias works only if
  // that other one has already been visited.
  for (auto it = defs.begin(); it != defs.end(); ++it) {
    std::string w = where + ".clips." + it.key();
    auto resolve = [&](const std::string& name) {
      auto f = out.single.find(name);
      if (f == out.single.end()) r.Fail(w, "unknown clip \"" + name + "\"");
      return f->second;
    };
    if (it->is_string()) out.single[it.key()] = resolve(it->get<std::string>());
    else if (it->is_array())
      for (const json& n : *it) {
        if (!n.is_string()) r.Fail(w, "a list holds clip names");
        // The order in the file is kept, and a clip named twice is in the list twice.
        out.lists[it.key()].push_back(resolve(n.get<std::string>()));
      }
  }
  return out;
}

// Builds one character template: skeleton, one mesh per bone, collider and helper points, worn
// board, components, tuning and clip fields. Bones come first because nearly all later steps look
// them up by name. Bad content ends in a ContentError; paths that start with "bodies." tell
// LoadFrom that the body file is at fault.
zv::GameObject* BuildHero(const Reader& r, const json& c, const json& bodies,
                          std::map<std::string, BodyClips>& clipsByBody, zv::Transform* parent, int index) {
  std::string where = "characters[" + std::to_string(index) + "]";
  std::string id = r.Str(c, "idHero", where);
  std::string codeBody = r.Str(c, "codeBody", where);
  if (!bodies.contains(codeBody)) r.Fail(where + ".codeBody", "no body \"" + codeBody + "\" in bodies.json");
  const json& body = bodies[codeBody];
  std::string bw = "bodies." + codeBody;
  // Clips are built once per body, for the first character that uses it, and shared by the others.
  // The clips of a body that no character uses are not built or checked at all.
  if (!clipsByBody.count(codeBody)) clipsByBody[codeBody] = BuildClips(r, body, bw);
  const BodyClips& bc = clipsByBody[codeBody];

  zv::Engine& e = zv::Engine::Get();
  zv::GameObject* root = e.CreateGameObject("Hero" + id, parent);
  root->layer = art::Layers::kHero;
  // Skeleton
  std::map<std::string, zv::GameObject*> bones;
  for (const json& b : r.Get(body, "bones", bw)) {
    std::string name = r.Str(b, "name", bw + ".bones");
    std::string up = b.value("parent", "");
    zv::Transform* p = &root->transform;
    if (!up.empty()) {
      // The skeleton is made in a single pass, so a parent must already exist when its child is
      // reached.
      if (!bones.count(up)) r.Fail(bw + ".bones." + name, "parent \"" + up + "\" must come first");
      p = &bones[up]->transform;
    }
    zv::GameObject* g = e.CreateGameObject(name, p);
    g->layer = art::Layers::kHero;
    g->transform.localPosition = r.V3(r.Get(b, "at", bw + ".bones." + name), bw + ".bones." + name + ".at");
    bones[name] = g;
  }
  // Parts: the body's, coloured by the character, then the character's own.
  const json& colors = r.Get(c, "colors", where);
  // One builder per bone: all parts on a bone merge into a single mesh that moves rigidly with it.
  // A bone without parts gets no renderer.
  std::map<std::string, zv::MeshBuilder> builders;
  auto addParts = [&](const json& parts, const std::string& w) {
    int i = 0;
    for (const json& part : parts) {
      std::string pw = w + "[" + std::to_string(i++) + "]";
      std::string bone = r.Str(part, "bone", pw);
      if (!bones.count(bone)) r.Fail(pw + ".bone", "no bone \"" + bone + "\"");
      std::string col = r.Str(part, "color", pw);
      std::string hex = col;
      // A part's colour is either a literal such as "#3366CC" or a name such as "shirt", looked up
      // in the character's colours. This is how characters sharing a body differ in looks. A
      // missing name is reported against the character, since the body only names the colours it
      // expects.
      if (col[0] != '#') {
        if (!colors.contains(col)) r.Fail(where + ".colors", "missing colour \"" + col + "\"");
        hex = colors[col].get<std::string>();
      }
      items_json::AddPart(r, builders[bone], part, r.Col(hex, pw + ".color"), pw, kCharacterDetail);
    }
  };
  addParts(r.Get(body, "parts", bw), bw + ".parts");
  if (c.contains("parts")) addParts(c["parts"], where + ".parts");
  // Meshes are built only now because the body's parts and the character's own may share a bone
  // and therefore a builder.
  for (auto& [bone, mb] : builders) bones[bone]->AddComponent<zv::MeshRenderer>(mb.Build(), SharedMaterial());

  // Collider, ray origin, show point, stun stars
  zv::GameObject* col = e.CreateGameObject("ColliderHero", &root->transform);
  col->layer = art::Layers::kHero;
  const json& cj = r.Get(body, "collider", bw);
  col->transform.localPosition = r.V3(r.Get(cj, "center", bw + ".collider"), bw + ".collider.center");
  col->transform.localScale = r.V3(r.Get(cj, "scale", bw + ".collider"), bw + ".collider.scale");
  col->AddComponent<zv::BoxCollider>();
  zv::GameObject* ray = e.CreateGameObject("PointCheckRay", &root->transform);
  ray->transform.localPosition = r.V3(r.Get(body, "rayPoint", bw), bw + ".rayPoint");
  zv::GameObject* show = e.CreateGameObject("PointShowHero", &root->transform);
  show->transform.localPosition = r.V3(r.Get(body, "showPoint", bw), bw + ".showPoint");
  // Hung from the head where there is one, so the stars follow its movement; otherwise from the
  // root.
  zv::GameObject* stun = e.CreateGameObject("IdelStun", bones.count("Head") ? &bones["Head"]->transform : &root->transform);
  {
    zv::MeshBuilder mb;
    for (int i = 0; i < 3; ++i) {
      // 2.0944 radians is a third of a turn, which spreads the three cubes evenly on a circle of
      // radius 0.35. The first sits at (0.35, 0.45, 0), the second near (-0.175, 0.45, 0.303).
      float a = i * 2.0944f;
      mb.Box(Vec3(std::cos(a) * 0.35f, 0.45f, std::sin(a) * 0.35f), Vec3(0.12f, 0.12f, 0.12f), zv::Color::Hex(0xFFC83D),
             zv::Quat::Euler(45, 45, 0));
    }
    stun->AddComponent<zv::MeshRenderer>(mb.Build(), SharedMaterial());
    stun->SetActive(false);
  }

  // The board worn on the back while not riding; its look is the board in use.
  {
    const std::string bw2 = bw + ".backBoard";
    const json& back = r.Get(body, "backBoard", bw);
    std::string bone = r.Str(back, "bone", bw2);
    if (!bones.count(bone)) r.Fail(bw2 + ".bone", "no bone \"" + bone + "\"");
    // Checked here although the worn board hangs from another bone: CheckUseSkis below receives
    // this bone, and a plain map lookup of a missing name would quietly hand it null.
    if (!bones.count("BoardPoint")) r.Fail(bw + ".bones", "no bone \"BoardPoint\" (where a ridden board goes)");
    zv::GameObject* worn = e.CreateGameObject("SkisBack", &bones[bone]->transform);
    worn->layer = art::Layers::kHero;
    worn->transform.localPosition = r.V3(r.Get(back, "at", bw2), bw2 + ".at");
    worn->transform.SetLocalEulerAngles(r.V3(r.Get(back, "angle", bw2), bw2 + ".angle"));
    worn->transform.localScale = r.V3(r.Get(back, "scale", bw2), bw2 + ".scale");
    // Starts without a mesh because the characters are built before the boards. LoadFrom fills it
    // in once the boards exist.
    worn->AddComponent<zv::MeshRenderer>(nullptr, SharedMaterial());
    // LoadFrom finds the worn board through this child: it searches for ChangeMeshHoverboard and
    // then takes the renderer of its parent. Moving the component elsewhere would break that step.
    zv::GameObject* look = e.CreateGameObject("ChangeMesh", &worn->transform);
    look->AddComponent<ChangeMeshHoverboard>();
    worn->SetActive(false);
    auto* check = root->AddComponent<CheckUseSkis>();
    check->boneControllSkis = bones["BoardPoint"];
    check->meshShowSkis = worn;
  }

  auto* rb = root->AddComponent<zv::Rigidbody>();
  // Keeps collisions from tipping the runner over; its turning is left to code and clips.
  rb->freezeRotation = true;
  rb->mass = 1.0f;
  auto* anim = root->AddComponent<zv::Animation>();
  anim->playAutomatically = false;
  // All clips of the body are added, since PlayHeroClip looks a clip up by its own name. A field
  // filled through an alias plays under the name of the clip it points to.
  for (const auto& clip : bc.all) anim->AddClip(clip);
  // A soft shadow on whatever it stands on; in flight, on the street below.
  auto* shadow = root->AddComponent<SoftShadow>();
  shadow->trackLanding = true;
  shadow->followFirstChild = true;
  shadow->radius = 0.75f;
  shadow->stretchZ = 1.25f;
  shadow->fadeHeight = 30;  // a jetpack flight still marks the street below
  // Captures nothing and reads the Modules flags each time it is called, so it stays valid for
  // every copy of the template.
  shadow->inFlight = [] {
    return Modules::useRocket || Modules::useCable || Modules::useJumper || Modules::statusGame == StatusGame::flyScene;
  };
  auto* hero = root->AddComponent<HeroController>();
  root->AddComponent<RunnerLook>()->body = bones["Hips"];
  hero->idHero = id;
  hero->codeBody = codeBody;
  hero->costHero = r.Num(c, "costHero", where);
  hero->noteHero = static_cast<int>(r.Num(c, "noteHero", where));
  hero->myCollider = col;
  hero->pointCheckRay = ray;
  hero->pointShowHero = show;
  hero->modelIdelStun = stun;
  hero->aniHero = anim;
  // Names that match no bone are skipped without an error. HeroBeginIntro switches the listed
  // objects off.
  if (c.contains("listObjectHide"))
    for (const json& n : c["listObjectHide"])
      if (n.is_string() && bones.count(n.get<std::string>())) hero->listObjectHide.push_back(bones[n.get<std::string>()]);
  // Tuning: the body's, then the character's.
  auto tune = [&](const json& t, const std::string& w) {
    // Only the fields listed here can be tuned from content. Any other key, or a value that is not
    // a number, fails the load, so a misspelt name does not go unnoticed.
    static const std::map<std::string, float HeroController::*> fields = {
        {"moveLeftRight", &HeroController::moveLeftRight}, {"speedMoveLeftRight", &HeroController::speedMoveLeftRight},
        {"speedMoveBack", &HeroController::speedMoveBack}, {"numSpeedAct", &HeroController::numSpeedAct},
        {"numSpeedAni", &HeroController::numSpeedAni}, {"jumpNormalHeight", &HeroController::jumpNormalHeight},
        {"speedJumpNormal", &HeroController::speedJumpNormal}, {"jumpPowerHeight", &HeroController::jumpPowerHeight},
        {"speedJumpPower", &HeroController::speedJumpPower}, {"timeFlying", &HeroController::timeFlying},
        {"speedJumpRocket", &HeroController::speedJumpRocket}, {"speedJumpJumper", &HeroController::speedJumpJumper},
        {"speedJumpCable", &HeroController::speedJumpCable}, {"speedJumpBonus", &HeroController::speedJumpBonus}};
    for (auto it = t.begin(); it != t.end(); ++it) {
      auto f = fields.find(it.key());
      if (f == fields.end() || !it->is_number()) r.Fail(w + "." + it.key(), "unknown tuning field or not a number");
      hero->*(f->second) = it->get<float>();
    }
  };
  // The order decides who wins: with jumpNormalHeight 3 in the body and 4 in the character, the
  // character jumps 4. A field named in neither keeps the default from HeroController.
  if (body.contains("tuning")) tune(body["tuning"], bw + ".tuning");
  if (c.contains("tuning")) tune(c["tuning"], where + ".tuning");
  // Every clip field must be filled.
  for (const HeroClipField& f : HeroClipFields()) {
    // Each entry describes either a field for one clip or a field for a list, and an empty list is
    // refused like a missing one. A clip field added to HeroClipFields therefore needs an entry in
    // every body that is in use.
    if (f.single) {
      auto it = bc.single.find(f.name);
      if (it == bc.single.end()) r.Fail(bw + ".clips." + f.name, "missing");
      hero->*f.single = it->second;
    } else {
      auto it = bc.lists.find(f.name);
      if (it == bc.lists.end() || it->second.empty()) r.Fail(bw + ".clips." + f.name, "missing (a list of clips)");
      hero->*f.list = it->second;
    }
  }
  return root;
}

// Builds one board template. A board has no skeleton, so all its parts go into a single mesh on
// the root object.
zv::GameObject* BuildBoard(const Reader& r, const json& b, zv::Transform* parent, int index) {
  std::string where = "boards[" + std::to_string(index) + "]";
  zv::Engine& e = zv::Engine::Get();
  std::string id = r.Str(b, "idSkis", where);
  zv::GameObject* root = e.CreateGameObject("Skis" + id, parent);
  const json& colors = r.Get(b, "colors", where);
  zv::MeshBuilder mb;
  int i = 0;
  for (const json& part : r.Get(b, "parts", where)) {
    std::string pw = where + ".parts[" + std::to_string(i++) + "]";
    std::string col = r.Str(part, "color", pw);
    // Same colour rule as for characters, but names are looked up in the board's own colours; a
    // name not found there fails the load.
    std::string hex = col[0] == '#' ? col : (colors.contains(col) ? colors[col].get<std::string>() : "");
    if (hex.empty()) r.Fail(where + ".colors", "missing colour \"" + col + "\"");
    items_json::AddPart(r, mb, part, r.Col(hex, pw + ".color"), pw, kCharacterDetail);
  }
  root->AddComponent<zv::MeshRenderer>(mb.Build(), SharedMaterial());
  auto* skis = root->AddComponent<SkisController>();
  skis->idSkis = id;
  skis->costSkis = r.Num(b, "costSkis", where);
  skis->noteSkis = static_cast<int>(r.Num(b, "noteSkis", where));
  auto* sparks = root->AddComponent<PlaySparksSkis>();
  sparks->parLeft = e.CreateGameObject("SparksLeft", &root->transform);
  sparks->parRight = e.CreateGameObject("SparksRight", &root->transform);
  sparks->parLeft->transform.localPosition = Vec3(-0.4f, 0, 0);
  sparks->parRight->transform.localPosition = Vec3(0.4f, 0, 0);
  auto* add = root->AddComponent<ItemAddHero>();
  // The counter is reused from the parts loop and starts again at zero, so error messages give the
  // right placement index.
  i = 0;
  for (const json& p : r.Get(b, "placements", where)) {
    add->setupItem.push_back(items_json::ReadPlacement(r, p, where + ".placements[" + std::to_string(i++) + "]"));
  }
  return root;
}

}  // namespace

// The person icon in the character's skin, shirt and hair colours (all checked
// by BuildHero before this runs).
static std::string AvatarIconName(const json& c) {
  // Skin "#F1C27D", shirt "#3366CC" and hair "#221100" give "avatar:F1C27D:3366CC:221100". The
  // order of the three colours is part of the name.
  std::string name = "avatar";
  for (const char* part : {"skin", "shirt", "hair"}) {
    std::string hex = c["colors"].value(part, "#C7CCD2");
    // Only the seven-character form with a leading '#' is taken over. A short form such as "#FFF"
    // becomes C7CCD2, like a missing colour, so the name keeps its four parts.
    name += ":" + (hex.size() == 7 && hex[0] == '#' ? hex.substr(1) : std::string("C7CCD2"));
  }
  return name;
}

bool HeroCatalogue::Load(std::string& error, zv::Transform* parent) {
  return LoadFrom(zv::Device::contentFolder(), error, parent);
}

// Builds into local lists and assigns heroes, boards and avatarIcons only once everything has
// succeeded, so after a failure they still hold what they held before. The reason is then in error
// and the result is false.
bool HeroCatalogue::LoadFrom(const std::string& folder, std::string& error, zv::Transform* parent) {
  std::vector<zv::GameObject*> made;
  try {
    std::string bodiesPath = folder + "/characters/bodies.json";
    std::string heroesPath = folder + "/characters/characters.json";
    std::string boardsPath = folder + "/boards/boards.json";
    const Reader rb(bodiesPath), rh(heroesPath), rs(boardsPath);
    // All three files are read and their lists checked against the bounds before the first object
    // is made.
    const json bodies = rb.Read(), heroesJson = rh.Read(), boardsJson = rs.Read();
    rb.CheckLists(bodies, kBodyBounds);
    rh.CheckLists(heroesJson, kCharacterBounds);
    rs.CheckLists(boardsJson, kBoardBounds);
    const json& bodyMap = rb.Get(bodies, "bodies", "");
    std::map<std::string, BodyClips> clipsByBody;
    std::vector<zv::Ref<zv::GameObject>> newHeroes, newBoards;
    std::vector<std::string> newAvatars;
    int i = 0;
    for (const json& c : rh.Get(heroesJson, "characters", "")) {
      // Errors inside a body are the body file's; the rest is the character file's.
      std::string body = c.is_object() ? c.value("codeBody", "") : "";
      zv::GameObject* g = nullptr;
      try {
        g = BuildHero(rh, c, bodyMap, clipsByBody, parent, i);
      } catch (const ContentError& bad) {
        // BuildHero reports through the character file's reader even for content of a body. A
        // message whose path starts with "bodies." therefore has the leading file name swapped for
        // the body file's; other messages pass on unchanged.
        if (bad.message.find(": bodies.") != std::string::npos)
          throw ContentError{rb.file() + bad.message.substr(rh.file().size())};
        throw;
      }
      made.push_back(g);
      // Templates stay inactive so that they neither show nor run; whoever copies one has to
      // activate the copy.
      g->SetActive(false);
      newHeroes.push_back(g);
      newAvatars.push_back(AvatarIconName(c));
      ++i;
    }
    i = 0;
    for (const json& b : rs.Get(boardsJson, "boards", "")) {
      zv::GameObject* g = BuildBoard(rs, b, parent, i++);
      made.push_back(g);
      g->SetActive(false);
      newBoards.push_back(g);
    }
    // Every character's worn board can take the look of any board.
    std::vector<SetupMeshHoverboard> looks;
    // Pairs each board's id with its mesh and material. This needs the finished boards, so it
    // cannot happen while the characters are being built.
    for (const auto& b : newBoards)
      if (auto* shown = b->GetComponent<zv::MeshRenderer>())
        looks.push_back({b->GetComponent<SkisController>()->idSkis, shown->mesh, shown->material});
    for (const auto& h : newHeroes)
      if (auto* look = h->GetComponentInChildren<ChangeMeshHoverboard>(true)) {
        // Each character receives its own copy of the list, and all copies share the boards'
        // meshes.
        look->listHoverboard = looks;
        // Until it is first shown the worn board looks like the first one.
        if (!looks.empty())
          if (auto* shown = look->transform()->parent()->gameObject()->GetComponent<zv::MeshRenderer>())
            shown->mesh = looks.front().mesh;
      }
    heroes = newHeroes;
    boards = newBoards;
    avatarIcons = newAvatars;
    return true;
  } catch (const ContentError& bad) {
    error = bad.message;
  } catch (const std::exception& ex) {
    // Catches what the readers do not report themselves, such as a JSON value of an unexpected
    // type, so that bad content ends in a message and not in a crash.
    error = std::string("characters and boards: ") + ex.what();
  }
  // Reached only on failure: the finished templates collected so far are removed from the scene.
  for (zv::GameObject* g : made) zv::Destroy(g);
  return false;
}

// Gives the first character with this id, or nullptr. The result is the shared template, so
// changes to it show up in every later copy.
zv::GameObject* HeroCatalogue::FindHero(const std::string& idHero) {
  for (auto& h : heroes)
    if (h && h->GetComponent<HeroController>()->idHero == idHero) return h.get();
  return nullptr;
}

// The same search over the boards, by idSkis.
zv::GameObject* HeroCatalogue::FindBoard(const std::string& idSkis) {
  for (auto& b : boards)
    if (b && b->GetComponent<SkisController>()->idSkis == idSkis) return b.get();
  return nullptr;
}
