// Draws the UI canvases over the 3D scene: images as textured triangles and
// labels as text images, batched while the texture and clip stay the same.
// Gather comes first each frame and says whether a page covers the whole screen
// with an opaque plain image (the end-of-run pages do), so the renderer skips
// the 3D scene nobody would see. Internal to the renderer.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/gl.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace zv {

struct RenderStats;

class UIRenderer {
 public:
  bool Init();
  void Shutdown();
  // Sorts the canvases and collects their graphics for this frame's Draw; true
  // when an opaque, untinted-through, unturned, unclipped plain image covers the
  // whole width x height screen.
  bool Gather(int width, int height);
  // Draws what Gather collected.
  void Draw(int width, int height, RenderStats& stats);

 private:
  struct GpuVertex {
    float x, y, u, v;
    uint32_t color;
  };
  void DrawLabel(Label& label, const UIFrame& frame, float scale);
  void Append(const std::vector<UIVertex>& verts, GLuint texture, const Graphic& g, float scale);
  // Uploads the collected vertices once and draws each run of them.
  void Flush();
  // A run of vertices that share a texture and a clip: one draw call.
  struct Run {
    size_t first = 0, count = 0;
    GLuint texture = 0;
    bool clipped = false;
    Rect clip;
  };
  GLuint program_ = 0;
  GLuint vao_ = 0, vbo_ = 0;
  GLint uScreen_ = -1, uTex_ = -1;
  size_t capacity_ = 0;  // vertices
  std::vector<GpuVertex> batch_;
  std::vector<Run> runs_;
  std::vector<UIVertex> scratch_;
  std::vector<Canvas*> canvases_;
  std::vector<std::vector<Graphic*>> graphics_;  // by canvas, kept between frames
  int width_ = 0, height_ = 0;
  RenderStats* stats_ = nullptr;
};

}  // namespace zv
