// The distance of each scenery look, built from boxes, wedges and spheres in the
// flat low-poly style of the road (see world_distance.h). Each look has a skyline in
// three layers, nearer ones darker and less hazed, as one mesh drawn past the fog;
// what moves or lights up is a few objects of its own. Layouts come from a fixed
// hash, so every launch shows the same skyline.
#include <cmath>

#include "platform/object/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "track/track_content.h"
#include "track/world_distance.h"

namespace world_distance {

using zv::Color;
using zv::Quat;
using zv::Vec3;

namespace {

// The layouts' own sequence (never the game's generator).
struct Sequence {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

std::shared_ptr<zv::Material> FarMaterial(Color c = {1, 1, 1, 1}) {
  auto m = std::make_shared<zv::Material>(c, zv::MaterialKind::Unlit);
  m->fogged = false;
  return m;
}

zv::GameObject* AddObject(const char* name, zv::Transform* parent, std::shared_ptr<zv::Mesh> mesh,
                          std::shared_ptr<zv::Material> material, Vec3 at = {}) {
  zv::GameObject* g = zv::Engine::Get().CreateGameObject(name, parent);
  g->transform.localPosition = at;
  g->AddComponent<zv::MeshRenderer>(std::move(mesh), std::move(material));
  return g;
}

// The three skyline layers, nearest first (so the farther ones' hidden pixels fail
// the depth test early): distance, haze towards the horizon, height range.
struct Layer {
  float z, haze, minH, maxH;
};
constexpr Layer kLayers[3] = {{180, 0.18f, 9, 28}, {240, 0.36f, 16, 42}, {310, 0.55f, 26, 62}};
constexpr float kBase = -8;  // bases a little below the street, so no gap shows under the skyline
constexpr float kHalfWidth = 330;

// A coarse sphere: far off, a few facets are all that show (and all that cost).
std::shared_ptr<zv::Mesh> CoarseSphere(Color c) { return zv::MeshBuilder().Sphere({}, 1, c, 8, 5).Build(); }

// A puffy cloud of a few flattened spheres, its underside a little greyer.
std::shared_ptr<zv::Mesh> CloudMesh(Sequence& s, Color top, Color under) {
  zv::MeshBuilder b;
  int n = 3 + static_cast<int>(s.Next() * 3);
  for (int i = 0; i < n; ++i) {
    float x = (i - 0.5f * (n - 1)) * s.Range(5, 8), r = s.Range(6, 10) * (i == 0 || i == n - 1 ? 0.75f : 1.0f);
    b.Add(*CoarseSphere(top), Vec3{x, s.Range(0, 2.5f), s.Range(-2, 2)}, {}, Vec3{r, r * 0.6f, r * 0.7f});
  }
  b.Box(Vec3{0, -1.5f, 0}, Vec3{n * 7.0f, 2.5f, 10}, under);
  return b.Build();
}

void AddClouds(LookDistance& d, zv::Transform* root, Sequence& s, int count, Color top, Color under, float yLo,
               float yHi) {
  auto material = FarMaterial();
  for (int i = 0; i < count; ++i) {
    Drifter dr;
    dr.start = {s.Range(-kHalfWidth, kHalfWidth), s.Range(yLo, yHi), s.Range(250, 340)};
    dr.object = AddObject("Cloud", root, CloudMesh(s, top, under), material, dr.start);
    dr.speed = s.Range(1.5f, 4.0f);
    dr.minX = -kHalfWidth - 40;
    dr.maxX = kHalfWidth + 40;
    dr.bob = 0.8f;
    dr.bobRate = s.Range(0.1f, 0.25f);
    dr.phase = s.Range(0, 6.28f);
    d.drifters.push_back(dr);
  }
}

void AddBirds(LookDistance& d, zv::Transform* root, Sequence& s, int count, Color c) {
  // Two thin wings in a shallow V; flapping swings their height scale.
  zv::MeshBuilder b;
  b.Box(Vec3{-1.0f, 0.35f, 0}, Vec3{2.2f, 0.14f, 0.6f}, c, Quat::Euler(0, 0, -22));
  b.Box(Vec3{1.0f, 0.35f, 0}, Vec3{2.2f, 0.14f, 0.6f}, c, Quat::Euler(0, 0, 22));
  b.Box(Vec3{0, 0, 0}, Vec3{0.5f, 0.4f, 1.1f}, c);
  auto mesh = b.Build();
  auto material = FarMaterial();
  const Vec3 flock{s.Range(-120, 120), 30, 135};
  for (int i = 0; i < count; ++i) {
    Drifter dr;
    dr.start = flock + Vec3{i * 5.0f - s.Range(0, 3), (i % 2) * 2.5f - i * 0.6f, i * 3.0f};
    dr.object = AddObject("Bird", root, mesh, material, dr.start);
    dr.speed = 7.5f;
    dr.minX = -200;
    dr.maxX = 200;
    dr.bob = 1.5f;
    dr.bobRate = 0.6f;
    dr.phase = i * 0.9f;
    dr.flapRate = 7.0f + i * 0.4f;
    d.drifters.push_back(dr);
  }
}

Light& AddLight(LookDistance& d, zv::Transform* root, const char* name, std::shared_ptr<zv::Mesh> mesh, Light::Kind kind,
                Color c, float rate, uint32_t seed) {
  Light l;
  l.kind = kind;
  l.material = FarMaterial(c);
  l.color = c;
  l.rate = rate;
  l.seed = seed;
  AddObject(name, root, std::move(mesh), l.material);
  d.lights.push_back(l);
  return d.lights.back();
}

void CitySkyline(zv::MeshBuilder& b, Sequence& s, const TrackLook& look) {
  for (const Layer& layer : kLayers) {
    for (float x = -kHalfWidth; x < kHalfWidth;) {
      float w = s.Range(9, 24), h = s.Range(layer.minH, layer.maxH);
      Color c = Color::Lerp(Color::Lerp(look.sideB, Color::Hex(0x5B7896), s.Next()), look.skyHorizon, layer.haze);
      Vec3 at{x + 0.5f * w, kBase + 0.5f * (h - kBase), layer.z + s.Range(-6, 6)};
      b.Box(at, Vec3{w, h - kBase, 12}, c);
      float r = s.Next();
      Color cap = Color::Lerp(c, look.skyHorizon, 0.18f);
      if (r < 0.35f) b.Box(Vec3{at.x, h + 0.14f * h, at.z}, Vec3{w * 0.6f, 0.28f * h, 10}, cap);
      else if (r < 0.55f) b.Box(Vec3{at.x + s.Range(-2, 2), h + 5, at.z}, Vec3{0.5f, 10, 0.5f}, c);
      else if (r < 0.7f) b.Wedge(Vec3{at.x, h + 3, at.z}, Vec3{12, 6, w}, cap, Quat::Euler(0, 90, 0));
      x += w + s.Range(0, 3);
    }
  }
}

void RailSkyline(zv::MeshBuilder& b, Sequence& s, const TrackLook& look, LookDistance& d, zv::Transform* root) {
  const Color dusk = Color::Hex(0x6B4A5A);
  for (int li = 0; li < 3; ++li) {
    const Layer& layer = kLayers[li];
    for (float x = -kHalfWidth; x < kHalfWidth;) {
      float w = s.Range(18, 40), h = s.Range(layer.minH * 0.45f, layer.maxH * 0.5f);
      Color c = Color::Lerp(Color::Lerp(look.sideA, dusk, 0.45f + 0.4f * s.Next()), look.skyHorizon, layer.haze);
      float z = layer.z + s.Range(-6, 6);
      b.Box(Vec3{x + 0.5f * w, 0.5f * (h + kBase), z}, Vec3{w, h - kBase, 14}, c);
      // A sawtooth roof of wedges along the hall.
      for (float tx = x + 3; tx < x + w - 2; tx += 6) b.Wedge(Vec3{tx, h + 2, z}, Vec3{12, 4, 6}, c, Quat::Euler(0, -90, 0));
      float r = s.Next();
      if (r < 0.3f && li < 2) {
        // A chimney, steaming.
        float ch = h + s.Range(9, 16), cx = x + s.Range(4, w - 4);
        b.Cylinder(Vec3{cx, 0.5f * (ch + kBase), z - 4}, 2.2f, ch - kBase, Color::Lerp(c, dusk, 0.3f));
        b.Cylinder(Vec3{cx, ch - 1.5f, z - 4}, 2.6f, 1.2f, Color::Lerp(look.sideA, look.skyHorizon, layer.haze));
        for (int k = 0; k < 4; ++k) {
          Puff p;
          p.base = {cx, ch + 1, z - 4};
          p.period = s.Range(5, 7);
          p.phase = k / 4.0f;
          p.size = li == 0 ? 4.5f : 5.5f;
          p.rise = 18;
          d.puffs.push_back(p);
        }
      } else if (r < 0.45f && li == 0) {
        // A gantry crane with a red light on top and a welder's sparks below.
        float ch = h + 16, cx = x + 0.5f * w;
        b.Box(Vec3{cx - 8, 0.5f * (ch + kBase), z - 8}, Vec3{1.2f, ch - kBase, 1.2f}, c);
        b.Box(Vec3{cx + 8, 0.5f * (ch + kBase), z - 8}, Vec3{1.2f, ch - kBase, 1.2f}, c);
        b.Box(Vec3{cx, ch, z - 8}, Vec3{26, 2, 2}, c);
        AddLight(d, root, "CraneLight", zv::MeshBuilder().Box(Vec3{cx, ch + 1.8f, z - 9}, Vec3{1.6f, 1.6f, 1.6f}, {1, 1, 1, 1}).Build(),
                 Light::Kind::Blink, Color::Hex(0xFF3B30), 1.3f, static_cast<uint32_t>(cx * 10));
        AddLight(d, root, "Sparks", zv::MeshBuilder().Sphere(Vec3{cx + s.Range(-5, 5), h + 1.5f, z - 9.5f}, 1.3f, {1, 1, 1, 1}, 8, 6).Build(),
                 Light::Kind::Spark, Color::Hex(0xFFE9A8), 14, static_cast<uint32_t>(cx * 7));
      }
      x += w + s.Range(2, 10);
    }
  }
  auto steam = FarMaterial(Color::Lerp(Color::Hex(0xF7F1EA), look.skyHorizon, 0.25f));
  auto puff = CoarseSphere({1, 1, 1, 1});
  for (Puff& p : d.puffs) p.object = AddObject("Steam", root, puff, steam, p.base);
}

void MarketSkyline(zv::MeshBuilder& b, zv::MeshBuilder& windows, Sequence& s, const TrackLook& look, LookDistance& d,
                   zv::Transform* root, std::vector<Vec3>& roofs) {
  const Color night = Color::Hex(0x1C1633), warm = Color::Hex(0xFFD56B), orange = Color::Hex(0xFF9A5C);
  for (int li = 0; li < 3; ++li) {
    const Layer& layer = kLayers[li];
    for (float x = -kHalfWidth; x < kHalfWidth;) {
      float w = s.Range(10, 20), h = s.Range(layer.minH * 0.7f, layer.maxH * 0.8f);
      Color c = Color::Lerp(Color::Lerp(night, look.sideA, 0.25f * s.Next()), look.skyHorizon, layer.haze * 0.6f);
      float z = layer.z + s.Range(-6, 6), cx = x + 0.5f * w;
      b.Box(Vec3{cx, 0.5f * (h + kBase), z}, Vec3{w, h - kBase, 12}, c);
      // Tiered roofs: an eave wider than the walls, then a smaller storey, then a spire.
      b.Box(Vec3{cx, h + 0.5f, z}, Vec3{w + 4, 1.0f, 15}, c);
      if (s.Next() < 0.6f) {
        b.Box(Vec3{cx, h + 4, z}, Vec3{w * 0.55f, 6, 8}, c);
        b.Box(Vec3{cx, h + 7.5f, z}, Vec3{w * 0.55f + 3, 0.8f, 10}, c);
        b.Box(Vec3{cx, h + 10, z}, Vec3{0.6f, 5, 0.6f}, c);
      }
      // Lit windows on the faces towards the road.
      if (li < 2)
        for (float wy = 3; wy < h - 2; wy += 5)
          for (float wx = x + 2.5f; wx < x + w - 2; wx += 4)
            if (s.Next() < 0.45f)  // a flat pane facing the road: seen from the front only
              windows.Plane(Vec3{wx, wy, z - 6.1f}, zv::Vec2{1.6f, 2.2f}, s.Next() < 0.7f ? warm : orange,
                            Quat::Euler(-90, 0, 0));
      if (li == 0) roofs.push_back({cx, h, z - 6.5f});
      x += w + s.Range(0, 2);
    }
  }
  // Signs that blink, on the nearest fronts.
  const Color signs[] = {Color::Hex(0xFF4FA3), Color::Hex(0x38D6F5), Color::Hex(0xFF7B54), Color::Hex(0xFFD56B)};
  for (size_t i = 0; i < roofs.size(); i += 4) {
    Vec3 r = roofs[i];
    bool tall = (i / 4) % 2 == 0;
    Vec3 size = tall ? Vec3{3, 11, 0.6f} : Vec3{10, 3.5f, 0.6f};
    auto mesh = zv::MeshBuilder().Box(Vec3{r.x, r.y * 0.6f, r.z - 0.4f}, size, {1, 1, 1, 1}).Build();
    AddLight(d, root, "Sign", mesh, Light::Kind::Blink, signs[(i / 4) % 4], 1.1f + 0.35f * static_cast<float>(i % 3),
             static_cast<uint32_t>(31 + i));
  }
  // Strings of lanterns sagging between neighbouring roofs.
  zv::MeshBuilder strings[kLanternMaterials];
  for (size_t i = 1; i + 1 < roofs.size(); i += 3) {
    Vec3 a = roofs[i], c = roofs[i + 1];
    a.y *= 0.8f;
    c.y *= 0.8f;
    for (int k = 0; k <= 8; ++k) {
      float u = k / 8.0f;
      Vec3 p = a + (c - a) * u;
      p.y -= 4.0f * std::sin(3.14159265f * u);
      strings[(i + k) % kLanternMaterials].Sphere(p, 0.9f, {1, 1, 1, 1}, 8, 5);
    }
  }
  for (int m = 0; m < kLanternMaterials; ++m)
    if (strings[m].vertexCount() > 0) {
      // Far from the road's own lanterns: not on the night layer, and past the fog.
      auto mat = FarMaterial({0.35f, 0.2f, 0.15f, 1});
      Light l;
      l.kind = Light::Kind::Flicker;
      l.material = mat;
      l.color = LanternTint(m);
      l.rate = 8.0f + m;
      l.seed = 211u + static_cast<uint32_t>(m);
      AddObject("Lanterns", root, strings[m].Build(), mat);
      d.lights.push_back(l);
    }
}

void AddStars(zv::Transform* root, Sequence& s) {
  zv::MeshBuilder b;
  for (int i = 0; i < 90; ++i) {
    float x = s.Range(-kHalfWidth * 1.4f, kHalfWidth * 1.4f), y = s.Range(55, 190), r = s.Range(0.35f, 0.8f);
    b.Box(Vec3{x, y, 380 + s.Range(-20, 20)}, Vec3{r, r, r}, Color::Lerp(Color::Hex(0xFFF6D8), Color::Hex(0xB7C4FF), s.Next()));
  }
  AddObject("Stars", root, b.Build(), FarMaterial());
}

}  // namespace

const std::shared_ptr<zv::Material>& LanternMaterial(int index) {
  static std::shared_ptr<zv::Material> materials[kLanternMaterials];
  std::shared_ptr<zv::Material>& m = materials[((index % kLanternMaterials) + kLanternMaterials) % kLanternMaterials];
  if (!m) {
    m = std::make_shared<zv::Material>(Color{1, 1, 1, 1}, zv::MaterialKind::Unlit);
    m->emission = LanternTint(index);
  }
  return m;
}

Color LanternTint(int index) {
  static const Color tints[kLanternMaterials] = {Color::Hex(0xFF7B54), Color::Hex(0xFF8F5E), Color::Hex(0xFFB25E)};
  return tints[((index % kLanternMaterials) + kLanternMaterials) % kLanternMaterials];
}

LookDistance BuildLook(const TrackLook& look, zv::Transform* parent) {
  LookDistance d;
  d.name = look.name;
  zv::GameObject* root = zv::Engine::Get().CreateGameObject(("Distance_" + look.name).c_str(), parent);
  d.root = root;
  zv::Transform* t = &root->transform;
  Sequence s{0x5EED1234u ^ static_cast<uint32_t>(look.name.size() * 7919u + static_cast<uint32_t>(look.name[0]))};
  zv::MeshBuilder sky;
  if (look.name == "city") {
    CitySkyline(sky, s, look);
    AddClouds(d, t, s, 7, {1, 1, 1, 1}, Color::Hex(0xDCEBF7), 30, 75);
    AddBirds(d, t, s, 5, Color::Hex(0x34465C));
  } else if (look.name == "rail") {
    RailSkyline(sky, s, look, d, t);
    AddClouds(d, t, s, 5, Color::Hex(0xFFE8DA), Color::Hex(0xF5C9B4), 32, 75);
    AddBirds(d, t, s, 4, Color::Hex(0x4A3440));
  } else if (look.name == "market") {
    zv::MeshBuilder windows;
    std::vector<Vec3> roofs;
    MarketSkyline(sky, windows, s, look, d, t, roofs);
    if (windows.vertexCount() > 0) AddObject("Windows", t, windows.Build(), FarMaterial());
    AddStars(t, s);
  } else {
    // The sky road: banks of cloud below the horizon and clouds drifting by.
    for (const Layer& layer : kLayers)
      for (float x = -kHalfWidth; x < kHalfWidth; x += s.Range(14, 24)) {
        float r = s.Range(10, 18);
        Color c = Color::Lerp({1, 1, 1, 1}, look.skyHorizon, layer.haze * 0.5f);
        sky.Add(*CoarseSphere(c), Vec3{x, -22 + s.Range(-4, 6), layer.z}, {}, Vec3{r * 1.4f, r * 0.7f, r});
      }
    AddClouds(d, t, s, 8, {1, 1, 1, 1}, Color::Hex(0xFFE3F1), 18, 60);
  }
  if (sky.vertexCount() > 0) AddObject("Skyline", t, sky.Build(), FarMaterial());
  return d;
}

}  // namespace world_distance
