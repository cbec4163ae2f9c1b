// Pictures of 3D models (see picture.h): the subject moves onto the Picture
// layer, a camera that sees only that layer frames its bounds, the renderer
// draws it into an off-screen target, and the pixels come back as a sprite.
#include "platform/render/picture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object/engine.h"
#include "platform/object/layers.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"

namespace zv {

namespace {

int picturesTaken = 0;

void MoveToLayer(GameObject& g, int layer, std::vector<std::pair<GameObject*, int>>& saved) {
  saved.emplace_back(&g, g.layer);
  g.layer = layer;
  for (Transform* child : g.transform.children()) MoveToLayer(*child->gameObject(), layer, saved);
}

// The corners of every drawn mesh's bounds under the subject, in world space.
void SubjectCorners(const GameObject& g, std::vector<Vec3>& corners) {
  if (!g.activeInHierarchy()) return;
  if (const MeshRenderer* r = g.GetComponent<MeshRenderer>(); r && r->enabled() && r->mesh && !r->mesh->vertices.empty()) {
    const Vec3 a = r->mesh->boundsMin, b = r->mesh->boundsMax;
    for (int i = 0; i < 8; ++i)
      corners.push_back(g.transform.TransformPoint({i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z}));
  }
  for (const Transform* child : g.transform.children()) SubjectCorners(*child->gameObject(), corners);
}

// The off-screen target of a size, made once and reused.
RenderTexture& Target(int width, int height) {
  static std::vector<std::unique_ptr<RenderTexture>> targets;
  for (auto& t : targets)
    if (t->width == width && t->height == height) return *t;
  targets.push_back(std::make_unique<RenderTexture>(width, height));
  return *targets.back();
}

// Halves a picture drawn at twice the size. Colours are averaged by their
// coverage, so edges fade out instead of darkening towards the clear colour.
void HalveInto(const Sprite& big, Sprite& out) {
  out.width = big.width / 2;
  out.height = big.height / 2;
  out.rgba.assign(static_cast<size_t>(out.width * out.height * 4), 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      float rgb[3] = {0, 0, 0}, alpha = 0;
      for (int k = 0; k < 4; ++k) {
        const size_t i = (static_cast<size_t>(2 * y + (k >> 1)) * static_cast<size_t>(big.width) +
                          static_cast<size_t>(2 * x + (k & 1))) * 4;
        const float a = big.rgba[i + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) rgb[c] += big.rgba[i + static_cast<size_t>(c)] * a;
        alpha += a;
      }
      uint8_t* o = &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4];
      for (int c = 0; c < 3; ++c) o[c] = alpha > 0 ? static_cast<uint8_t>(std::lround(rgb[c] / alpha)) : 0;
      o[3] = static_cast<uint8_t>(std::lround(alpha / 4.0f * 255.0f));
    }
  ++out.version;
}

}  // namespace

int Pictures::taken() { return picturesTaken; }

bool Pictures::available() { return Renderer::Get().ready(); }

bool Pictures::Take(GameObject& subject, const PictureShot& shot, Sprite& out) {
  Renderer& renderer = Renderer::Get();
  if (!renderer.ready() || shot.width <= 0 || shot.height <= 0) return false;
  std::vector<Vec3> corners;
  SubjectCorners(subject, corners);
  if (corners.empty()) return false;

  std::vector<std::pair<GameObject*, int>> saved;
  MoveToLayer(subject, Layers::kPicture, saved);
  // The subject's extent across, up and along the camera's view, about the middle
  // of its bounds; the camera stands back until that extent fills the share asked
  // for of the picture's width and height (its near side is no nearer than that).
  const Quat turn = Quat::Euler(shot.cameraEuler);
  const Vec3 right = turn * Vec3{1, 0, 0}, up = turn * Vec3{0, 1, 0}, forward = turn * Vec3::Forward();
  Vec3 lo = corners.front(), hi = corners.front();
  for (const Vec3& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  Vec3 centre = (lo + hi) * 0.5f;
  float minX = 0, maxX = 0, minY = 0, maxY = 0, halfDepth = 0;
  for (const Vec3& c : corners) {
    const Vec3 d = c - centre;
    const float x = Vec3::Dot(d, right), y = Vec3::Dot(d, up);
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    halfDepth = std::max(halfDepth, std::fabs(Vec3::Dot(d, forward)));
  }
  centre = centre + right * ((minX + maxX) * 0.5f) + up * ((minY + maxY) * 0.5f);
  const float halfWidth = std::max((maxX - minX) * 0.5f, 0.01f), halfHeight = std::max((maxY - minY) * 0.5f, 0.01f);
  const float aspect = static_cast<float>(shot.width) / static_cast<float>(shot.height);
  const float tanV = std::tan(shot.fieldOfView * 0.5f * 3.14159265f / 180.0f);
  const float fill = std::max(shot.fill, 0.05f);
  const float distance = std::max(halfHeight / (tanV * fill), halfWidth / (tanV * aspect * fill)) + halfDepth;
  const float reach = std::max({halfWidth, halfHeight, halfDepth}) * 1.8f;  // past the subject on every side

  GameObject* holder = Engine::Get().CreateGameObject("PictureCamera");
  holder->transform.SetPosition(centre - (turn * Vec3::Forward()) * distance);
  holder->transform.SetRotation(turn);
  Camera* camera = holder->AddComponent<Camera>();
  camera->fieldOfView = shot.fieldOfView;
  camera->narrowestAspect = std::min(aspect, 1.0f);
  camera->nearClipPlane = std::max(distance - reach, 0.05f);
  camera->farClipPlane = distance + reach;
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = {0, 0, 0, 0};
  camera->cullingMask = 1u << Layers::kPicture;
  RenderTexture& target = Target(shot.width * 2, shot.height * 2);
  camera->targetTexture = &target;

  // A studio look: the default light, no fog, no bend.
  const DirectionalLight light = RenderSettings::light;
  const Color ambient = RenderSettings::ambientLight;
  const bool fog = RenderSettings::fog;
  const CurvedWorld bend = RenderSettings::curvedWorld;
  RenderSettings::light = {};
  RenderSettings::ambientLight = {0.5f, 0.52f, 0.6f, 1};
  RenderSettings::fog = false;
  RenderSettings::curvedWorld.enabled = false;
  renderer.RenderCamera(*camera, target.width, target.height);
  Sprite big;
  const bool read = renderer.ReadTexture(target, big);
  RenderSettings::light = light;
  RenderSettings::ambientLight = ambient;
  RenderSettings::fog = fog;
  RenderSettings::curvedWorld = bend;

  // The camera must not draw again in this frame's pass.
  camera->SetEnabled(false);
  Destroy(holder);
  for (auto& [g, layer] : saved) g->layer = layer;
  if (!read) return false;
  HalveInto(big, out);
  ++picturesTaken;
  return true;
}

}  // namespace zv
