// Scene-wide look: the directional light, ambient light, linear fog, the sky and
// the curved-world bend. Plain values the game sets at any time; the renderer
// reads them every frame.
#pragma once
#include <memory>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace zv {

// Bends the world with distance from the camera, in the vertex shader. For a
// vertex at forward distance d from the camera:
//   x += xBend * max(0, d - xBias)^2 / 1000
//   y += yBend * max(0, d - yBias)^2 / 1000
// so a bias keeps the nearest stretch of road straight.
struct CurvedWorld {
  bool enabled = true;
  float xBend = 0;
  float yBend = 0;
  float xBias = 0;
  float yBias = 0;
};

struct DirectionalLight {
  Vec3 direction = Vec3{-0.35f, -0.8f, 0.45f}.Normalized();  // the way the light travels
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 0.85f;
};

struct RenderSettings {
  static inline DirectionalLight light;
  static inline Color ambientLight{0.45f, 0.47f, 0.55f, 1};
  static inline bool fog = true;
  static inline Color fogColor = Color::Hex(0xE8F6FF);
  static inline float fogStartDistance = 70;
  static inline float fogEndDistance = 130;
  static inline CurvedWorld curvedWorld;
  static inline std::shared_ptr<Material> skybox;  // a Sky material; none: the camera's clear colour
  // Brightness of objects on the night layer (Layers::kNight).
  static inline float nightLayerBrightness = 0.45f;

  static void Reset() {
    light = {};
    ambientLight = {0.45f, 0.47f, 0.55f, 1};
    fog = true;
    fogColor = Color::Hex(0xE8F6FF);
    fogStartDistance = 70;
    fogEndDistance = 130;
    curvedWorld = {};
    skybox.reset();
    nightLayerBrightness = 0.45f;
  }
};

}  // namespace zv
