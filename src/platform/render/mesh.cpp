// Procedural shapes. Triangles are stored with their face normal; the winding is
// fixed from an outward hint so back faces can be culled.
#include "platform/render/mesh.h"

#include "platform/render/renderer.h"

namespace zv {

uint32_t PackColor(Color c) {
  // Clamping comes first because converting a negative float to unsigned is undefined. Adding 0.5
  // makes the cast round: 0.5 gives 127.5 + 0.5 = 128.
  auto b = [](float v) { return static_cast<uint32_t>(mathf::Clamp01(v) * 255.0f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// Passes zeros when the mesh was never uploaded, for example one only used as a source for
// MeshBuilder::Add.
Mesh::~Mesh() { Renderer::Get().ReleaseMesh(vao, vbo, context); }

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = {};
    return;
  }
  // Starting from a real vertex, not from zero, keeps the origin out of the box when the whole
  // shape lies away from it.
  boundsMin = boundsMax = vertices[0].position;
  for (const Vertex& v : vertices) {
    boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y), std::min(boundsMin.z, v.position.z)};
    boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y), std::max(boundsMax.z, v.position.z)};
  }
}

void MeshBuilder::Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, uint32_t color, Vec2 ua, Vec2 ub, Vec2 uc) {
  Vec3 n = Vec3::Cross(b - a, c - a);
  // The cross product's length is twice the area, so this drops triangles with legs of about a
  // thousandth of a unit or less, and keeps Normalized below from getting a near-zero vector.
  if (n.SqrLength() < 1e-12f) return;  // degenerate (a cap's pole)
  // Only the sign of the dot product matters, so callers may pass an outward vector of any length.
  // The uvs swap along with their corners so the texture stays in place.
  if (Vec3::Dot(n, outward) < 0) {
    std::swap(b, c);
    std::swap(ub, uc);
    n = -n;
  }
  n = n.Normalized();
  vertices_.push_back({a, n, ua, color});
  vertices_.push_back({b, n, ub, color});
  vertices_.push_back({c, n, uc, color});
}

// Corners must go round the edge in order, either way, since both triangles share the diagonal
// a-c. The uvs follow the corners: a is (0, 0) and c is (1, 1).
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, uint32_t color) {
  Tri(a, b, c, outward, color, {0, 0}, {1, 0}, {1, 1});
  Tri(a, c, d, outward, color, {0, 0}, {1, 1}, {0, 1});
}

MeshBuilder& MeshBuilder::Box(Vec3 centre, Vec3 size, Color color, Quat r) {
  const uint32_t c = PackColor(color);
  Vec3 h = size * 0.5f;
  // Each argument is -1 or 1 and picks a side of the box; the corner is scaled by the half size
  // and rotated before the centre is added, so the box turns about its own centre.
  auto P = [&](float x, float y, float z) { return centre + r * Vec3{x * h.x, y * h.y, z * h.z}; };
  auto N = [&](Vec3 n) { return r * n; };
  Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), N({0, 0, 1}), c);
  Quad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), N({0, 0, -1}), c);
  Quad(P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), N({1, 0, 0}), c);
  Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), N({-1, 0, 0}), c);
  Quad(P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), P(-1, 1, -1), N({0, 1, 0}), c);
  Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), N({0, -1, 0}), c);
  return *this;
}

MeshBuilder& MeshBuilder::Wedge(Vec3 centre, Vec3 size, Color color, Quat r) {
  const uint32_t c = PackColor(color);
  Vec3 h = size * 0.5f;
  auto P = [&](float x, float y, float z) { return centre + r * Vec3{x * h.x, y * h.y, z * h.z}; };
  // Bottom, far (tall) face, slope, and two triangular sides.
  Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), r * Vec3{0, -1, 0}, c);
  Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), r * Vec3{0, 0, 1}, c);
  // The slope runs along (0, size.y, size.z), and this vector is perpendicular to it: size.y *
  // size.z - size.z * size.y = 0. A unit cube gives about (0, 0.71, -0.71), up and towards the low
  // end.
  Vec3 slopeN = Vec3{0, size.z, -size.y}.Normalized();
  Quad(P(-1, -1, -1), P(1, -1, -1), P(1, 1, 1), P(-1, 1, 1), r * slopeN, c);
  Tri(P(1, -1, -1), P(1, -1, 1), P(1, 1, 1), r * Vec3{1, 0, 0}, c);
  Tri(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), r * Vec3{-1, 0, 0}, c);
  return *this;
}

MeshBuilder& MeshBuilder::Cylinder(Vec3 centre, float radius, float height, Color color, Quat r, int segments) {
  const uint32_t c = PackColor(color);
  // With two segments d0 and d1 would be opposite and their sum, the outward hint for the side,
  // would vanish; three is the fewest that enclose a volume.
  segments = std::max(3, segments);
  float hy = height * 0.5f;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    Vec3 d0{std::cos(a0) * radius, 0, std::sin(a0) * radius}, d1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
    Vec3 mid = r * (d0 + d1);
    Vec3 b0 = centre + r * (d0 + Vec3{0, -hy, 0}), b1 = centre + r * (d1 + Vec3{0, -hy, 0});
    Vec3 t0 = centre + r * (d0 + Vec3{0, hy, 0}), t1 = centre + r * (d1 + Vec3{0, hy, 0});
    Quad(b0, b1, t1, t0, mid, c);
    // Each segment adds one slice of both caps, fanned from the cap's centre, so 12 segments make
    // 12 * (2 + 1 + 1) = 48 triangles.
    Tri(centre + r * Vec3{0, hy, 0}, t0, t1, r * Vec3{0, 1, 0}, c);
    Tri(centre + r * Vec3{0, -hy, 0}, b0, b1, r * Vec3{0, -1, 0}, c);
  }
  return *this;
}

// A point of a sphere: ring 0 is the south pole, ring `rings` the north pole.
static Vec3 SpherePoint(float radius, int segments, int rings, int ring, int seg) {
  // Latitude runs from -90 to 90 degrees: with 8 rings, ring 4 is the equator. At either pole the
  // cosine is practically 0, so all segments meet in one point.
  float v = kPi * ring / rings - kPi * 0.5f;
  float u = 2 * kPi * seg / segments;
  return {std::cos(v) * std::cos(u) * radius, std::sin(v) * radius, std::cos(v) * std::sin(u) * radius};
}

// Rings of a sphere; the lower half shifted down and the upper half up by
// `stretch`, joined by a straight band (a capsule when stretch > 0).
static void RoundShape(MeshBuilder& b, Vec3 centre, Quat r, float radius, float stretch, int segments, int rings,
                       void (*tri)(MeshBuilder&, Vec3, Vec3, Vec3, Vec3, void*), void* ctx) {
  // Takes the triangle function as a pointer because MeshBuilder::Tri is private to this free
  // function; ctx carries the packed colour through unchanged.
  for (int ring = 0; ring < rings; ++ring) {
    // With 8 rings, rings 0 to 3 move down and 4 to 7 up. A stretched shape needs an even ring
    // count, so that the split falls on the equator row that the band below starts from.
    Vec3 shift{0, ring * 2 < rings ? -stretch : stretch, 0};
    for (int s = 0; s < segments; ++s) {
      Vec3 a = SpherePoint(radius, segments, rings, ring, s) + shift;
      Vec3 bb = SpherePoint(radius, segments, rings, ring, s + 1) + shift;
      Vec3 c = SpherePoint(radius, segments, rings, ring + 1, s + 1) + shift;
      Vec3 d = SpherePoint(radius, segments, rings, ring + 1, s) + shift;
      // Summed before the centre is added, so it points away from the shape's middle wherever the
      // shape is placed.
      Vec3 out = r * (a + bb + c + d);
      // In the bottom ring a and bb coincide, and in the top ring c and d do, so one triangle of
      // each pair there is flat and Tri drops it.
      tri(b, centre + r * a, centre + r * bb, centre + r * c, out, ctx);
      tri(b, centre + r * a, centre + r * c, centre + r * d, out, ctx);
    }
  }
  if (stretch <= 0) return;
  for (int s = 0; s < segments; ++s) {
    Vec3 a = SpherePoint(radius, segments, rings, rings / 2, s), bb = SpherePoint(radius, segments, rings, rings / 2, s + 1);
    Vec3 lo{0, -stretch, 0}, hi{0, stretch, 0};
    // Left without lo and hi, so the hint is purely sideways, as the band's wall is.
    Vec3 out = r * (a + bb);
    tri(b, centre + r * (a + lo), centre + r * (bb + lo), centre + r * (bb + hi), out, ctx);
    tri(b, centre + r * (a + lo), centre + r * (bb + hi), centre + r * (a + hi), out, ctx);
  }
}

void MeshBuilder::RoundTri(MeshBuilder& b, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 out, void* color) {
  // The pointer refers to a local of Sphere or Capsule, valid only while RoundShape runs; it must
  // not be stored.
  b.Tri(p0, p1, p2, out, *static_cast<uint32_t*>(color));
}

MeshBuilder& MeshBuilder::Sphere(Vec3 centre, float radius, Color color, int segments, int rings) {
  uint32_t c = PackColor(color);
  // At least two rings are needed, since a single one would join pole to pole and leave only flat
  // triangles.
  RoundShape(*this, centre, {}, radius, 0, std::max(3, segments), std::max(2, rings), &MeshBuilder::RoundTri, &c);
  return *this;
}

MeshBuilder& MeshBuilder::Capsule(Vec3 centre, float radius, float height, Color color, Quat r, int segments) {
  uint32_t c = PackColor(color);
  // Radius 0.5 and height 2 give 0.5, so the caps end at 0.5 + 0.5 = 1 above and below the centre.
  // A height under twice the radius gives 0: a plain sphere, taller than asked.
  float stretch = std::max(0.0f, height * 0.5f - radius);
  RoundShape(*this, centre, r, radius, stretch, std::max(3, segments), 8, &MeshBuilder::RoundTri, &c);
  return *this;
}

MeshBuilder& MeshBuilder::Plane(Vec3 centre, Vec2 size, Color color, Quat r) {
  const uint32_t c = PackColor(color);
  float hx = size.x * 0.5f, hz = size.y * 0.5f;
  Quad(centre + r * Vec3{-hx, 0, -hz}, centre + r * Vec3{hx, 0, -hz}, centre + r * Vec3{hx, 0, hz},
       centre + r * Vec3{-hx, 0, hz}, r * Vec3{0, 1, 0}, c);
  return *this;
}

MeshBuilder& MeshBuilder::Add(const Mesh& mesh, Vec3 offset, Quat r, Vec3 scale, Color tint) {
  // Vertices are appended directly, not through Tri, so the source's corner order and uvs are
  // kept.
  for (const Vertex& v : mesh.vertices) {
    Vertex out = v;
    out.position = offset + r * Vec3::Scale(v.position, scale);
    // Normals scale by the inverse so they stay perpendicular to a stretched face: doubling x
    // turns (0.71, 0.71, 0) into about (0.45, 0.89, 0). A zero scale maps to 0 to avoid dividing
    // by it.
    Vec3 inv{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0, scale.z != 0 ? 1 / scale.z : 0};
    out.normal = (r * Vec3::Scale(v.normal, inv)).Normalized();
    Color base{(v.color & 255) / 255.0f, ((v.color >> 8) & 255) / 255.0f, ((v.color >> 16) & 255) / 255.0f,
               ((v.color >> 24) & 255) / 255.0f};
    out.color = PackColor({base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a});
    vertices_.push_back(out);
  }
  return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build() const {
  auto m = std::make_shared<Mesh>();
  // Copies the vertices, so the builder can go on growing and build again without touching earlier
  // meshes.
  m->vertices = vertices_;
  m->RecalculateBounds();
  return m;
}

namespace meshes {
// The temporary builder lives until the end of the full expression, so chaining through the
// returned reference is valid, and the mesh holds its own copy.
std::shared_ptr<Mesh> Box(Vec3 size, Color color) { return MeshBuilder().Box({}, size, color).Build(); }
std::shared_ptr<Mesh> Wedge(Vec3 size, Color color) { return MeshBuilder().Wedge({}, size, color).Build(); }
std::shared_ptr<Mesh> Cylinder(float radius, float height, Color color) {
  return MeshBuilder().Cylinder({}, radius, height, color).Build();
}
std::shared_ptr<Mesh> Sphere(float radius, Color color) { return MeshBuilder().Sphere({}, radius, color).Build(); }
std::shared_ptr<Mesh> Capsule(float radius, float height, Color color) {
  return MeshBuilder().Capsule({}, radius, height, color).Build();
}
std::shared_ptr<Mesh> Plane(Vec2 size, Color color) { return MeshBuilder().Plane({}, size, color).Build(); }
}  // namespace meshes

}  // namespace zv
