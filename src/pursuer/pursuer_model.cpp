// Building the pursuer from content/pursuer/.
#include "pursuer/pursuer_model.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/anim_content.h"
#include "platform/anim/animation.h"
#include "platform/core/list_bounds.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "pursuer/enemy_controller.h"

namespace {

using json = nlohmann::json;

// Field readers: each checks the type and keeps the first problem, named by file
// and field, so no wrong type or null reaches a conversion that would throw.
struct Fields {
  std::string file;
  std::string error;
  // The first problem wins: later calls leave error as it is, so the message names the earliest
  // bad field, as in "parts[2].radius: expected a positive number" after the file name. The
  // constant false lets a reader report and leave in one statement.
  bool Fail(const std::string& field, const std::string& problem) {
    if (error.empty()) error = file + ": " + field + ": " + problem;
    return false;
  }
  // The type test comes first because get<double>() throws on a non-number. The limit of 1e6
  // either way also binds Whole, so an integer that passes fits an int.
  static bool Finite(const json& j) {
    return j.is_number() && std::isfinite(j.get<double>()) && std::fabs(j.get<double>()) <= 1e6;
  }
  // A required vector that is absent is handed in as json(), a null, and fails the array test like
  // one of the wrong type. out is written only after all three numbers pass.
  bool Vec3(const json& j, const std::string& field, zv::Vec3& out) {
    if (!j.is_array() || j.size() != 3 || !Finite(j[0]) || !Finite(j[1]) || !Finite(j[2]))
      return Fail(field, "expected 3 numbers");
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
  }
  bool Color(const json& j, const std::string& field, zv::Color& out) {
    // A value that is not a string becomes empty text and fails the length test, so missing and
    // mistyped colours share one message.
    std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      return Fail(field, "expected a colour \"#RRGGBB\"");
    // Six checked hex digits keep std::stoul from throwing: "#FF8000" is read as 0xFF8000.
    out = zv::Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
    return true;
  }
  // Optional members keep `out` when absent; a present one must pass `valid`.
  template <class T, class Valid>
  bool Optional(const json& obj, const char* key, const std::string& at, T& out, Valid valid, const char* expected) {
    // Once a problem is kept, every later call returns here without looking at obj or changing
    // out.
    if (!error.empty()) return false;
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // A key that is present with null does not count as absent: it fails valid and is reported.
    if (!valid(*it)) return Fail(at + key, expected);
    out = it->template get<T>();
    return true;
  }
  bool Text(const json& obj, const char* key, const std::string& at, std::string& out) {
    return Optional(obj, key, at, out, [](const json& v) { return v.is_string(); }, "expected a text");
  }
  bool Number(const json& obj, const char* key, const std::string& at, float& out) {
    return Optional(obj, key, at, out, Finite, "expected a number");
  }
  bool Flag(const json& obj, const char* key, const std::string& at, bool& out) {
    return Optional(obj, key, at, out, [](const json& v) { return v.is_boolean(); }, "expected true or false");
  }
  bool Whole(const json& obj, const char* key, const std::string& at, int& out) {
    // What counts is how the number is written: 3 passes, while 3.0 is a float to the parser and
    // is refused.
    return Optional(obj, key, at, out, [](const json& v) { return v.is_number_integer() && Finite(v); },
                    "expected a whole number");
  }
  // A shape written in `j` (a member of "shapes", or the part itself).
  bool Shape(const json& j, const std::string& where, PursuerShape& out) {
    if (!j.is_object()) return Fail(where, "expected an object");
    // The kind is read first because it decides which measures are required below. When "shape" is
    // absent, the struct's default "box" stays and a size is expected.
    if (!Text(j, "shape", where + ".", out.kind)) return false;
    if (out.kind != "box" && out.kind != "sphere" && out.kind != "capsule" && out.kind != "cylinder")
      return Fail(where + ".shape", "expected box, sphere, capsule or cylinder");
    if (j.contains("at") && !Vec3(j["at"], where + ".at", out.at)) return false;
    if (j.contains("angle") && !Vec3(j["angle"], where + ".angle", out.angle)) return false;
    if (out.kind == "box") {
      if (!Vec3(j.contains("size") ? j["size"] : json(), where + ".size", out.size)) return false;
    } else {
      if (!Number(j, "radius", where + ".", out.radius)) return false;
      // An absent radius leaves the 0 of PursuerShape, so this test also catches the missing
      // field. The height test below works the same way.
      if (out.radius <= 0) return Fail(where + ".radius", "expected a positive number");
      if (out.kind != "sphere") {
        if (!Number(j, "height", where + ".", out.height)) return false;
        if (out.height <= 0) return Fail(where + ".height", "expected a positive number");
      }
    }
    return Color(j.contains("color") ? j["color"] : json(), where + ".color", out.color);
  }
  // A part is one shape, or a list of shapes under "shapes".
  bool Part(const json& p, const std::string& where, PursuerPart& part) {
    if (!p.is_object()) return Fail(where, "expected an object");
    if (!Text(p, "name", where + ".", part.name)) return false;
    if (part.name.empty()) return Fail(where + ".name", "missing");
    if (!Vec3(p.contains("position") ? p["position"] : json(), where + ".position", part.position)) return false;
    if (p.contains("pivot") && !Vec3(p["pivot"], where + ".pivot", part.pivot)) return false;
    auto shapes = p.find("shapes");
    if (shapes == p.end()) {
      // Without "shapes" the part object doubles as its only shape: "at", "size" and "color" are
      // then read from the same object as "name" and "position".
      part.shapes.emplace_back();
      return Shape(p, where, part.shapes.back());
    }
    if (!shapes->is_array() || shapes->empty()) return Fail(where + ".shapes", "expected a non-empty list");
    for (size_t i = 0; i < shapes->size(); ++i) {
      // The shape is added with its defaults and filled in place. If it fails, ReadPursuer drops
      // the whole part, since it keeps only parts that pass.
      part.shapes.emplace_back();
      if (!Shape((*shapes)[i], where + ".shapes[" + std::to_string(i) + "]", part.shapes.back())) return false;
    }
    return true;
  }
};

// The last branch takes any kind not named before it, which can only be "box" once Fields::Shape
// has checked the text. A sphere gets no turn, as turning a one-colour ball changes nothing.
void AddShape(zv::MeshBuilder& b, const PursuerShape& s, zv::Vec3 centre) {
  zv::Quat turn = zv::Quat::Euler(s.angle);
  if (s.kind == "sphere")
    b.Sphere(centre, s.radius, s.color);
  else if (s.kind == "capsule")
    b.Capsule(centre, s.radius, s.height, s.color, turn);
  else if (s.kind == "cylinder")
    b.Cylinder(centre, s.radius, s.height, s.color, turn);
  else
    b.Box(centre, s.size, s.color, turn);
}

}  // namespace

bool BuildPursuer(zv::GameObject* pursuer, EnemyController& enemy, std::string& error) {
  return BuildPursuerFrom(zv::Device::contentFolder() + "/pursuer", pursuer, enemy, error);
}

// Works on text alone and touches no scene object. look must arrive holding the defaults. It is
// filled as reading goes on, so after false it may hold some parts and clips and must not be used.
bool ReadPursuer(const std::string& text, const std::string& file, PursuerLook& look, std::string& error) {
  // The last argument turns exceptions off: unreadable text gives a discarded value, tested on the
  // next line.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = file + ": not readable JSON";
    return false;
  }
  // Each part is a scene object of the figure; each clip a file read at start.
  if (const zv::LongList l = zv::FindLongList(root, {{"parts", 64, "the moving parts of one figure"},
                                                     {"parts[].shapes", 256, "the shapes of one low-poly part"},
                                                     {"clips", 64, "the clips of one figure"}})) {
    error = file + ": " + l.field + ": " + l.what;
    return false;
  }
  Fields f{file, ""};
  const auto list = root.find("parts");
  if (list == root.end() || !list->is_array() || list->empty()) {
    error = file + ": parts: expected a non-empty list";
    return false;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    PursuerPart part;
    if (!f.Part((*list)[i], "parts[" + std::to_string(i) + "]", part)) {
      error = f.error;
      return false;
    }
    look.parts.push_back(std::move(part));
  }
  if (auto clips = root.find("clips"); clips != root.end()) {
    if (!clips->is_array()) f.Fail("clips", "expected a list of file names");
    // The kept error is tested first, so a "clips" that is not a list, or one bad name, ends the
    // loop.
    for (size_t i = 0; f.error.empty() && i < clips->size(); ++i) {
      const json& name = (*clips)[i];
      const std::string where = "clips[" + std::to_string(i) + "]";
      // Clip files sit beside pursuer.json; a name never leads out of the folder.
      if (!name.is_string() || name.get<std::string>().empty() || name.get<std::string>().find('/') != std::string::npos ||
          name.get<std::string>().find("..") != std::string::npos)
        f.Fail(where, "expected a file name in the pursuer folder");
      else
        look.clipFiles.push_back(name.get<std::string>());
    }
  }
  // Each reader does nothing once a problem is kept, so they simply run in turn.
  f.Text(root, "runClip", "", look.runClip);
  f.Text(root, "idleClip", "", look.idleClip);
  f.Whole(root, "speedMoveNearFar", "", look.speedMoveNearFar);
  f.Number(root, "numEditSpeed", "", look.numEditSpeed);
  if (auto places = root.find("places"); places != root.end()) {
    if (!places->is_object()) f.Fail("places", "expected an object");
    // If "places" is not an object, the problem kept just above makes these four calls return at
    // once.
    f.Number(*places, "near", "places.", look.pointZNear);
    f.Number(*places, "far", "places.", look.pointZFar);
    f.Number(*places, "x", "places.", look.pointX);
    f.Flag(*places, "followRunnerLane", "places.", look.followRunnerLane);
  }
  error = f.error;
  return error.empty();
}

namespace {
// The places and speeds pursuer.json may set: the pursuer's own values are the
// defaults the file overrides, and what was read goes back to the pursuer.
template <class From, class To>
void CopyPlacesAndSpeeds(const From& from, To& to) {
  // Both types need these six members under the same names. A setting left out here would neither
  // start from the enemy's value nor go back to it after reading.
  to.pointZNear = from.pointZNear;
  to.pointZFar = from.pointZFar;
  to.pointX = from.pointX;
  to.followRunnerLane = from.followRunnerLane;
  to.speedMoveNearFar = from.speedMoveNearFar;
  to.numEditSpeed = from.numEditSpeed;
}
}  // namespace

// Works in two phases: the file and every clip are loaded into locals, and only then are the scene
// and enemy changed. A new step that can fail belongs before the first CreateGameObject, or a
// refusal would leave half a figure behind.
bool BuildPursuerFrom(const std::string& folder, zv::GameObject* pursuer, EnemyController& enemy, std::string& error) {
  const std::string file = folder + "/pursuer.json";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  PursuerLook look;
  // Seeding look from the enemy is what makes these fields optional: without "runClip" in the
  // file, enemy.aniRun gets its own value back at the end.
  look.runClip = enemy.aniRun;
  look.idleClip = enemy.aniIdleStart;
  CopyPlacesAndSpeeds(enemy, look);
  if (!in) {
    error = file + ": not readable JSON";
    return false;
  }
  if (!ReadPursuer(text.str(), file, look, error)) return false;
  const std::vector<PursuerPart>& parts = look.parts;
  std::vector<std::shared_ptr<const zv::AnimationClip>> clips;
  for (const std::string& name : look.clipFiles) {
    std::shared_ptr<const zv::AnimationClip> clip;
    // Any text returned is an error and is passed on unchanged, so one bad clip refuses the whole
    // figure.
    std::string clipError = zv::LoadClipFile(folder + "/" + name, clip);
    if (!clipError.empty()) {
      error = clipError;
      return false;
    }
    clips.push_back(clip);
  }

  // Accepted: the figure, its animation, places and speeds.
  auto material = std::make_shared<zv::Material>(zv::Color{1, 1, 1, 1});
  for (const PursuerPart& part : parts) {
    zv::GameObject* g = zv::Engine::Get().CreateGameObject(part.name, &pursuer->transform);
    // The pivot is added here and taken off each shape below, so it moves the turning point and
    // not the picture. With position y 1, pivot y 0.5 and a shape at 0, the object stands at 1.5
    // and the shape at -0.5 within it, which is 1 again.
    g->transform.localPosition = part.position + part.pivot;
    zv::MeshBuilder b;
    for (const PursuerShape& shape : part.shapes) AddShape(b, shape, shape.at - part.pivot);
    // The parts share one white material; their different colours were given to the mesh builder
    // shape by shape.
    g->AddComponent<zv::MeshRenderer>(b.Build(), material);
  }
  auto* animation = pursuer->AddComponent<zv::Animation>();
  animation->playAutomatically = false;
  for (const auto& clip : clips) animation->AddClip(clip);
  enemy.aniEnemy = pursuer;
  enemy.aniRun = look.runClip;
  enemy.aniIdleStart = look.idleClip;
  CopyPlacesAndSpeeds(look, enemy);
  return true;
}
