// A headless window (SDL's offscreen driver) opened once per test program, and a
// fresh engine per test with the renderer's draw system registered.
#pragma once
#include <vector>

#include "common/fixture.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

namespace zvtest {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // row 0 at the top
  const uint8_t* at(int x, int yFromTop) const { return &rgba[static_cast<size_t>((yFromTop * width + x) * 4)]; }
};

class RenderTest : public EngineTest {
 protected:
  static zv::Window& SharedWindow() {
    static zv::Window* w = [] {
      auto* win = new zv::Window();  // lives for the whole program, like the game's
      win->Open(540, 960, "test", true);
      return win;
    }();
    return *w;
  }
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(SharedWindow().isOpen()) << "no GL through the offscreen driver";
    zv::Renderer::Get().EnsureSystem();
    zv::RenderSettings::Reset();
  }
  void TearDown() override {
    zv::RenderSettings::Reset();
    EngineTest::TearDown();
  }
  zv::Camera* MakeCamera(zv::Vec3 position, zv::Vec3 euler = {}) {
    zv::GameObject* g = Create("camera");
    g->tag = "MainCamera";
    g->transform.localPosition = position;
    g->transform.SetLocalEulerAngles(euler);
    zv::Camera* c = g->AddComponent<zv::Camera>();
    c->clearFlags = zv::CameraClear::SolidColor;
    c->backgroundColor = {0, 0, 0, 1};
    return c;
  }
  zv::GameObject* MakeBox(const char* name, zv::Vec3 position, zv::Vec3 size, zv::Color color) {
    zv::GameObject* g = Create(name);
    g->transform.localPosition = position;
    g->AddComponent<zv::MeshRenderer>(zv::meshes::Box(size, color), std::make_shared<zv::Material>(zv::Color{1, 1, 1, 1}));
    return g;
  }
  Pixels Draw() {
    Frames(1);
    Pixels p;
    zv::Renderer::Get().ReadPixels(p.width, p.height, p.rgba);
    return p;
  }
};

}  // namespace zvtest
