// The renderer: OpenGL 3.3 core with shaders that also compile as GLES 3.0.
// One program draws every mesh (lit, unlit and sky modes chosen by uniform);
// meshes live in vertex buffers uploaded once; opaque draws are sorted by
// material, transparent ones far to near; particles are batched into one
// streaming buffer. The UI is drawn last, over the 3D scene, in Phase::Draw;
// when an opaque page covers the whole screen the screen's cameras are skipped.
//
// World space is left-handed (x right, y up, z forward); GL's is right-handed.
// The one conversion is a z mirror in the view matrix, so the world's x = -5
// lands on the left of the screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/sprite.h"

namespace zv {

class Camera;
struct RenderTexture;

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int particles = 0;
};

class Renderer {
 public:
  static Renderer& Get();
  // Needs a current GL context (the window makes one). False when GL is unusable.
  bool Init();
  void Shutdown();
  bool ready() const { return ready_; }
  // Registers the Phase::Draw system (again after Engine::ResetForTests).
  void EnsureSystem();
  // The window clears this while minimised.
  bool drawEnabled = true;

  // Draws every camera (by depth) and then the UI into the default framebuffer
  // of the given size in pixels.
  void DrawFrame(int width, int height);
  // Draws one camera now (into its target texture, or the screen).
  void RenderCamera(Camera& camera, int screenWidth, int screenHeight);
  // Copies a render texture into a sprite (for item icons made from 3D models).
  bool ReadTexture(const RenderTexture& texture, Sprite& out);
  // The last drawn frame, straight RGBA, row 0 at the top.
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba);
  bool SaveScreenshot(const std::string& path);
  // Waits until the GL has carried out every command so far (no-op without GL),
  // so a frame measured without a swap counts its drawing too.
  void FinishCommands();
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
  // A sprite's pixels as a PNG file; false when it has none or they cannot be written.
  static bool WritePng(const std::string& path, const Sprite& sprite);

  const RenderStats& stats() const { return stats_; }
  // Screen cameras the last frame left out because a page covered the screen.
  int camerasSkippedUnderUI() const { return skippedUnderUI_; }

  // Uploads a sprite's pixels if needed; returns its GL texture.
  unsigned TextureFor(const Sprite* sprite);
  // GL objects of destroyed meshes and targets, freed at the next frame.
  void ReleaseMesh(unsigned vao, unsigned vbo, int context);
  void ReleaseTarget(unsigned framebuffer, unsigned color, unsigned depth, int context);
  // Changes each time a GL context starts; objects made under another are stale.
  int context() const { return context_; }

  struct Impl;  // the GL state, private to renderer.cpp

 private:
  Renderer() = default;
  Impl* impl_ = nullptr;
  bool ready_ = false;
  int systemResetCount_ = -1;
  int context_ = 0;
  int width_ = 0;
  int height_ = 0;
  RenderStats stats_;
  int skippedUnderUI_ = 0;
  friend struct RendererAccess;
};

}  // namespace zv
