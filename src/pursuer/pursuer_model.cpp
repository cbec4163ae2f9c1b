// Building the pursuer from content/pursuer/.
#include "pursuer/pursuer_model.h"

#include <fstream>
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

struct Part {
  std::string name;
  bool sphere = false;
  zv::Vec3 position, size, pivot;
  float radius = 0;
  zv::Color color;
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
    const json& p = list[i];
    std::string where = file + ": parts[" + std::to_string(i) + "]";
    Part part;
    part.name = p.value("name", "");
    if (part.name.empty()) {
      error = where + ".name: missing";
      return false;
    }
    part.sphere = p.value("shape", "box") == "sphere";
    if (!ReadVec3(p.value("position", json()), where + ".position", part.position, error)) return false;
    if (part.sphere) {
      part.radius = p.value("radius", 0.0f);
      if (part.radius <= 0) {
        error = where + ".radius: expected a positive number";
        return false;
      }
    } else if (!ReadVec3(p.value("size", json()), where + ".size", part.size, error)) {
      return false;
    }
    if (p.contains("pivot") && !ReadVec3(p["pivot"], where + ".pivot", part.pivot, error)) return false;
    if (!ReadColor(p.value("color", json()), where + ".color", part.color, error)) return false;
    parts.push_back(part);
  }
  std::vector<std::shared_ptr<const zv::AnimationClip>> clips;
  for (const json& name : root.value("clips", json::array())) {
    std::shared_ptr<const zv::AnimationClip> clip;
    std::string clipError = zv::LoadClipFile(folder + "/" + name.get<std::string>(), clip);
    if (!clipError.empty()) {
      error = clipError;
      return false;
    }
    clips.push_back(clip);
  }

  // Accepted: the figure, its animation, places and speeds.
  auto material = std::make_shared<zv::Material>(zv::Color{1, 1, 1, 1});
  for (const Part& part : parts) {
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
  enemy.aniRun = root.value("runClip", enemy.aniRun);
  enemy.aniIdleStart = root.value("idleClip", enemy.aniIdleStart);
  const json& places = root.value("places", json::object());
  enemy.pointZNear = places.value("near", enemy.pointZNear);
  enemy.pointZFar = places.value("far", enemy.pointZFar);
  enemy.pointX = places.value("x", enemy.pointX);
  enemy.speedMoveNearFar = root.value("speedMoveNearFar", enemy.speedMoveNearFar);
  enemy.numEditSpeed = root.value("numEditSpeed", enemy.numEditSpeed);
  return true;
}
