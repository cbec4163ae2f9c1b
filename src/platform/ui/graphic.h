// Things the UI draws: Image (a sprite or a plain colour, optionally filled
// horizontally, vertically or radially) and Label (shaped text). Both are
// Graphics: a colour, a tint set by buttons, and whether they catch pointers.
//
// The geometry of an image is built here, without GL, so fill amounts can be
// checked headless; the renderer only uploads and draws it.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace zv {

class Graphic : public UIBehaviour {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  Color tint{1, 1, 1, 1};  // multiplied with color; buttons set it
  // Drawn this much smaller or larger about its centre (a pressed button); what it
  // catches stays its whole rectangle.
  float drawScale = 1;

  Color drawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
  // Inside its rectangle and inside the clip of any scroll list above it.
  bool Raycast(Vec2 canvasPoint) const;

  // Set by the UI walk each time graphics are collected.
  bool clipped = false;
  Rect clipRect;
};

struct UIVertex {
  Vec2 position;  // canvas units
  Vec2 uv;        // 0-1, v = 0 at the top of the sprite
  Color color;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial 360: 0 bottom, 1 right, 2 top, 3 left.
class Image : public ComponentT<Image, Graphic> {
 public:
  const Sprite* sprite = nullptr;  // none: a plain rectangle of `color`
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  float sliceBorder = 0;  // Sliced: sprite pixels kept unstretched at each edge (drawn 1:1 in canvas units)
  bool preserveAspect = false;
  // A picture that points along the reading direction (an arrow, a bar that
  // fills the way one reads): drawn flipped where its place is mirrored.
  bool mirrorInRightToLeft = false;
};

// Appends the triangles of an image drawn into `rect` (canvas units).
void BuildImageGeometry(const Image& image, const Rect& rect, Color color, std::vector<UIVertex>& out);
// Carries geometry built in a frame's aligned rectangle through its turn, so a
// rotated object and its children draw rotated about their pivots.
void TurnGeometry(const UIFrame& frame, std::vector<UIVertex>& vertices);
// Flips built (and turned) geometry left to right about the frame's centre: an
// image marked mirrorInRightToLeft in a frame laid right to left.
void MirrorGeometry(const UIFrame& frame, std::vector<UIVertex>& vertices);
// The filled part of a rectangle as triangles, for amount 0-1 (clamped).
void BuildFillGeometry(const Rect& rect, FillMethod method, int origin, float amount, bool clockwise, Color color,
                       std::vector<UIVertex>& out);

enum class VerticalAlign { Top, Middle, Bottom };

// The smallest text the UI draws, in canvas units of the 480 x 800 reference
// (16 px on a 540-wide phone, 36 px on a 1080-wide one): a label too long for
// its rectangle wraps onto two lines, and only then shrinks, down to this size.
constexpr int kMinReadableFontSize = 14;

class Label : public ComponentT<Label, Graphic> {
 public:
  std::string text;
  std::string font = "sans";  // a family of text.h
  int fontSize = 24;          // canvas units
  bool bold = false;
  TextAlign alignment = TextAlign::Left;
  VerticalAlign verticalAlignment = VerticalAlign::Middle;
  bool wrap = true;  // wrap at the rectangle's width; line breaks always apply
  float lineSpacing = 1;
  bool richText = true;
  bool gradient = false;  // vertical two-colour gradient, top to bottom
  Color gradientTop{1, 1, 1, 1};
  Color gradientBottom{1, 1, 1, 1};
  int outline = 0;  // canvas units
  Color outlineColor = Color::Hex(0x14213D);
  // Text too wide (or, wrapped, too tall) for the rectangle is drawn smaller, down
  // to minFontSize (never below kMinReadableFontSize, nor above fontSize). A label
  // whose rectangle is one line high keeps its text on one line while it can stay
  // that readable, and only then wraps onto two lines if the rectangle holds them.
  bool bestFit = true;
  int minFontSize = kMinReadableFontSize;
  // Left and right alignment swap when the UI reads right to left.
  bool mirrorAlignment = true;

  Label() { raycastTarget = false; }

  TextAlign EffectiveAlignment() const;
  int MinPixelSize(float pixelsPerUnit) const;
  // The text style for drawing at `pixelsPerUnit` with wrapping at `wrapUnits`
  // (before fitting).
  TextStyle Style(float pixelsPerUnit, float wrapUnits) const;
  // True when the text image must be made again (text, font, size, colour or
  // another style setting, the canvas scale or the rectangle changed since the last one).
  bool NeedsRebuild(float pixelsPerUnit, float wrapUnits, float rectHeightUnits = 0) const;
  // The renderer keeps the built image and texture here; fittedPixelSize is the
  // size the text was drawn at (0: as the style says).
  void MarkBuilt(float pixelsPerUnit, float wrapUnits, float rectHeightUnits = 0, int fittedPixelSize = 0);
  int rebuildCount() const { return rebuildCount_; }
  // Pixel size of the last built image (the fitted one when the text was shrunk).
  int builtPixelSize() const { return builtPixelSize_; }
  TextImage image;
  float imagePixelsPerUnit = 1;
  unsigned texture = 0;
  int textureContext = 0;

  Label(const Label& o);
  ~Label() override;

 private:
  struct Built {
    std::string text;
    TextStyle style;
    float rectHeight = 0;
    bool valid = false;
  } built_;
  int rebuildCount_ = 0;
  int builtPixelSize_ = 0;
};

// GL textures of destroyed labels, with the context they belong to; the UI
// renderer frees them at its next frame.
std::vector<std::pair<unsigned, int>>& DeadLabelTextures();

}  // namespace zv
