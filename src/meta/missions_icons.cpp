// Paints a polygon icon: 4 x 4 samples per pixel for smooth edges; a pixel inside
// the polygon but near its edge takes the rim colour, so the shape reads on any panel.
#include "meta/missions_icons.h"

#include <algorithm>
#include <cmath>

namespace {

// Even-odd test: each edge crossed to the right of the point flips the result. The one-sided y
// comparison counts a shared corner once and skips horizontal edges, so the division never meets a
// zero height. An empty polygon gives false.
bool Inside(const std::vector<zv::Vec2>& p, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
  return in;
}

// Shortest distance to any edge, in the units of the points. The clamp keeps the nearest spot on
// the segment itself, and two equal points count as a single point.
float EdgeDistance(const std::vector<zv::Vec2>& p, float x, float y) {
  float best = 1e9f;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    const float ex = p[i].x - p[j].x, ey = p[i].y - p[j].y;
    const float len2 = ex * ex + ey * ey;
    float t = len2 > 0 ? ((x - p[j].x) * ex + (y - p[j].y) * ey) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = x - (p[j].x + t * ex), dy = y - (p[j].y + t * ey);
    best = std::min(best, std::sqrt(dx * dx + dy * dy));
  }
  return best;
}

}  // namespace

std::unique_ptr<zv::Sprite> PaintPolygonIcon(const std::vector<zv::Vec2>& points, zv::Color color, int size) {
  auto sprite = std::make_unique<zv::Sprite>();
  sprite->name = "mission_icon";
  sprite->width = sprite->height = size;
  sprite->rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  std::vector<zv::Vec2> px;
  for (zv::Vec2 p : points) px.push_back({p.x * size, p.y * size});
  // At the default size of 128 the rim is 6.4 pixels wide.
  const float rim = size * 0.05f;
  const zv::Color dark{color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float cover = 0, r = 0, g = 0, b = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis.
          const float fx = x + (sx + 0.5f) / 4, fy = y + (sy + 0.5f) / 4;
          if (!Inside(px, fx, fy)) continue;
          const zv::Color c = EdgeDistance(px, fx, fy) < rim ? dark : color;
          cover += 1;
          r += c.r, g += c.g, b += c.b;
        }
      // An uncovered pixel stays transparent, and the divisions below never see zero.
      if (cover == 0) continue;
      uint8_t* out = &sprite->rgba[(static_cast<size_t>(y) * size + x) * 4];
      // The colour is averaged over the covered samples only and the coverage goes into alpha, so
      // edges do not darken: 8 of 16 samples give full colour with alpha 127.
      out[0] = static_cast<uint8_t>(255 * r / cover);
      out[1] = static_cast<uint8_t>(255 * g / cover);
      out[2] = static_cast<uint8_t>(255 * b / cover);
      out[3] = static_cast<uint8_t>(255 * cover / 16);
    }
  return sprite;
}
