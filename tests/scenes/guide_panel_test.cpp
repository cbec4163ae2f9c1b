// The first-run guide never hides the runner: through every stage of the
// guide (each taught swipe, the jump's whole flight, the roll and the closing
// words), the runner as the camera draws it and the guide's panel, with its
// arrow, never overlap on the screen. A fresh profile's first run, booted as
// the program boots, in a portrait and a landscape window.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/ui_probe.h"
#include "common/view_box.h"
#include "platform/ui/graphic.h"
#include "state/modules.h"

namespace {

struct Shape {
  int w, h;
  const char* name;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name << " " << s.w << "x" << s.h; }

class GuidePanelTest : public zvtest::WindowedBootTest, public ::testing::WithParamInterface<Shape> {
 protected:
  zv::Vec2 WindowSize() const override { return {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)}; }
  // The guide panel and its shown parts (the arrow's disc hangs below it), in pixels.
  zv::Rect PanelRect() {
    zv::GameObject* panel = Modules::panelGameGuide.get();
    zv::Rect r = zvtest::ScreenRect(panel);
    for (zv::Transform* t : panel->transform.children()) {
      const zv::Graphic* drawn = t->gameObject()->GetComponent<zv::Graphic>();
      if (!t->gameObject()->activeInHierarchy() || !drawn || !drawn->enabled() || drawn->drawColor().a <= 0) continue;
      const zv::Rect c = zvtest::ScreenRect(t->gameObject());
      if (c.size().x <= 0) continue;
      r = {{std::min(r.min.x, c.min.x), std::min(r.min.y, c.min.y)}, {std::max(r.max.x, c.max.x), std::max(r.max.y, c.max.y)}};
    }
    return r;
  }
  zv::Rect RunnerRect() {
    const zvtest::ViewBox box = zvtest::ProjectMeshes(Modules::mainCharacter.get());
    EXPECT_TRUE(box.found());
    const float w = static_cast<float>(window.width()), h = static_cast<float>(window.height());
    return {{box.minX * w, box.minY * h}, {box.maxX * w, box.maxY * h}};
  }
};

TEST_P(GuidePanelTest, TheRunnerStaysInSightAtEveryStage) {
  ASSERT_EQ(Modules::gameGuide, "YES");
  Play();
  const char* const swipes[] = {"", "left", "right", "up", "down"};
  int checked = 0;
  float highest = 0;
  for (const char* swipe : swipes) {
    SCOPED_TRACE(std::string("after swipe ") + swipe);
    if (*swipe) {
      ASSERT_TRUE(host.Swipe(swipe).empty());
    }
    // Every frame of the move, the jump's flight included.
    for (int frame = 0; frame < 54; ++frame) {
      host.Frames(1);
      if (!Modules::panelGameGuide->activeInHierarchy()) break;
      const zv::Rect runner = RunnerRect(), panel = PanelRect();
      ++checked;
      if (runner.max.y > highest) {
        highest = runner.max.y;
        if (std::string(swipe) == "up") zvtest::SaveShot(host, std::string("guide_jump_") + GetParam().name);
      }
      ASSERT_FALSE(zvtest::Overlap(runner, panel))
          << "frame " << frame << ": runner x " << runner.min.x << ".." << runner.max.x << " y " << runner.min.y
          << ".." << runner.max.y << ", panel x " << panel.min.x << ".." << panel.max.x << " y " << panel.min.y
          << ".." << panel.max.y;
    }
  }
  EXPECT_GT(checked, 200);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GuidePanelTest,
                         ::testing::Values(Shape{540, 960, "portrait"}, Shape{960, 540, "landscape"}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
