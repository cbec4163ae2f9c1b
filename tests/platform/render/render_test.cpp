// The renderer, checked by reading back pixels drawn through the offscreen driver.
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/anim/particles.h"
#include "platform/device/device.h"
#include "platform/object/game_object.h"
#include "platform/object/layers.h"
#include "platform/render/render_fixture.h"

using namespace zv;
using zvtest::Pixels;

namespace {

struct Found {
  int count = 0;
  double meanX = 0;
};
// Pixels where the channel `c` dominates the other two.
Found FindDominant(const Pixels& p, int c) {
  Found f;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = p.at(x, y);
      if (px[c] > 60 && px[c] > 2 * px[(c + 1) % 3] && px[c] > 2 * px[(c + 2) % 3]) {
        ++f.count;
        f.meanX += x;
      }
    }
  if (f.count) f.meanX /= f.count;
  return f;
}

float Luma(const uint8_t* px) { return 0.3f * px[0] + 0.59f * px[1] + 0.11f * px[2]; }

}  // namespace

class Render : public zvtest::RenderTest {};

TEST_F(Render, LeftStaysLeftAndFrontFacesShow) {
  MakeCamera({0, 0, 0});
  MakeBox("left", {-5, 0, 20}, {2, 2, 2}, {1, 0, 0, 1});
  MakeBox("right", {5, 0, 20}, {2, 2, 2}, {0, 0, 1, 1});
  MakeBox("ahead", {0, 0, 20}, {2, 2, 2}, {0, 1, 0, 1});
  Pixels p = Draw();
  Found red = FindDominant(p, 0), green = FindDominant(p, 1), blue = FindDominant(p, 2);
  ASSERT_GT(red.count, 100);
  ASSERT_GT(blue.count, 100);
  ASSERT_GT(green.count, 100);
  EXPECT_LT(red.meanX, p.width * 0.4) << "x = -5 on the left of the screen";
  EXPECT_GT(blue.meanX, p.width * 0.6);
  EXPECT_NEAR(green.meanX, p.width * 0.5, 3);
  // A box the camera stands behind is not drawn from inside-out faces.
  MakeBox("behind", {0, 0, -5}, {2, 2, 2}, {1, 1, 1, 1});
  Pixels q = Draw();
  EXPECT_EQ(FindDominant(q, 1).count, green.count);
}

// The camera's viewport mapping is where the renderer draws: a small box at each
// point lands on the predicted pixel, from the run camera's pose.
TEST_F(Render, ViewportPointsLandWhereThingsDraw) {
  Camera* camera = MakeCamera({0, 7, -11}, {18, 0, 0});
  camera->fieldOfView = 55;
  const Vec3 points[] = {{0, 0, 0}, {-5, 1, 10}, {1.5f, 2.2f, -4}, {0, 6, 30}};
  for (const Vec3& at : points) {
    SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z));
    GameObject* box = MakeBox("mark", at, {0.3f, 0.3f, 0.3f}, {1, 0, 0, 1});
    Pixels p = Draw();
    Vec3 v = camera->WorldToViewportPoint(at, static_cast<float>(p.width) / static_cast<float>(p.height));
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const uint8_t* px = p.at(x, y);
        if (px[0] > 60 && px[0] > 2 * px[1] && px[0] > 2 * px[2]) {
          sumX += x;
          sumY += p.height - 1 - y;
          ++count;
        }
      }
    ASSERT_GT(count, 4);
    EXPECT_GT(v.z, 0);
    EXPECT_NEAR(sumX / count, v.x * p.width, 2.0);
    EXPECT_NEAR(sumY / count, v.y * p.height, 2.0);
    zv::Destroy(box);
    Frames(1);
  }
}

TEST_F(Render, LitFacesDifferAndAmbientFloorsShadow) {
  MakeCamera({0, 6, -6}, {35, 0, 0});  // looks down at the top and front faces
  MakeBox("box", {0, 0, 4}, {4, 4, 4}, {1, 1, 1, 1});
  RenderSettings::light.direction = Vec3{0, -1, 0};  // straight down: the top is lit, the front only ambient
  RenderSettings::ambientLight = {0.3f, 0.3f, 0.3f, 1};
  RenderSettings::light.intensity = 0.7f;
  RenderSettings::light.color = {1, 1, 1, 1};
  Pixels p = Draw();
  float top = 0, front = 0;
  int cx = p.width / 2;
  for (int y = 0; y < p.height; ++y) {
    float l = Luma(p.at(cx, y));
    if (l > 0) top = std::max(top, l);
  }
  // The lowest lit pixel of the centre column is on the front face.
  for (int y = p.height - 1; y >= 0; --y)
    if (Luma(p.at(cx, y)) > 10) {
      front = Luma(p.at(cx, y - 2));
      break;
    }
  EXPECT_NEAR(top, 255, 3);
  EXPECT_NEAR(front, 0.3f * 255, 4);
}

TEST_F(Render, FogReachesItsColourAtTheEndDistance) {
  MakeCamera({0, 0, 0});
  RenderSettings::fogColor = {0, 1, 0, 1};
  RenderSettings::fogStartDistance = 10;
  RenderSettings::fogEndDistance = 30;
  RenderSettings::ambientLight = {1, 1, 1, 1};
  RenderSettings::light.intensity = 0;
  MakeBox("near", {-3, 0, 8}, {1, 1, 1}, {1, 0, 0, 1});
  MakeBox("far", {3, 0, 35}, {1, 1, 1}, {1, 0, 0, 1});
  Pixels p = Draw();
  Found red = FindDominant(p, 0), green = FindDominant(p, 1);
  EXPECT_GT(red.count, 50) << "nearer than the fog start: unfogged";
  EXPECT_GT(green.count, 5) << "past the end: all fog";
  EXPECT_GT(green.meanX, p.width / 2);
  // Fog distances can change at run time.
  RenderSettings::fog = false;
  Pixels q = Draw();
  EXPECT_EQ(FindDominant(q, 1).count, 0);
}

TEST_F(Render, NightLayerIsDrawnDarker) {
  MakeCamera({0, 0, 0});
  RenderSettings::ambientLight = {1, 1, 1, 1};
  RenderSettings::light.intensity = 0;
  RenderSettings::fog = false;
  MakeBox("day", {-2, 0, 10}, {2, 2, 2}, {1, 1, 1, 1});
  MakeBox("night", {2, 0, 10}, {2, 2, 2}, {1, 1, 1, 1})->layer = Layers::kNight;
  Pixels p = Draw();
  int y = p.height / 2;
  int xl = p.width / 2 - 130, xr = p.width / 2 + 130;
  EXPECT_NEAR(Luma(p.at(xl, y)), 255, 2);
  EXPECT_NEAR(Luma(p.at(xr, y)), 255 * RenderSettings::nightLayerBrightness, 3);
  // A camera can leave layers out.
  Camera::main()->cullingMask = ~(1u << Layers::kNight);
  Pixels q = Draw();
  EXPECT_LT(Luma(q.at(xr, y)), 1);
}

TEST_F(Render, CurvedWorldBendsWithDistance) {
  MakeCamera({0, 1, 0});
  RenderSettings::fog = false;
  MakeBox("near", {0, 1, 5}, {0.3f, 0.3f, 0.3f}, {1, 0, 0, 1});
  MakeBox("far", {0, 1, 60}, {1, 1, 1}, {0, 0, 1, 1});
  Pixels flat = Draw();
  RenderSettings::curvedWorld = {true, 2, 0, 0, 0};  // 2 * 60^2 / 1000 = 7.2 units to the right
  Pixels bent = Draw();
  float nearShift = static_cast<float>(FindDominant(bent, 0).meanX - FindDominant(flat, 0).meanX);
  float farShift = static_cast<float>(FindDominant(bent, 2).meanX - FindDominant(flat, 2).meanX);
  EXPECT_GT(farShift, 40) << "far things move right";
  EXPECT_LT(std::fabs(nearShift), farShift / 4) << "near things barely move";
  RenderSettings::curvedWorld = {true, 2, 0, 70, 0};  // a bias past the box: straight again
  Pixels biased = Draw();
  EXPECT_NEAR(FindDominant(biased, 2).meanX, FindDominant(flat, 2).meanX, 1);
  RenderSettings::curvedWorld.enabled = false;
  RenderSettings::curvedWorld.xBias = 0;
  EXPECT_NEAR(FindDominant(Draw(), 2).meanX, FindDominant(flat, 2).meanX, 1);
}

TEST_F(Render, SkyTurnsWithItsRotation) {
  Camera* c = MakeCamera({0, 0, 0}, {-15, 0, 0});
  c->clearFlags = CameraClear::Skybox;
  auto sky = std::make_shared<Material>(Color{1, 1, 1, 1}, MaterialKind::Sky);
  RenderSettings::skybox = sky;
  Pixels a = Draw();
  EXPECT_GT(a.at(a.width / 2, a.height / 2)[2], 200) << "the sky's blues";
  sky->SetFloat("_Rotation", 20);
  Pixels b = Draw();
  int differ = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) differ += a.rgba[i] != b.rgba[i];
  EXPECT_GT(differ, 1000) << "the clouds moved";
  EXPECT_EQ(sky->GetFloat("_Rotation"), 20);
}

TEST_F(Render, CameraDrawsIntoATextureForIcons) {
  Camera* screen = MakeCamera({0, 0, 0});
  (void)screen;
  GameObject* iconCam = Create("iconCam");
  iconCam->transform.localPosition = {100, 0, -4};
  Camera* ic = iconCam->AddComponent<Camera>();
  RenderTexture target(64, 64);
  ic->targetTexture = &target;
  ic->clearFlags = CameraClear::SolidColor;
  ic->backgroundColor = {0, 0, 0, 0};
  ic->depth = -1;
  MakeBox("model", {100, 0, 0}, {2, 2, 2}, {1, 0, 0, 1});
  Pixels p = Draw();
  EXPECT_EQ(FindDominant(p, 0).count, 0) << "not on the screen";
  Sprite icon;
  ASSERT_TRUE(Renderer::Get().ReadTexture(target, icon));
  ASSERT_EQ(icon.width, 64);
  const uint8_t* centre = &icon.rgba[(32 * 64 + 32) * 4];
  EXPECT_GT(centre[0], 100);
  EXPECT_LT(centre[1], 30);
  EXPECT_EQ(icon.rgba[3], 0) << "the corners stay transparent";
}

TEST_F(Render, ParticlesShowAsBillboards) {
  MakeCamera({0, 0, 0});
  GameObject* fx = Create("fx");
  fx->transform.localPosition = {0, 0, 10};
  ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->rateOverTime = 0;
  ps->startSpeed = {0, 0};
  ps->startSize = {3, 3};
  ps->startLifetime = {10, 10};
  ps->startColor = {0, 1, 0, 1};
  ps->Emit(1);
  Pixels p = Draw();
  EXPECT_GT(FindDominant(p, 1).count, 200);
  EXPECT_EQ(Renderer::Get().stats().particles, 1);
  ps->Clear();
  EXPECT_EQ(FindDominant(Draw(), 1).count, 0);
}

TEST_F(Render, ScreenshotIsAPng) {
  MakeCamera({0, 0, 0});
  MakeBox("box", {0, 0, 5}, {1, 1, 1}, {1, 1, 1, 1});
  Frames(1);
  const std::string path = "render_test_shot.png";
  ASSERT_TRUE(Renderer::Get().SaveScreenshot(path));
  std::ifstream f(path, std::ios::binary);
  char sig[8] = {};
  f.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  std::remove(path.c_str());
}

// The device's screen size follows the window, at opening and on every resize.
TEST_F(Render, DeviceScreenSizeFollowsTheWindow) {
  Window& window = SharedWindow();
  Device::screenWidth = Device::screenHeight = 0;
  window.Resize(480, 800);
  EXPECT_EQ(Device::screenWidth, window.width());
  EXPECT_EQ(Device::screenHeight, window.height());
  EXPECT_EQ(window.width(), 480);
  window.Resize(540, 960);
  EXPECT_EQ(Device::screenWidth, 540);
  EXPECT_EQ(Device::screenHeight, 960);
}

// The view fills every window shape: wider windows see more at the sides, windows
// narrower than 9:16 keep the sides of a 9:16 view and see more above and below.
TEST_F(Render, ViewKeepsItsSidesOnNarrowWindows) {
  Camera probe;
  probe.fieldOfView = 55;
  const float tanHalf916 = std::tan(27.5f * kDeg2Rad) * (9.0f / 16.0f);
  struct Case {
    float aspect;
    bool widened;
  } cases[] = {{1920.0f / 1080, false}, {480.0f / 800, false}, {540.0f / 960, false}, {1080.0f / 2340, true},
               {0.25f, true}};
  for (const Case& c : cases) {
    float v = probe.VerticalFieldOfView(c.aspect);
    if (!c.widened) {
      EXPECT_FLOAT_EQ(v, 55) << c.aspect;
    } else {
      EXPECT_GT(v, 55) << c.aspect;
      EXPECT_NEAR(std::tan(v * 0.5f * kDeg2Rad) * c.aspect, tanHalf916, 1e-5f) << c.aspect << " same sides as 9:16";
    }
  }
  EXPECT_FLOAT_EQ(probe.VerticalFieldOfView(0), 55) << "a degenerate window keeps the angle";

  // Drawn into targets of a tall phone's, the default window's and a landscape
  // monitor's shape: two posts just inside the sides of a 9:16 view stay in view.
  Camera* camera = MakeCamera({0, 0, 0});
  camera->fieldOfView = 55;
  MakeBox("left", {-5.3f, 0, 20}, {0.6f, 2, 0.6f}, {1, 0, 0, 1});
  MakeBox("right", {5.3f, 0, 20}, {0.6f, 2, 0.6f}, {0, 0, 1, 1});
  for (auto [w, h] : {std::pair{54, 96}, std::pair{108, 234}, std::pair{128, 72}}) {
    RenderTexture target(w, h);
    camera->targetTexture = &target;
    Draw();
    Sprite shot;
    ASSERT_TRUE(Renderer::Get().ReadTexture(target, shot));
    Pixels p{shot.width, shot.height, shot.rgba};
    EXPECT_GT(FindDominant(p, 0).count, 4) << w << "x" << h << " left post";
    EXPECT_GT(FindDominant(p, 2).count, 4) << w << "x" << h << " right post";
    camera->targetTexture = nullptr;
  }
}

// The default window shrinks, keeping its shape, to fit a smaller desktop.
TEST_F(Render, DefaultWindowFitsTheDesktop) {
  struct Case {
    int usableW, usableH;
    int w, h;  // expected
  } cases[] = {
      {1920, 1160, 540, 960},  // room enough: unchanged
      {1920, 1040, 526, 936},  // a 1080p desktop with a panel: 90 % of its height
      {1366, 728, 368, 655},
      {1280, 680, 344, 612},
      {500, 2000, 450, 800},   // a narrow screen: 90 % of its width
      {0, 0, 540, 960},        // unknown area: unchanged
  };
  for (const Case& c : cases) {
    int w = 540, h = 960;
    Window::FitToUsableArea(w, h, c.usableW, c.usableH);
    EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
    EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
    EXPECT_LE(h, c.usableH > 0 ? c.usableH : h);
    EXPECT_NEAR(static_cast<double>(w) / h, 540.0 / 960.0, 0.005) << "portrait shape kept";
  }
}

// Still meshes of one material are merged into one draw; the merged mesh must
// follow every change to its members: a move, a recolour, a disable, a destroy.
// The two boxes stand in one ground cell, so they share one merged mesh.
TEST_F(Render, MergedStillMeshesFollowTheirMembers) {
  MakeCamera({3, 0, 0});
  auto shared = std::make_shared<Material>(Color{1, 1, 1, 1});
  GameObject* red = MakeBox("red", {0.5f, 0, 20}, {2, 2, 2}, {1, 0, 0, 1});
  GameObject* blue = MakeBox("blue", {5.5f, 0, 20}, {2, 2, 2}, {0, 0, 1, 1});
  red->GetComponent<MeshRenderer>()->material = shared;
  blue->GetComponent<MeshRenderer>()->material = shared;
  Frames(10);  // long enough to count as still
  Pixels before = Draw();
  EXPECT_EQ(Renderer::Get().stats().drawCalls, 1) << "one merged draw for both";
  Found r0 = FindDominant(before, 0), b0 = FindDominant(before, 2);
  ASSERT_GT(r0.count, 100);
  ASSERT_GT(b0.count, 100);

  // Moved: drawn at the new place only, never also where the merged mesh had it.
  red->transform.localPosition = {2.5f, 0, 20};
  Found r1 = FindDominant(Draw(), 0);
  EXPECT_GT(r1.meanX, r0.meanX + 20);
  EXPECT_NEAR(r1.count, r0.count, r0.count * 0.1);
  Frames(10);
  Found r2 = FindDominant(Draw(), 0);
  EXPECT_NEAR(r2.meanX, r1.meanX, 1) << "still again, merged at its new place";
  EXPECT_NEAR(r2.count, r1.count, r1.count * 0.1);

  // Recoloured through its mesh: the merged copy is rebuilt.
  Mesh& mesh = *blue->GetComponent<MeshRenderer>()->mesh;
  for (Vertex& v : mesh.vertices) v.color = PackColor({0, 1, 0, 1});
  ++mesh.version;
  Pixels recoloured = Draw();
  EXPECT_EQ(FindDominant(recoloured, 2).count, 0);
  EXPECT_GT(FindDominant(recoloured, 1).count, 100);

  // Disabled, then destroyed: gone from the picture.
  Frames(10);
  blue->GetComponent<MeshRenderer>()->SetEnabled(false);
  EXPECT_EQ(FindDominant(Draw(), 1).count, 0);
  Frames(10);
  engine().Destroy(red);
  Frames(1);
  EXPECT_EQ(FindDominant(Draw(), 0).count, 0);
}
