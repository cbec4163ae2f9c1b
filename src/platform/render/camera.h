// The components that make a scene visible: Camera and MeshRenderer. Both keep
// themselves in a list while enabled, so the renderer never walks the scene.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace zv {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

// Looks along its object's forward (+z); cameras draw in order of `depth`. The
// view fills the whole window: a wider window sees more at the sides; a window
// narrower than narrowestAspect (width / height) widens the vertical angle so it
// still sees as far to the sides as a window of that shape, and more above and
// below instead.
class Camera : public ComponentT<Camera> {
 public:
  float fieldOfView = 60;  // vertical, degrees, at narrowestAspect and wider
  float narrowestAspect = 9.0f / 16.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor = Color::Hex(0x8FD3FF);
  float depth = 0;
  uint32_t cullingMask = ~0u;  // bit per layer
  RenderTexture* targetTexture = nullptr;  // draws there instead of the screen
  // Moves only the drawn view, in the camera's own axes (a shake): the object's
  // transform, and everything that reads it, stays where it is.
  Vec3 drawOffset{0, 0, 0};

  // The vertical field of view, in degrees, drawn at this aspect (width / height).
  float VerticalFieldOfView(float aspect) const;
  // Where a world point appears in this camera's view of the given aspect (width
  // / height): x and y from 0 to 1 across the view from the bottom-left, z the
  // depth in front of the camera (not above 0 behind it). The curved-world bend,
  // which only moves far scenery, is left out.
  Vec3 WorldToViewportPoint(Vec3 world, float aspect) const;

  // The enabled camera tagged "MainCamera", else the first enabled one.
  static Camera* main();
  static const std::vector<Camera*>& all();

  void OnEnable() override;
  void OnDisable() override;
  Camera() = default;
  Camera(const Camera& o) : ComponentT<Camera>(o), fieldOfView(o.fieldOfView),
      narrowestAspect(o.narrowestAspect), nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane), clearFlags(o.clearFlags), backgroundColor(o.backgroundColor), depth(o.depth),
      cullingMask(o.cullingMask), targetTexture(o.targetTexture), drawOffset(o.drawOffset) {}

 private:
  int listIndex_ = -1;
};

class MeshRenderer : public ComponentT<MeshRenderer> {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;

  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)), material(std::move(mat)) {}
  MeshRenderer(const MeshRenderer& o) : ComponentT<MeshRenderer>(o), mesh(o.mesh), material(o.material) {}

  static const std::vector<MeshRenderer*>& all();
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listIndex_ = -1;
};

}  // namespace zv
