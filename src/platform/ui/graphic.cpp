// Image geometry (plain, nine-sliced and filled) and the label's rebuild rule.
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"

namespace zv {

// Takes `p` in canvas units and misses when no canvas is above the object. The bounds test is
// inclusive, so a point exactly on an edge hits.
bool Graphic::Raycast(Vec2 p) const {
  UIFrame f;
  if (!ComputeUIFrame(gameObject(), f)) return false;
  // A turned rectangle is hit where the point, turned back, falls inside it.
  if (!f.world().Contains(f.Unturn(p))) return false;
  // The clip test uses the original point, not the turned-back one, because `clipRect` stays
  // axis-aligned in the canvas even when the graphic is turned.
  return !clipped || clipRect.Contains(p);
}

namespace {

void PushTri(std::vector<UIVertex>& out, const UIVertex& a, const UIVertex& b, const UIVertex& c) {
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

// A rectangle with its own uv rectangle (uv y = 0 at the top of the sprite).
void PushQuad(std::vector<UIVertex>& out, Rect r, Rect uv, Color c) {
  // Bottom corners take `uv.max.y` because positions run upwards while uv y runs downwards;
  // swapping them would draw the sprite upside down.
  UIVertex bl{r.min, {uv.min.x, uv.max.y}, c}, br{{r.max.x, r.min.y}, {uv.max.x, uv.max.y}, c};
  UIVertex tr{r.max, {uv.max.x, uv.min.y}, c}, tl{{r.min.x, r.max.y}, {uv.min.x, uv.min.y}, c};
  PushTri(out, bl, br, tr);
  PushTri(out, bl, tr, tl);
}

// A point of the rectangle from normalised square coordinates (-1..1).
UIVertex AtNormalised(const Rect& r, Vec2 n, Color c) {
  Vec2 centre = r.center(), half = r.size() * 0.5f;
  return {{centre.x + n.x * half.x, centre.y + n.y * half.y}, {(n.x + 1) * 0.5f, 1 - (n.y + 1) * 0.5f}, c};
}

// Projects a direction onto the border of the -1..1 square by dividing by its larger component,
// which is never near zero for a unit direction. 45 degrees gives (1, 1); 30 degrees gives about
// (1, 0.577).
Vec2 BoundaryAt(float degrees) {
  float a = degrees * kDeg2Rad, cx = std::cos(a), cy = std::sin(a);
  float m = std::max(std::fabs(cx), std::fabs(cy));
  return {cx / m, cy / m};
}

}  // namespace

// Appends to `out` without clearing it, and adds nothing for an amount of zero or less. Positions
// and uvs are cut by the same fraction, so the sprite is revealed rather than squeezed.
void BuildFillGeometry(const Rect& r, FillMethod method, int origin, float amount, bool clockwise, Color c,
                       std::vector<UIVertex>& out) {
  amount = mathf::Clamp01(amount);
  if (amount <= 0) return;
  Vec2 size = r.size();
  Rect full{{0, 0}, {1, 1}};
  switch (method) {
    case FillMethod::Horizontal: {
      Rect part = r, uv = full;
      // Origin 1 keeps the right edge fixed, any other value the left. With x from 0 to 200 and
      // amount 0.25, origin 1 covers x 150 to 200 with uv x 0.75 to 1.
      if (origin == 1) {
        part.min.x = r.max.x - size.x * amount;
        uv.min.x = 1 - amount;
      } else {
        part.max.x = r.min.x + size.x * amount;
        uv.max.x = amount;
      }
      PushQuad(out, part, uv, c);
      return;
    }
    case FillMethod::Vertical: {
      Rect part = r, uv = full;  // uv y runs downwards
      // Origin 1 fills down from the top edge, where uv y is 0, so it keeps uv y from 0 to
      // `amount`; otherwise the fill rises from the bottom and keeps the last part of the uv
      // range.
      if (origin == 1) {
        part.min.y = r.max.y - size.y * amount;
        uv.max.y = amount;
      } else {
        part.max.y = r.min.y + size.y * amount;
        uv.min.y = 1 - amount;
      }
      PushQuad(out, part, uv, c);
      return;
    }
    case FillMethod::Radial360: {
      if (amount >= 1) {
        PushQuad(out, r, full, c);
        return;
      }
      // A fan from the centre along the border, swept in the normalised square so
      // a quarter is exactly one quadrant whatever the rectangle's shape.
      static const float kStart[4] = {-90, 0, 90, 180};
      // Origins 0 to 3 start at the bottom, right, top and left edge midpoints; values outside
      // that range are clamped.
      float start = kStart[std::clamp(origin, 0, 3)];
      float sign = clockwise ? -1.0f : 1.0f;
      float sweep = amount * 360.0f;
      float corners[4] = {45, 135, 225, 315};
      float rel[4];
      for (int i = 0; i < 4; ++i) {
        // Degrees swept from the start before this corner is reached. Adding 720 keeps the `fmod`
        // argument positive, as the signed difference can go down to -405. Starting at 90
        // clockwise, the corner at 135 gives 675, hence 315.
        float d = std::fmod((corners[i] - start) * sign + 720.0f, 360.0f);
        rel[i] = d;
      }
      // A clockwise sweep meets the corners in a different order from the array, and the fan needs
      // them by increasing distance.
      std::sort(rel, rel + 4);
      UIVertex centre = AtNormalised(r, {0, 0}, c);
      UIVertex prev = AtNormalised(r, BoundaryAt(start), c);
      // Visits the corners inside the sweep, then its end point. Leaving corners out would make a
      // triangle cut straight across them. For amount 0.25 the sweep is 90: the corner at 45 and
      // the end at 90 give two triangles, and the other corners are skipped.
      for (int i = 0; i <= 4; ++i) {
        float d = i < 4 ? rel[i] : sweep;
        if (i < 4 && (d <= 0 || d >= sweep)) continue;
        UIVertex next = AtNormalised(r, BoundaryAt(start + sign * d), c);
        PushTri(out, centre, prev, next);
        prev = next;
        if (i == 4) break;
      }
      return;
    }
  }
}

// Expects vertices in aligned canvas units and changes them in place, so a second call would turn
// them again.
void TurnGeometry(const UIFrame& frame, std::vector<UIVertex>& vertices) {
  if (!frame.turned()) return;
  for (UIVertex& v : vertices) v.position = frame.Turn(v.position);
}

// The axis passes through the rectangle's centre after the turn, matching vertices that
// `TurnGeometry` has already moved. Uvs stay as they are, so the picture flips: with the axis at
// 100, x 130 becomes 70.
void MirrorGeometry(const UIFrame& frame, std::vector<UIVertex>& vertices) {
  const float axis = frame.Turn(frame.world().center()).x;
  for (UIVertex& v : vertices) v.position.x = 2 * axis - v.position.x;
}

// Aspect fitting comes first, so fills and slices are measured on the fitted rectangle. A sliced
// image without a sprite or a positive border falls through to the plain quad.
void BuildImageGeometry(const Image& img, const Rect& rect, Color c, std::vector<UIVertex>& out) {
  Rect r = rect;
  const Sprite* s = img.sprite;
  if (img.preserveAspect && s && s->width > 0 && s->height > 0) {
    float aspect = static_cast<float>(s->width) / static_cast<float>(s->height);
    Vec2 size = r.size(), centre = r.center();
    // Shrinks the side that is too long, about the same centre. A 200 x 100 sprite becomes 200 x
    // 100 in a 300 x 100 rectangle, and 100 x 50 in a 100 x 100 one.
    if (size.x / std::max(1e-6f, size.y) > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
    r = {centre - size * 0.5f, centre + size * 0.5f};
  }
  if (img.type == ImageType::Filled) {
    BuildFillGeometry(r, img.fillMethod, img.fillOrigin, img.fillAmount, img.fillClockwise, c, out);
    return;
  }
  if (img.type == ImageType::Sliced && s && img.sliceBorder > 0 && s->width > 0 && s->height > 0) {
    // Nine patches: corners keep their size, edges stretch one way, the middle both.
    float b = std::min({img.sliceBorder, r.size().x * 0.5f, r.size().y * 0.5f});
    // The uv borders use the full `sliceBorder` even when `b` was limited to half a side. A border
    // of 30 in a 40-unit-wide rectangle draws corners at most 20 units wide that still show all 30
    // sprite pixels.
    float ub = img.sliceBorder / static_cast<float>(s->width), vb = img.sliceBorder / static_cast<float>(s->height);
    float xs[4] = {r.min.x, r.min.x + b, r.max.x - b, r.max.x};
    float ys[4] = {r.min.y, r.min.y + b, r.max.y - b, r.max.y};
    float us[4] = {0, ub, 1 - ub, 1};
    float vs[4] = {1, 1 - vb, vb, 0};  // bottom to top
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        PushQuad(out, {{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {{us[i], vs[j + 1]}, {us[i + 1], vs[j]}}, c);
    return;
  }
  PushQuad(out, r, {{0, 0}, {1, 1}}, c);
}

// ---------------------------------------------------------------- Label

// Never destroyed, like the renderer that empties it: the engine's scenes (a static
// made earlier, so destroyed later) still destroy their labels at process exit.
std::vector<std::pair<unsigned, int>>& DeadLabelTextures() {
  static auto* list = new std::vector<std::pair<unsigned, int>>();
  return *list;
}

// The texture and the built state are left out, so a copy does not share the source's texture,
// which both destructors would otherwise queue. A new setting must be added to this list or copies
// lose it.
Label::Label(const Label& o)
    : ComponentT<Label, Graphic>(o), text(o.text), font(o.font), fontSize(o.fontSize), bold(o.bold),
      alignment(o.alignment), verticalAlignment(o.verticalAlignment), wrap(o.wrap), lineSpacing(o.lineSpacing),
      richText(o.richText), gradient(o.gradient), gradientTop(o.gradientTop), gradientBottom(o.gradientBottom),
      outline(o.outline), outlineColor(o.outlineColor), bestFit(o.bestFit), minFontSize(o.minFontSize),
      mirrorAlignment(o.mirrorAlignment) {}

// Queues the texture together with its context instead of deleting it here; a label with texture 0
// queues nothing.
Label::~Label() {
  if (texture) DeadLabelTextures().push_back({texture, textureContext});
}

TextAlign Label::EffectiveAlignment() const {
  if (!mirrorAlignment || !ReadingDirection::RightToLeft() || alignment == TextAlign::Center) return alignment;
  return alignment == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
}

// The readable floor can raise the minimum, but never above `fontSize`. With `fontSize` 10 and
// `minFontSize` 14 the result is 10 units, or 15 pixels at 1.5 pixels per unit.
int Label::MinPixelSize(float ppu) const {
  const int units = std::min(std::max(minFontSize, kMinReadableFontSize), fontSize);
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(units) * ppu)));
}

TextStyle Label::Style(float ppu, float wrapUnits) const {
  TextStyle s;
  s.font = font;
  s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
  s.bold = bold;
  s.color = {color.r, color.g, color.b, 1};  // alpha is applied when drawing, so fades cost nothing
  s.align = EffectiveAlignment();
  // Truncated rather than rounded, so the wrap width never exceeds the space given; 0 is also the
  // value when wrapping is off.
  s.wrapWidth = wrap ? std::max(0, static_cast<int>(wrapUnits * ppu)) : 0;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  s.gradient = gradient;
  s.gradientTop = gradientTop;
  s.gradientBottom = gradientBottom;
  // A positive outline gets at least one pixel, so it does not vanish at small scales.
  s.outlinePixels = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * ppu))) : 0;
  s.outlineColor = outlineColor;
  return s;
}

// Covers each field that `Label::Style` sets. A field added there must be compared here too, or
// changing it would not trigger a rebuild.
static bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.font == b.font && a.pixelSize == b.pixelSize && a.bold == b.bold && a.color == b.color &&
         a.align == b.align && a.wrapWidth == b.wrapWidth && a.lineSpacing == b.lineSpacing &&
         a.richText == b.richText && a.gradient == b.gradient && a.gradientTop == b.gradientTop &&
         a.gradientBottom == b.gradientBottom && a.outlinePixels == b.outlinePixels && a.outlineColor == b.outlineColor;
}

// Compares styles after conversion to pixels, so a scale change that rounds to the same values
// keeps the texture. Height counts only for best fit.
bool Label::NeedsRebuild(float ppu, float wrapUnits, float rectHeightUnits) const {
  if (!built_.valid || built_.text != text) return true;
  if (bestFit && built_.rectHeight != rectHeightUnits) return true;
  return !SameStyle(built_.style, Style(ppu, wrapUnits));
}

// Pass the same scale, wrap width and height as to `NeedsRebuild`, or the next check may ask for
// another rebuild. The stored style keeps the unfitted size, since that is what `Style` yields
// again; the fitted size is held apart, and zero or less means no fitting took place.
void Label::MarkBuilt(float ppu, float wrapUnits, float rectHeightUnits, int fittedPixelSize) {
  built_.text = text;  // reuses the string's storage once it is large enough
  built_.style = Style(ppu, wrapUnits);
  built_.rectHeight = rectHeightUnits;
  built_.valid = true;
  builtPixelSize_ = fittedPixelSize > 0 ? fittedPixelSize : built_.style.pixelSize;
  imagePixelsPerUnit = ppu;
  ++rebuildCount_;
}

}  // namespace zv
