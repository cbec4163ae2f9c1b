// The icon painter: anti-aliased filling of signed-distance shapes into RGBA.
#include "platform/ui/icons_canvas.h"

#include <algorithm>

namespace zv::icons {

namespace {
// Shapes are functions from a point to a signed distance in pixels, negative inside, and builders
// nest them by value, so a combined shape stands alone. Canvas::Fill samples a shape at pixel
// centres, turns distance into edge coverage and blends the colour over earlier fills. Pixels stay
// in float, with colour multiplied by alpha, until ToSprite divides it out and writes 8-bit RGBA.
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

void Canvas::Fill(const Sdf& shape, const std::function<Color(Vec2)>& color) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // Coverage ramps over one pixel: distance -0.5 or less is full, 0 is half and 0.5 or more is
      // none.
      float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      if (cover <= 0) continue;
      Color c = color(p);
      float k = cover * c.a;
      float* d = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
      float keep = 1.0f - k;
      d[0] = c.r * k + d[0] * keep;
      d[1] = c.g * k + d[1] * keep;
      d[2] = c.b * k + d[2] * keep;
      d[3] = k + d[3] * keep;
    }
}

void Canvas::Fill(const Sdf& shape, Color color) {
  Fill(shape, [color](Vec2) { return color; });
}

void Canvas::FillOutlined(const Sdf& shape, Color color, Color rim, float rimWidth) {
  // The rim is a larger copy underneath, so it shows outside the shape and through a translucent
  // colour.
  Fill(Grow(shape, rimWidth), rim);
  Fill(shape, color);
}

// y0 and y1 must differ, since their difference is divided by; beyond them the end colours hold.
void Canvas::FillGradient(const Sdf& shape, Color top, Color bottom, float y0, float y1) {
  Fill(shape, [=](Vec2 p) { return Color::Lerp(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); });
}

void Canvas::ToSprite(Sprite& sprite) const {
  sprite.width = width_;
  sprite.height = height_;
  sprite.rgba.resize(px_.size());
  for (size_t p = 0; p < px_.size(); p += 4) {
    float a = std::clamp(px_[p + 3], 0.0f, 1.0f);
    // Fully transparent pixels would divide by zero, so they become black with alpha 0.
    float inv = a > 0 ? 1.0f / a : 0.0f;
    for (int k = 0; k < 3; ++k)
      sprite.rgba[p + k] = static_cast<uint8_t>(std::lround(std::clamp(px_[p + k] * inv, 0.0f, 1.0f) * 255.0f));
    sprite.rgba[p + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
  }
  ++sprite.version;
}

Sdf Circle(Vec2 c, float r) {
  return [=](Vec2 p) { return Length(p - c) - r; };
}

Sdf Ellipse(Vec2 c, float rx, float ry) {
  // Good enough near the edge, which is all anti-aliasing needs.
  return [=](Vec2 p) {
    Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
    float k = Length(q);
    // The gradient below divides by k, which is 0 at the centre.
    if (k <= 0) return -std::min(rx, ry);
    Vec2 grad{q.x / (rx * k), q.y / (ry * k)};
    float g = Length(grad);
    // Dividing by the gradient's length turns the scaled value into pixels: with rx 50, a point 5
    // px past the right end has k = 1.1 and g = 0.02, giving 5.
    return (k - 1.0f) / std::max(g, 1e-4f);
  };
}

Sdf Ring(Vec2 c, float r, float thickness) {
  return [=](Vec2 p) { return std::fabs(Length(p - c) - r) - thickness * 0.5f; };
}

// half includes the rounding, so a larger radius cuts the corners without widening the box.
Sdf Box(Vec2 c, Vec2 half, float radius) {
  return [=](Vec2 p) {
    Vec2 d{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
  };
}

Sdf Capsule(Vec2 a, Vec2 b, float r) {
  return [=](Vec2 p) {
    Vec2 pa = p - a, ba = b - a;
    // The floor on the divisor lets equal end points give a plain circle.
    float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return Length(Vec2{pa.x - ba.x * h, pa.y - ba.y * h}) - r;
  };
}

Sdf Polygon(std::vector<Vec2> v) {
  return [v](Vec2 p) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      Vec2 e = v[j] - v[i], w = p - v[i];
      float h = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-6f), 0.0f, 1.0f);
      Vec2 b{w.x - e.x * h, w.y - e.y * h};
      d = std::min(d, Dot(b, b));
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      // Each edge crossed by a level ray from p flips the sign, so an odd count means inside. d
      // stays squared until the end.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf Star(Vec2 c, float outer, float inner, int points, float rotationDeg) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float r = (i % 2 == 0) ? outer : inner;
    // Subtracting 90 degrees puts the first outer tip straight up, as y runs down.
    float a = (rotationDeg - 90.0f) * kDeg2Rad + static_cast<float>(i) * kPi / static_cast<float>(points);
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(v);
}

// n points out of the kept side and must not be zero; its length does not matter.
Sdf HalfPlane(Vec2 point, Vec2 n) {
  float len = Length(n);
  Vec2 u{n.x / len, n.y / len};
  return [=](Vec2 p) { return Dot(p - point, u); };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
// A negative amount shrinks the shape.
Sdf Grow(Sdf a, float by) {
  return [=](Vec2 p) { return a(p) - by; };
}
Sdf Rotated(Sdf a, Vec2 c, float degrees) {
  // The sample point is turned backwards, which turns the shape forwards: clockwise on screen for
  // positive degrees.
  float s = std::sin(-degrees * kDeg2Rad), co = std::cos(-degrees * kDeg2Rad);
  return [=](Vec2 p) {
    Vec2 d = p - c;
    return a({c.x + d.x * co - d.y * s, c.y + d.x * s + d.y * co});
  };
}

Color Darker(Color c, float k) { return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a}; }
Color Lighter(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }

}  // namespace zv::icons
