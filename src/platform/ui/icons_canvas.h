// A tiny CPU painter for icons drawn by code: shapes are signed distance
// functions (negative inside, in pixels), filled with one-pixel anti-aliasing
// and composited "over" in premultiplied colour, then copied into a Sprite.
#pragma once
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace zv::icons {

using Sdf = std::function<float(Vec2)>;

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Fills a shape with one colour, or with a colour that depends on the position.
  void Fill(const Sdf& shape, Color color);
  void Fill(const Sdf& shape, const std::function<Color(Vec2)>& color);
  // Fills the shape with a darker rim of `rim` pixels drawn first outside it.
  void FillOutlined(const Sdf& shape, Color color, Color rim, float rimWidth);
  // Vertical gradient between two colours over rows y0..y1.
  void FillGradient(const Sdf& shape, Color top, Color bottom, float y0, float y1);
  void ToSprite(Sprite& sprite) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<float> px_;  // premultiplied RGBA
};

// Shapes. Coordinates are pixels, x right, y down.
Sdf Circle(Vec2 c, float r);
Sdf Ellipse(Vec2 c, float rx, float ry);
Sdf Ring(Vec2 c, float r, float thickness);
Sdf Box(Vec2 c, Vec2 half, float radius = 0);
Sdf Capsule(Vec2 a, Vec2 b, float r);
Sdf Polygon(std::vector<Vec2> points);
Sdf Star(Vec2 c, float outer, float inner, int points, float rotationDeg = 0);
Sdf HalfPlane(Vec2 point, Vec2 outwardNormal);  // inside is where (p - point)·n < 0
Sdf Union(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Grow(Sdf a, float by);                          // positive grows, negative shrinks
Sdf Rotated(Sdf a, Vec2 centre, float degrees);     // the shape turned about centre

Color Darker(Color c, float k);
Color Lighter(Color c, float k);

}  // namespace zv::icons
