// UI drawing. Positions go out in screen pixels (origin bottom-left, y up, the
// same as GL's window space), so the shader only maps them to clip space.
#include "platform/render/ui_renderer.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/object/game_object.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/label_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace zv {

namespace {
// Divides a pixel position by the screen size, then stretches 0..1 to -1..1: x = 480 on a 1920
// wide screen gives 0.25, then -0.5 in clip space.
const char* kUIVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kUIFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";
}  // namespace

// Builds the program and records the vertex layout in the VAO. On a failed build program_ stays 0,
// which makes Draw return at once.
bool UIRenderer::Init() {
  program_ = gl::BuildProgram(kUIVertex, kUIFragment);
  if (!program_) return false;
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  uTex_ = glGetUniformLocation(program_, "uTex");
  // Room for 24576 vertices, which is 4096 quads of six. Append flushes before a batch would pass
  // this.
  capacity_ = 6 * 4096;
  batch_.reserve(capacity_);
  runs_.reserve(256);
  scratch_.reserve(1024);
  canvases_.reserve(32);
  graphics_.reserve(1024);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(GpuVertex)), nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, u)));
  glEnableVertexAttribArray(2);
  // The four colour bytes are normalised, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                        reinterpret_cast<void*>(offsetof(GpuVertex, color)));
  glBindVertexArray(0);
  return true;
}

void UIRenderer::Shutdown() {
  if (program_) glDeleteProgram(program_);
  // A zero program_ turns Draw into a no-op and a second Shutdown harmless, until Init builds
  // another.
  program_ = 0;
}

// Needs the program, vao_ and vbo_ that Draw binds: the array buffer binding is not part of a VAO.
// Leaves batch_ and runs_ empty, so Append can go on filling them in the middle of a frame.
void UIRenderer::Flush() {
  if (batch_.empty()) return;
  // One upload of exactly what is used: orphaning the whole capacity on each draw
  // made software GL allocate and clear that much memory every time.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(GpuVertex)), batch_.data(),
               GL_STREAM_DRAW);
  // Tracks the scissor test so that GL is told only when it changes; it ends switched off, or it
  // would clip whatever is drawn next.
  bool scissor = false;
  for (const Run& run : runs_) {
    if (run.clipped) {
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      glScissor(static_cast<GLint>(std::floor(run.clip.min.x)), static_cast<GLint>(std::floor(run.clip.min.y)),
                static_cast<GLsizei>(std::ceil(run.clip.size().x)), static_cast<GLsizei>(std::ceil(run.clip.size().y)));
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    if (stats_) ++stats_->drawCalls;
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
  batch_.clear();
  runs_.clear();
}

// Converts canvas units to pixels and adds the vertices to the batch. Only the last run can be
// extended, because merging with an earlier one would change what lies on top: textures A, B, A
// make three runs.
void UIRenderer::Append(const std::vector<UIVertex>& verts, GLuint texture, const Graphic& g, float scale) {
  if (verts.empty()) return;
  // Must come before `last` is taken, since Flush empties runs_ and would leave that pointer
  // dangling.
  if (batch_.size() + verts.size() > capacity_) Flush();
  Rect clip{g.clipRect.min * scale, g.clipRect.max * scale};
  Run* last = runs_.empty() ? nullptr : &runs_.back();
  // The clip rectangle counts only for clipped graphics; unclipped ones share a run whatever
  // theirs holds.
  bool same = last && last->texture == texture && last->clipped == g.clipped &&
              (!g.clipped || (clip.min == last->clip.min && clip.max == last->clip.max));
  if (!same) {
    Run run;
    // Taken before the vertices are pushed, so it is the index of the run's first one.
    run.first = batch_.size();
    run.texture = texture;
    run.clipped = g.clipped;
    run.clip = clip;
    runs_.push_back(run);
    last = &runs_.back();
  }
  last->count += verts.size();
  for (const UIVertex& v : verts)
    batch_.push_back({v.position.x * scale, v.position.y * scale, v.uv.x, v.uv.y, PackColor(v.color)});
}

void UIRenderer::DrawLabel(Label& label, const UIFrame& frame, float scale) {

  if (label.text.empty()) return;
  // A true result means there are new pixels to upload; otherwise the texture from an earlier
  // frame is drawn again.
  if (BuildLabelImage(label, frame.rect.size(), scale)) {
    const TextImage& im = label.image;
    if (im.width > 0 && im.height > 0) {
      // A texture name belongs to the GL context that made it, so a label that outlives its
      // context gets a new one.
      if (!label.texture || label.textureContext != Renderer::Get().context()) {
        glGenTextures(1, &label.texture);
        label.textureContext = Renderer::Get().context();
      }
      glBindTexture(GL_TEXTURE_2D, label.texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, im.width, im.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, im.rgba.data());
      // Only level 0 is uploaded. GL's default minifying filter expects mipmaps, and without this
      // line the texture would be incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
  }
  const TextImage& im = label.image;
  if (!label.texture || im.width <= 0 || im.height <= 0) return;
  LabelQuad placed = PlaceLabelImage(label, frame, scale);
  if (placed.empty) return;
  Color c = label.tint;
  c.a *= label.color.a;
  const Rect& q = placed.rect;
  const Rect& uv = placed.uv;
  scratch_.clear();
  // The image's first row is its top while screen y grows upwards, so the bottom corners take
  // uv.max.y and the top ones uv.min.y.
  UIVertex bl{q.min, {uv.min.x, uv.max.y}, c}, br{{q.max.x, q.min.y}, {uv.max.x, uv.max.y}, c};
  UIVertex tr{q.max, {uv.max.x, uv.min.y}, c}, tl{{q.min.x, q.max.y}, {uv.min.x, uv.min.y}, c};
  scratch_.push_back(bl);
  scratch_.push_back(br);
  scratch_.push_back(tr);
  scratch_.push_back(bl);
  scratch_.push_back(tr);
  scratch_.push_back(tl);
  TurnGeometry(frame, scratch_);
  Append(scratch_, label.texture, label, scale);
}

bool UIRenderer::Gather(int width, int height) {
  UISystem::SortedCanvases(canvases_);
  // Grows but never shrinks, to keep the inner vectors' memory. Entries past canvases_.size() may
  // hold old pointers, so loops must stop at the canvas count.
  if (graphics_.size() < canvases_.size()) graphics_.resize(canvases_.size());
  bool covered = false;
  for (size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* canvas = canvases_[i];
    UISystem::CollectGraphics(*canvas, graphics_[i]);
    // Later canvases still need their graphics collected for Draw; only the search for a cover
    // ends.
    if (covered) continue;
    const float scale = canvas->scaleFactor();
    for (Graphic* g : graphics_[i]) {
      const auto* image = dynamic_cast<const Image*>(g);
      // Anything that might let the scene show through is ruled out: a sprite may have transparent
      // pixels, and a clip may cut the image short.
      if (!image || image->sprite || image->type != ImageType::Simple || g->clipped || g->drawColor().a < 1.0f)
        continue;
      UIFrame frame;
      if (!ComputeUIFrame(g->gameObject(), frame) || frame.turned()) continue;
      const Rect r = frame.world();
      // Half a pixel of slack absorbs rounding. At width 1920 and scale 1.5, a right edge of
      // 1279.8 gives 1919.7 and passes 1919.5, while 1279.6 gives 1919.4 and fails.
      if (r.min.x * scale <= 0.5f && r.min.y * scale <= 0.5f && r.max.x * scale >= width - 0.5f &&
          r.max.y * scale >= height - 0.5f) {
        covered = true;
        break;
      }
    }
  }
  return covered;
}

// Uses the raw pointers Gather stored, so no canvas or graphic may be destroyed between the two
// calls. Draws in the collected order, later graphics over earlier ones.
void UIRenderer::Draw(int width, int height, RenderStats& stats) {
  if (!program_) return;
  width_ = width;
  height_ = height;
  stats_ = &stats;
  // Done before the early return, so the list empties even with no canvas. Names from another
  // context are dropped without a delete, as the same number may now belong to a live texture.
  auto& dead = DeadLabelTextures();
  for (auto& t : dead)
    if (t.second == Renderer::Get().context()) glDeleteTextures(1, &t.first);
  dead.clear();
  if (canvases_.empty()) return;
  glUseProgram(program_);
  glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  batch_.clear();
  runs_.clear();
  Renderer& renderer = Renderer::Get();
  for (size_t i = 0; i < canvases_.size(); ++i) {
    float scale = canvases_[i]->scaleFactor();
    for (Graphic* g : graphics_[i]) {
      Color c = g->drawColor();
      if (c.a <= 0.0f) continue;
      UIFrame frame;
      if (!ComputeUIFrame(g->gameObject(), frame)) continue;
      if (auto* image = dynamic_cast<Image*>(g)) {
        scratch_.clear();
        Rect r = frame.world();
        // Scales about the centre: an edge pair 100..200 with drawScale 1.2 has middle 150 and
        // half size 60, so it becomes 90..210.
        if (image->drawScale != 1) {
          const Vec2 mid = r.center(), half = (r.max - r.min) * (0.5f * image->drawScale);
          r = {mid - half, mid + half};
        }
        BuildImageGeometry(*image, r, c, scratch_);
        // A camera's target holds its rows bottom first.
        if (image->sprite && image->sprite->renderTexture)
          for (UIVertex& v : scratch_) v.uv.y = 1.0f - v.uv.y;
        // Turning and mirroring work in canvas units, before Append applies the scale.
        TurnGeometry(frame, scratch_);
        if (image->mirrorInRightToLeft && frame.mirrored) MirrorGeometry(frame, scratch_);
        Append(scratch_, renderer.TextureFor(image->sprite), *g, scale);
      } else if (auto* label = dynamic_cast<Label*>(g)) {
        DrawLabel(*label, frame, scale);
      }
    }
  }
  // Draws what is left in the batch while the program, buffer and blending are still set.
  Flush();
  glDisable(GL_BLEND);
  // glClear obeys the depth mask, so leaving it off would stop the next depth clear.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace zv
