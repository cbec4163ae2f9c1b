// What the world-look components change in the renderer and ask of physics:
// kept behind these few functions so the components stay plain game code.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"

namespace zv {
class GameObject;
}

// The look components work on the renderer's own materials and curvature values.
using LookMaterial = zv::Material;
using CurvedWorldValues = zv::CurvedWorld;

namespace world_look {

// The effect the renderer draws with.
CurvedWorldValues& CurvedWorld();
void SetFog(float start, float end);
void GetFog(float& start, float& end);
// Shows `material` on the object's mesh renderer.
void SetRendererMaterial(zv::GameObject* target, const std::shared_ptr<LookMaterial>& material);
// A ray straight down; true with the hit point when something on `layerMask` lies within maxDistance.
bool RaycastDown(zv::Vec3 origin, float maxDistance, uint32_t layerMask, zv::Vec3& hitPoint);

}  // namespace world_look
