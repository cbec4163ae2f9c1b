// Meshes: flat-shaded triangle lists built by code. Every triangle carries its
// own face normal and colour, so shapes look faceted with no smoothing and one
// mesh can hold many coloured parts (a merged mesh). A mesh is uploaded to a
// vertex buffer the first time it is drawn and again only when `version` changes.
//
// Shapes are placed in the builder's frame: centre, size, optional rotation.
// Axes are the world's: x right, y up, z forward.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace zv {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  uint32_t color = 0xffffffffu;  // RGBA8, r in the lowest byte
};

uint32_t PackColor(Color c);

struct Mesh {
  std::vector<Vertex> vertices;  // three per triangle
  Vec3 boundsMin;
  Vec3 boundsMax;
  int version = 0;  // bump after editing vertices
  // GL objects, owned by the renderer.
  mutable unsigned vao = 0;
  mutable unsigned vbo = 0;
  mutable int uploadedVersion = -1;
  mutable int context = 0;  // the GL context the objects belong to

  Mesh() = default;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh();
  void RecalculateBounds();
  size_t triangleCount() const { return vertices.size() / 3; }
};

class MeshBuilder {
 public:
  // An axis-aligned box (before rotation) of the given full size.
  MeshBuilder& Box(Vec3 centre, Vec3 size, Color color, Quat rotation = {});
  // A ramp: the bottom is size.x by size.z, the slope rises along +z to size.y
  // at the far end, which is a vertical face.
  MeshBuilder& Wedge(Vec3 centre, Vec3 size, Color color, Quat rotation = {});
  // Upright (along y) cylinder of the given radius and full height.
  MeshBuilder& Cylinder(Vec3 centre, float radius, float height, Color color, Quat rotation = {}, int segments = 12);
  MeshBuilder& Sphere(Vec3 centre, float radius, Color color, int segments = 12, int rings = 8);
  // Upright capsule: full height includes both hemispherical caps.
  MeshBuilder& Capsule(Vec3 centre, float radius, float height, Color color, Quat rotation = {}, int segments = 12);
  // A plane facing +y, size.x by size.y (along x and z), with uvs 0-1.
  MeshBuilder& Plane(Vec3 centre, Vec2 size, Color color, Quat rotation = {});
  // Another mesh placed, scaled and tinted (colours multiply).
  MeshBuilder& Add(const Mesh& mesh, Vec3 offset, Quat rotation = {}, Vec3 scale = Vec3::One(), Color tint = {});

  std::shared_ptr<Mesh> Build() const;
  size_t vertexCount() const { return vertices_.size(); }

 private:
  // Adds a triangle; the order is fixed so that its normal points along `outward`.
  void Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, uint32_t color, Vec2 ua = {}, Vec2 ub = {}, Vec2 uc = {});
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, uint32_t color);
  static void RoundTri(MeshBuilder& b, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 out, void* color);
  std::vector<Vertex> vertices_;
};

// Single shapes centred on the origin.
namespace meshes {
std::shared_ptr<Mesh> Box(Vec3 size = Vec3::One(), Color color = {});
std::shared_ptr<Mesh> Wedge(Vec3 size = Vec3::One(), Color color = {});
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, Color color = {});
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, Color color = {});
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, Color color = {});
std::shared_ptr<Mesh> Plane(Vec2 size = {10, 10}, Color color = {});
}  // namespace meshes

}  // namespace zv
