// Building the pursuer from content/pursuer/.
#include "pursuer/pursuer_model.h"

#include <fstream>
#include <memory>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/anim_content.h"
#include "platform/anim/animation.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "pursuer/enemy_controller.h"

namespace {

using json = nlohmann::json;

// One low-poly shape of a part, placed relative to the part's position.
struct Shape {
  std::string kind = "box";
  zv::Vec3 at, size, angle;
  float radius = 0, height = 0;
  zv::Color color;
};

// A direct child of the pursuer: its place, the pivot its clips turn it about
// (an offset from its place) and its shapes, merged into one mesh.
struct Part {
  std::string name;
  zv::Vec3 position, pivot;
  std::vector<Shape> shapes;
};

bool ReadVec3(const json& j, const std::string& where, zv::Vec3& out, std::string& error) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
    error = where + ": expected 3 numbers";
    return false;
  }
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

bool ReadColor(const json& j, const std::string& where, zv::Color& out, std::string& error) {
  std::string s = j.is_string() ? j.get<std::string>() : "";
  if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
    error = where + ": expected a colour \"#RRGGBB\"";
    return false;
  }
  out = zv::Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
  return true;
}

bool ReadPositive(const json& j, const char* key, const std::string& where, float& out, std::string& error) {
  const json& v = j.value(key, json());
  if (!v.is_number() || v.get<float>() <= 0) {
    error = where + "." + key + ": expected a positive number";
    return false;
  }
  out = v.get<float>();
  return true;
}

// box: size; sphere: radius; capsule and cylinder (upright before `angle`): radius, height.
bool ReadShape(const json& j, const std::string& where, Shape& out, std::string& error) {
  if (!j.is_object()) {
    error = where + ": expected an object";
    return false;
  }
  out.kind = j.value("shape", "box");
  if (out.kind != "box" && out.kind != "sphere" && out.kind != "capsule" && out.kind != "cylinder") {
    error = where + ".shape: expected box, sphere, capsule or cylinder";
    return false;
  }
  if (j.contains("at") && !ReadVec3(j["at"], where + ".at", out.at, error)) return false;
  if (j.contains("angle") && !ReadVec3(j["angle"], where + ".angle", out.angle, error)) return false;
  if (out.kind == "box") {
    if (!ReadVec3(j.value("size", json()), where + ".size", out.size, error)) return false;
  } else {
    if (!ReadPositive(j, "radius", where, out.radius, error)) return false;
    if (out.kind != "sphere" && !ReadPositive(j, "height", where, out.height, error)) return false;
  }
  return ReadColor(j.value("color", json()), where + ".color", out.color, error);
}

bool ReadPart(const json& p, const std::string& where, Part& part, std::string& error) {
  if (!p.is_object()) {
    error = where + ": expected an object";
    return false;
  }
  part.name = p.value("name", "");
  if (part.name.empty()) {
    error = where + ".name: missing";
    return false;
  }
  if (!ReadVec3(p.value("position", json()), where + ".position", part.position, error)) return false;
  if (p.contains("pivot") && !ReadVec3(p["pivot"], where + ".pivot", part.pivot, error)) return false;
  // A part is one shape, or a list of shapes under "shapes".
  if (!p.contains("shapes")) {
    part.shapes.emplace_back();
    return ReadShape(p, where, part.shapes.back(), error);
  }
  const json& shapes = p["shapes"];
  if (!shapes.is_array() || shapes.empty()) {
    error = where + ".shapes: expected a non-empty list";
    return false;
  }
  for (size_t i = 0; i < shapes.size(); ++i) {
    part.shapes.emplace_back();
    if (!ReadShape(shapes[i], where + ".shapes[" + std::to_string(i) + "]", part.shapes.back(), error)) return false;
  }
  return true;
}

// A value that may be left out; when given it must be of the field's type.
template <class T>
bool Optional(const json& object, const char* key, const std::string& where, T& out, std::string& error) {
  if (!object.is_object() || !object.contains(key)) return true;
  const json& v = object[key];
  bool fits = false;
  if constexpr (std::is_same_v<T, bool>) fits = v.is_boolean();
  else if constexpr (std::is_same_v<T, std::string>) fits = v.is_string();
  else fits = v.is_number();
  if (!fits) {
    error = where + "." + key + ": wrong type";
    return false;
  }
  out = v.get<T>();
  return true;
}

void AddShape(zv::MeshBuilder& b, const Shape& s, zv::Vec3 centre) {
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

bool BuildPursuerFrom(const std::string& folder, zv::GameObject* pursuer, EnemyController& enemy, std::string& error) {
  const std::string file = folder + "/pursuer.json";
  std::ifstream in(file);
  json root = json::parse(in, nullptr, false);
  if (!in || root.is_discarded() || !root.is_object()) {
    error = file + ": not readable JSON";
    return false;
  }
  std::vector<Part> parts;
  const json& list = root.value("parts", json::array());
  if (!list.is_array() || list.empty()) {
    error = file + ": parts: expected a non-empty list";
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    Part part;
    if (!ReadPart(list[i], file + ": parts[" + std::to_string(i) + "]", part, error)) return false;
    parts.push_back(std::move(part));
  }
  std::vector<std::shared_ptr<const zv::AnimationClip>> clips;
  const json& clipNames = root.value("clips", json::array());
  for (size_t i = 0; clipNames.is_array() && i < clipNames.size(); ++i) {
    if (!clipNames[i].is_string()) {
      error = file + ": clips[" + std::to_string(i) + "]: expected a file name";
      return false;
    }
    std::shared_ptr<const zv::AnimationClip> clip;
    std::string clipError = zv::LoadClipFile(folder + "/" + clipNames[i].get<std::string>(), clip);
    if (!clipError.empty()) {
      error = clipError;
      return false;
    }
    clips.push_back(clip);
  }
  // Places, speeds and clip names: each optional, of its own type when given.
  struct {
    float pointZNear, pointZFar, pointX;
    bool followRunnerLane;
    int speedMoveNearFar;
    float numEditSpeed;
    std::string aniRun, aniIdleStart;
  } read{enemy.pointZNear, enemy.pointZFar, enemy.pointX, enemy.followRunnerLane,
         enemy.speedMoveNearFar, enemy.numEditSpeed, enemy.aniRun, enemy.aniIdleStart};
  const json& places = root.value("places", json::object());
  if (!Optional(places, "near", file + ": places", read.pointZNear, error) ||
      !Optional(places, "far", file + ": places", read.pointZFar, error) ||
      !Optional(places, "x", file + ": places", read.pointX, error) ||
      !Optional(places, "followRunnerLane", file + ": places", read.followRunnerLane, error) ||
      !Optional(root, "speedMoveNearFar", file, read.speedMoveNearFar, error) ||
      !Optional(root, "numEditSpeed", file, read.numEditSpeed, error) ||
      !Optional(root, "runClip", file, read.aniRun, error) || !Optional(root, "idleClip", file, read.aniIdleStart, error))
    return false;

  // Accepted: the figure, its animation, places and speeds.
  auto material = std::make_shared<zv::Material>(zv::Color{1, 1, 1, 1});
  for (const Part& part : parts) {
    zv::GameObject* g = zv::Engine::Get().CreateGameObject(part.name, &pursuer->transform);
    g->transform.localPosition = part.position + part.pivot;
    zv::MeshBuilder b;
    for (const Shape& shape : part.shapes) AddShape(b, shape, shape.at - part.pivot);
    g->AddComponent<zv::MeshRenderer>(b.Build(), material);
  }
  auto* animation = pursuer->AddComponent<zv::Animation>();
  animation->playAutomatically = false;
  for (const auto& clip : clips) animation->AddClip(clip);
  enemy.aniEnemy = pursuer;
  enemy.aniRun = read.aniRun;
  enemy.aniIdleStart = read.aniIdleStart;
  enemy.pointZNear = read.pointZNear;
  enemy.pointZFar = read.pointZFar;
  enemy.pointX = read.pointX;
  enemy.followRunnerLane = read.followRunnerLane;
  enemy.speedMoveNearFar = read.speedMoveNearFar;
  enemy.numEditSpeed = read.numEditSpeed;
  return true;
}
