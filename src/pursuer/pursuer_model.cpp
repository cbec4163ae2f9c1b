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
  bool Fail(const std::string& field, const std::string& problem) {
    if (error.empty()) error = file + ": " + field + ": " + problem;
    return false;
  }
  static bool Finite(const json& j) {
    return j.is_number() && std::isfinite(j.get<double>()) && std::fabs(j.get<double>()) <= 1e6;
  }
  bool Vec3(const json& j, const std::string& field, zv::Vec3& out) {
    if (!j.is_array() || j.size() != 3 || !Finite(j[0]) || !Finite(j[1]) || !Finite(j[2]))
      return Fail(field, "expected 3 numbers");
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
  }
  bool Color(const json& j, const std::string& field, zv::Color& out) {
    std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      return Fail(field, "expected a colour \"#RRGGBB\"");
    out = zv::Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
    return true;
  }
  // Optional members keep `out` when absent.
  bool Text(const json& obj, const char* key, const std::string& at, std::string& out) {
    if (!error.empty()) return false;
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return Fail(at + key, "expected a text");
    out = it->get<std::string>();
    return true;
  }
  bool Number(const json& obj, const char* key, const std::string& at, float& out) {
    if (!error.empty()) return false;
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!Finite(*it)) return Fail(at + key, "expected a number");
    out = it->get<float>();
    return true;
  }
  bool Whole(const json& obj, const char* key, const std::string& at, int& out) {
    if (!error.empty()) return false;
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number_integer() || !Finite(*it)) return Fail(at + key, "expected a whole number");
    out = it->get<int>();
    return true;
  }
};

}  // namespace

bool BuildPursuer(zv::GameObject* pursuer, EnemyController& enemy, std::string& error) {
  return BuildPursuerFrom(zv::Device::contentFolder() + "/pursuer", pursuer, enemy, error);
}

bool ReadPursuer(const std::string& text, const std::string& file, PursuerLook& look, std::string& error) {
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = file + ": not readable JSON";
    return false;
  }
  Fields f{file, ""};
  const auto list = root.find("parts");
  if (list == root.end() || !list->is_array() || list->empty()) {
    error = file + ": parts: expected a non-empty list";
    return false;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const json& p = (*list)[i];
    const std::string where = "parts[" + std::to_string(i) + "]";
    PursuerPart part;
    std::string shape = "box";
    bool ok = p.is_object() || f.Fail(where, "expected an object");
    ok = ok && f.Text(p, "name", where + ".", part.name) && f.Text(p, "shape", where + ".", shape);
    if (ok && part.name.empty()) ok = f.Fail(where + ".name", "missing");
    if (ok && shape != "box" && shape != "sphere") ok = f.Fail(where + ".shape", "expected \"box\" or \"sphere\"");
    part.sphere = shape == "sphere";
    ok = ok && f.Vec3(p.contains("position") ? p["position"] : json(), where + ".position", part.position);
    if (ok && part.sphere) {
      ok = f.Number(p, "radius", where + ".", part.radius);
      if (ok && (part.radius <= 0)) ok = f.Fail(where + ".radius", "expected a positive number");
    } else if (ok) {
      ok = f.Vec3(p.contains("size") ? p["size"] : json(), where + ".size", part.size);
    }
    if (ok && p.contains("pivot")) ok = f.Vec3(p["pivot"], where + ".pivot", part.pivot);
    ok = ok && f.Color(p.contains("color") ? p["color"] : json(), where + ".color", part.color);
    if (!ok) {
      error = f.error;
      return false;
    }
    look.parts.push_back(part);
  }
  if (auto clips = root.find("clips"); clips != root.end()) {
    if (!clips->is_array()) f.Fail("clips", "expected a list of file names");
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
    f.Number(*places, "near", "places.", look.pointZNear);
    f.Number(*places, "far", "places.", look.pointZFar);
    f.Number(*places, "x", "places.", look.pointX);
  }
  error = f.error;
  return error.empty();
}

bool BuildPursuerFrom(const std::string& folder, zv::GameObject* pursuer, EnemyController& enemy, std::string& error) {
  const std::string file = folder + "/pursuer.json";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  PursuerLook look;
  look.runClip = enemy.aniRun;
  look.idleClip = enemy.aniIdleStart;
  look.pointZNear = enemy.pointZNear;
  look.pointZFar = enemy.pointZFar;
  look.pointX = enemy.pointX;
  look.speedMoveNearFar = enemy.speedMoveNearFar;
  look.numEditSpeed = enemy.numEditSpeed;
  if (!in) {
    error = file + ": not readable JSON";
    return false;
  }
  if (!ReadPursuer(text.str(), file, look, error)) return false;
  const std::vector<PursuerPart>& parts = look.parts;
  std::vector<std::shared_ptr<const zv::AnimationClip>> clips;
  for (const std::string& name : look.clipFiles) {
    std::shared_ptr<const zv::AnimationClip> clip;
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
    g->transform.localPosition = part.position + part.pivot;
    zv::MeshBuilder b;
    if (part.sphere)
      b.Sphere(-part.pivot, part.radius, part.color);
    else
      b.Box(-part.pivot, part.size, part.color);
    g->AddComponent<zv::MeshRenderer>(b.Build(), material);
  }
  auto* animation = pursuer->AddComponent<zv::Animation>();
  animation->playAutomatically = false;
  for (const auto& clip : clips) animation->AddClip(clip);
  enemy.aniEnemy = pursuer;
  enemy.aniRun = look.runClip;
  enemy.aniIdleStart = look.idleClip;
  enemy.pointZNear = look.pointZNear;
  enemy.pointZFar = look.pointZFar;
  enemy.pointX = look.pointX;
  enemy.speedMoveNearFar = look.speedMoveNearFar;
  enemy.numEditSpeed = look.numEditSpeed;
  return true;
}
