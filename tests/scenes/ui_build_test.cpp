// The page building blocks on wide windows: a part kept in the centred column is
// exactly where it was on the 480-wide reference canvas, and on a wider canvas it
// keeps its distance from the centre instead of following the window's edges.
#include <gtest/gtest.h>

#include <string>

#include "common/game_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/core/screen.h"
#include "scenes/ui_build.h"

namespace {

// Checks the column helpers by measuring an object's rectangle at several window sizes. Each test
// builds objects under a canvas, and RectAt sets the global screen size before asking for the
// rectangle, so no window is opened. The size stays set after each call, and TearDown puts back
// 540 x 960 so that later tests don't inherit it.
class UIBuildTest : public zvtest::GameTest {
 protected:
  void TearDown() override {
    zv::Screen::width = 540;
    zv::Screen::height = 960;
    GameTest::TearDown();
  }
  // The result is in canvas units, not pixels: a 1080-pixel-wide tall window still measures 480
  // across.
  zv::Rect RectAt(zv::GameObject* g, int w, int h) {
    zv::Screen::width = w;
    zv::Screen::height = h;
    zv::Rect r;
    EXPECT_TRUE(g->GetComponent<zv::RectTransform>()->WorldRect(r));
    return r;
  }
};

void ExpectSame(const zv::Rect& a, const zv::Rect& b, const std::string& what) {
  EXPECT_NEAR(a.min.x, b.min.x, 1e-3f) << what;
  EXPECT_NEAR(a.min.y, b.min.y, 1e-3f) << what;
  EXPECT_NEAR(a.max.x, b.max.x, 1e-3f) << what;
  EXPECT_NEAR(a.max.y, b.max.y, 1e-3f) << what;
}

TEST_F(UIBuildTest, ColumnKeepsTheReferenceLayoutInTheMiddleOfAWideWindow) {
  zv::GameObject* root = Create("Canvas");
  root->AddComponent<zv::Canvas>();
  struct Case {
    const char* what;
    // A negative size on stretched anchors is an inset: -20 across the full 480 units leaves 460.
    zv::Vec2 anchorMin, anchorMax, pivot, position, size;
  } cases[] = {
      {"bottom-left corner", {0, 0}, {0, 0}, {0.5f, 0.5f}, {60, 76}, {88, 88}},
      {"bottom-right corner", {1, 0}, {1, 0}, {0.5f, 0.5f}, {-60, 76}, {88, 88}},
      {"top-right, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -160}, {190, 250}},
      {"stretched across, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -7}, {-20, -294}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {8, 0}, {-16, 0}},
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 0}, {100, 40}},
  };
  for (const Case& c : cases) {
    zv::GameObject* g = scenes::UIObject(c.what, &root->transform, c.anchorMin, c.position, c.size, c.pivot);
    auto* rt = g->GetComponent<zv::RectTransform>();
    // UIObject is given only the lower anchor, so the upper one must be set before anything is
    // measured.
    rt->anchorMax = c.anchorMax;
    // Both references must be taken before KeepInColumn, which changes this same object.
    zv::Rect reference = RectAt(g, 480, 800);
    zv::Rect tall = RectAt(g, 1080, 2340);  // 480 units wide as well
    scenes::KeepInColumn(g);
    ExpectSame(RectAt(g, 480, 800), reference, std::string(c.what) + " unchanged on the reference canvas");
    ExpectSame(RectAt(g, 1080, 2340), tall, std::string(c.what) + " unchanged on a tall phone");
    // 1280 x 720: the canvas is 1422.2 units wide; the column's centre is the window's.
    zv::Rect wide = RectAt(g, 1280, 720);
    // The canvas scale here is 720 / 800 = 0.9, so half the width is 711.1 units and the shift is
    // 711.1 - 240 = 471.1. The bottom-left part's centre goes from x 60 to 531.1, while y stays
    // put because the canvas is still 800 units high.
    const float shift = 1280.0f / 0.9f / 2 - 240;
    ExpectSame(wide, {reference.min + zv::Vec2{shift, 0}, reference.max + zv::Vec2{shift, 0}},
               std::string(c.what) + " moved with the centre of a wide window");
  }
}

TEST_F(UIBuildTest, PageInColumnLeavesItsBackgroundFullWidth) {
  zv::GameObject* page = Create("Page");
  page->AddComponent<zv::Canvas>();
  // Background and List start with the same stretched layout, so any difference in width measured
  // later comes from PageInColumn.
  zv::GameObject* background = scenes::Stretched("Background", &page->transform);
  zv::GameObject* list = scenes::Stretched("List", &page->transform);
  zv::GameObject* noRect = Create("MainCamera", &page->transform);
  scenes::PageInColumn(&page->transform);
  EXPECT_EQ(noRect->GetComponent<zv::RectTransform>(), nullptr) << "objects without a rectangle are left alone";
  zv::Rect back = RectAt(background, 1920, 1080), column = RectAt(list, 1920, 1080);
  // The scale is 1080 / 800 = 1.35, which makes the full width about 1422.2 units.
  EXPECT_NEAR(back.size().x, 1920 / 1.35f, 1e-2f) << "the background spans the window";
  EXPECT_NEAR(column.size().x, scenes::kColumnWidth, 1e-3f);
  EXPECT_NEAR(column.center().x, back.center().x, 1e-3f) << "the column sits in the middle";
}

}  // namespace
