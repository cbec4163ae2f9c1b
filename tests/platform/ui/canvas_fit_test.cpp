// The canvas on every window shape: the 480 x 800 reference area fitted by the
// smaller ratio, the canvas spanning the whole window, anchored parts at the
// window's edges and corners, centred parts at its centre, and taps reaching the
// buttons drawn there. Headless: the screen size is set by hand.
#include <cmath>
#include <string>
#include <vector>

#include "common/fixture.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "platform/core/screen.h"

using namespace zv;

namespace {

// Each test walks the table of shapes, writes one into the global Screen size and asks the one
// canvas for sizes, rectangles or point conversions. Parts are placed once, before the walk, so
// the same objects must give new answers for each shape. Only the tap test runs frames, since a
// press has to travel through the input queue; the others read geometry straight after the size
// changes. Expected values are worked out in screen pixels with y growing upwards.
struct WindowShape {
  int w, h;
  // The smaller of w / 480 and h / 800: 1280 x 720 gives 2.67 and 0.9, so 0.9; 768 x 1024 gives
  // 1.6 and 1.28, so 1.28.
  float scale;  // screen pixels per canvas unit
};
// Phones, tablets, desktop windows and fullscreen monitors.
const WindowShape kShapes[] = {
    {480, 800, 1},      {540, 960, 1.125f}, {1080, 2340, 2.25f}, {1280, 720, 0.9f}, {1920, 1080, 1.35f},
    {768, 1024, 1.28f}, {1000, 800, 1},     {960, 1600, 2},      {960, 800, 1},
};

std::string Name(const WindowShape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class CanvasFitTest : public zvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = Create("Canvas")->AddComponent<Canvas>();
  }
  void TearDown() override {
    // Screen's size is static and outlives the test. Without this the next test would start with
    // the last shape used, 960 x 800.
    Screen::width = 540;
    Screen::height = 960;
    EngineTest::TearDown();
  }
  // Runs no frame, so whatever is read next must be worked out from the Screen size at that
  // moment, not from one kept from an earlier layout.
  void Use(const WindowShape& s) {
    Screen::width = s.w;
    Screen::height = s.h;
  }
  // The anchor is a fraction of the canvas and the position is the offset from there to the pivot,
  // in canvas units. Anchor {1, 1}, pivot {1, 1} and position {-16, -10} put the top right corner
  // 16 units left of and 10 below the canvas's own.
  RectTransform* Placed(const char* name, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    GameObject* g = Create(name, &canvas->gameObject()->transform);
    RectTransform* rt = g->AddComponent<RectTransform>();
    rt->Place(anchor, position, size, pivot);
    return rt;
  }
  // The rectangle in screen pixels.
  Rect OnScreen(const RectTransform* rt) {
    Rect r;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so only
    // work in void functions.
    EXPECT_TRUE(rt->WorldRect(r));
    return {canvas->CanvasToScreen(r.min), canvas->CanvasToScreen(r.max)};
  }
  void Tap(Vec2 screen) {
    // Down and up go into separate frames, so the button is held for one frame before it is let
    // go.
    Input::PushPointerDown(screen);
    Frames(1);
    Input::PushPointerUp(screen);
    Frames(1);
  }
  Canvas* canvas = nullptr;
};

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(CanvasFitTest, ScaleIsTheSmallerRatioAndTheCanvasSpansTheWindow) {
  for (const WindowShape& s : kShapes) {
    Use(s);
    const std::string what = Name(s);
    EXPECT_NEAR(canvas->scaleFactor(), s.scale, 1e-4f) << what;
    EXPECT_NEAR(Canvas::FitScale({float(s.w), float(s.h)}, {480, 800}), s.scale, 1e-4f) << what;
    // The canvas is the window in canvas units: the reference area and more, never less.
    Vec2 size = canvas->size();
    // At 1280 x 720 the canvas is about 1422 x 800 units, and times 0.9 that is the window again.
    ExpectNear(size * canvas->scaleFactor(), {float(s.w), float(s.h)}, what + " size");
    EXPECT_GE(size.x, 480 - 1e-3f) << what;
    EXPECT_GE(size.y, 800 - 1e-3f) << what;
    // The side with the smaller ratio fits exactly and the other has room to spare: 540 x 960
    // gives 480 x 853.3. Both fit at 480 x 800, hence the "or".
    EXPECT_TRUE(std::abs(size.x - 480) < 1e-3f || std::abs(size.y - 800) < 1e-3f) << what << " one side fits exactly";
  }
}

TEST_F(CanvasFitTest, AnchoredPartsSitAtTheWindowsCornersEdgesAndCentre) {
  RectTransform* topRight = Placed("TopRight", {1, 1}, {-16, -10}, {200, 60}, {1, 1});
  RectTransform* bottomLeft = Placed("BottomLeft", {0, 0}, {16, 24}, {96, 96}, {0, 0});
  RectTransform* topLeft = Placed("TopLeft", {0, 1}, {52, -52}, {72, 72}, {0.5f, 0.5f});
  // Nearly fills the 480 x 800 reference, with 12 units to spare at each side and 15 above and
  // below, so a scale slightly too large pushes it out of the window.
  RectTransform* centred = Placed("Centred", {0.5f, 0.5f}, {0, 0}, {456, 770}, {0.5f, 0.5f});
  RectTransform* bottomCentre = Placed("BottomCentre", {0.5f, 0}, {0, 212}, {300, 84}, {0.5f, 0.5f});
  RectTransform* backdrop = Create("Backdrop", &canvas->gameObject()->transform)->AddComponent<RectTransform>();
  backdrop->Stretch();
  for (const WindowShape& s : kShapes) {
    Use(s);
    const std::string what = Name(s);
    const float k = s.scale, w = float(s.w), h = float(s.h);
    // For 1920 x 1080 k is 1.35, so the corner belongs at (1898.4, 1066.5): the margins grow with
    // the scale, the anchor with the window.
    ExpectNear(OnScreen(topRight).max, {w - 16 * k, h - 10 * k}, what + " top right");
    ExpectNear(OnScreen(bottomLeft).min, {16 * k, 24 * k}, what + " bottom left");
    ExpectNear(OnScreen(topLeft).center(), {52 * k, h - 52 * k}, what + " top left");
    ExpectNear(OnScreen(centred).center(), {w / 2, h / 2}, what + " centre");
    ExpectNear(OnScreen(centred).size(), {456 * k, 770 * k}, what + " centred size");
    ExpectNear(OnScreen(bottomCentre).center(), {w / 2, 212 * k}, what + " bottom centre");
    // A stretched backdrop covers the whole window, not just the reference area.
    ExpectNear(OnScreen(backdrop).min, {0, 0}, what + " backdrop");
    ExpectNear(OnScreen(backdrop).max, {w, h}, what + " backdrop");
    // Everything placed for the reference area stays inside the window.
    for (const RectTransform* rt : {topRight, bottomLeft, topLeft, centred, bottomCentre}) {
      Rect r = OnScreen(rt);
      EXPECT_TRUE(r.min.x >= -0.01f && r.min.y >= -0.01f && r.max.x <= w + 0.01f && r.max.y <= h + 0.01f)
          << what << " " << rt->gameObject()->name << " inside the window";
    }
  }
}

TEST_F(CanvasFitTest, ScreenAndCanvasPointsRoundTrip) {
  for (const WindowShape& s : kShapes) {
    Use(s);
    const std::string what = Name(s);
    ExpectNear(canvas->ScreenToCanvas({0, 0}), {0, 0}, what + " origin");
    ExpectNear(canvas->ScreenToCanvas({float(s.w), float(s.h)}), canvas->size(), what + " far corner");
    // The same numbers serve as canvas and as screen points. At 1280 x 720 the screen point with y
    // 777.25 lies above the window and must still come back, so neither conversion may clamp.
    for (Vec2 p : {Vec2{0, 0}, Vec2{240, 400}, Vec2{479, 799}, Vec2{13.5f, 777.25f}}) {
      ExpectNear(canvas->ScreenToCanvas(canvas->CanvasToScreen(p)), p, what + " canvas -> screen -> canvas");
      ExpectNear(canvas->CanvasToScreen(canvas->ScreenToCanvas(p)), p, what + " screen -> canvas -> screen");
    }
  }
}

TEST_F(CanvasFitTest, ATapWhereAButtonIsDrawnPressesIt) {
  std::vector<std::string> log;
  auto button = [&](const char* name, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    RectTransform* rt = Placed(name, anchor, position, size, pivot);
    rt->gameObject()->AddComponent<Image>();
    std::string n = name;
    rt->gameObject()->AddComponent<Button>()->AddListener([&log, n] { log.push_back(n); });
    return rt;
  };
  RectTransform* settings = button("Settings", {0, 1}, {56, -56}, {72, 72}, {0.5f, 0.5f});
  RectTransform* play = button("Play", {0.5f, 0}, {0, 212}, {300, 84}, {0.5f, 0.5f});
  RectTransform* shop = button("Shop", {1, 0}, {-84, 120}, {144, 72}, {0.5f, 0.5f});
  RectTransform* close = button("Close", {0.5f, 0.5f}, {186, 343}, {64, 64}, {0.5f, 0.5f});
  for (const WindowShape& s : kShapes) {
    Use(s);
    for (RectTransform* rt : {settings, play, shop, close}) {
      const std::string what = Name(s) + " " + rt->gameObject()->name;
      Rect r = OnScreen(rt);
      // Emptied before each tap, so matching a one-entry list proves that this tap pressed this
      // button once and no other.
      log.clear();
      Tap(r.center());
      EXPECT_EQ(log, std::vector<std::string>{rt->gameObject()->name}) << what << " centre";
      log.clear();
      // The rectangle is already in screen pixels, so this is one pixel inside at any scale.
      Tap(r.min + Vec2{1, 1});  // just inside its corner
      EXPECT_EQ(log, std::vector<std::string>{rt->gameObject()->name}) << what << " corner";
      log.clear();
      // The buttons stand far enough apart for this to hit nothing. At 480 x 800 Play's corner is
      // (90, 170), so the tap lands at (88, 168), while Shop starts at x 324.
      Tap(r.min - Vec2{2, 2});  // just outside: nothing there
      EXPECT_TRUE(log.empty()) << what << " outside";
    }
  }
}

}  // namespace
