// Material properties by shader name, and render-target release.
#include "platform/render/material.h"

#include "platform/render/renderer.h"

namespace zv {

void Material::SetFloat(std::string_view p, float v) {
  if (p == "_Rotation") rotation = v;
}

float Material::GetFloat(std::string_view p) const { return p == "_Rotation" ? rotation : 0.0f; }

void Material::SetColor(std::string_view p, Color v) {
  if (p == "_Color") color = v;
  else if (p == "_EmissionColor") emission = v;
  else if (p == "_SkyTint") skyTop = v;
  else if (p == "_GroundColor") skyHorizon = v;
}

// The branches mirror SetColor name for name, so a property added to one needs adding to the
// other, or a written value reads back as the default colour.
Color Material::GetColor(std::string_view p) const {
  if (p == "_Color") return color;
  if (p == "_EmissionColor") return emission;
  if (p == "_SkyTint") return skyTop;
  if (p == "_GroundColor") return skyHorizon;
  return {};
}

// A target that was never drawn still has 0 in all four fields here. Copying is deleted, so no two
// targets release the same GL objects.
RenderTexture::~RenderTexture() { Renderer::Get().ReleaseTarget(framebuffer, colorTexture, depthBuffer, context); }

}  // namespace zv
