// Materials and render targets. A material is shared by the renderers that use
// it (changing its colour changes them all); opaque drawing is sorted by
// material so each one's uniforms are set once a frame.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace zv {

enum class MaterialKind {
  Lit,    // flat shaded by the directional and ambient light, fogged
  Unlit,  // colour (and texture) as is, fogged
  Sky,    // vertical gradient with soft cloud bands; drawn behind everything
};

struct Material {
  std::string name;
  MaterialKind kind = MaterialKind::Lit;
  Color color{1, 1, 1, 1};        // multiplies the vertex colours ("_Color")
  const Sprite* texture = nullptr;  // optional, multiplies too ("_MainTex")
  Color emission{0, 0, 0, 1};     // added after lighting ("_EmissionColor")
  bool transparent = false;       // blended by alpha, drawn after the opaque ones, far to near
  // False for scenery past the fog (a skyline): its colours carry their own haze,
  // and the curved-world bend leaves it alone.
  bool fogged = true;
  // Sky only: colours at the zenith and at the horizon, and the turn about the
  // vertical axis in degrees ("_Rotation").
  Color skyTop = Color::Hex(0x8FD3FF);
  Color skyHorizon = Color::Hex(0xE8F6FF);
  float rotation = 0;

  Material() = default;
  explicit Material(Color c, MaterialKind k = MaterialKind::Lit) : kind(k), color(c) {}

  // Shader properties by name: "_Color", "_EmissionColor", "_Rotation",
  // "_SkyTint" (the zenith colour), "_GroundColor" (the horizon colour). Unknown
  // names are ignored (and read back as 0 / white).
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  Color GetColor(std::string_view property) const;
};

// An off-screen colour + depth target a camera can draw into (item icons).
struct RenderTexture {
  int width = 256;
  int height = 256;
  mutable unsigned framebuffer = 0;  // GL objects, made by the renderer on first use
  mutable unsigned colorTexture = 0;
  mutable unsigned depthBuffer = 0;
  mutable int context = 0;
  RenderTexture() = default;
  RenderTexture(int w, int h) : width(w), height(h) {}
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;
  ~RenderTexture();
};

}  // namespace zv
