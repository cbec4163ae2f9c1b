// The F3 overlay: nothing made or recorded while off, the current page's figures
// while on, and gone from the screen again at the next F3.
#include <gtest/gtest.h>

#include <string>

#include "platform/object/engine.h"
#include "platform/window/frame_overlay.h"

using namespace zv;

namespace {

int OverlayObjects() {
  std::vector<GameObject*> roots;
  Engine::Get().persistentScene().GetRootObjects(roots);
  int n = 0;
  for (GameObject* g : roots) n += g->name == "FrameOverlay" && g->activeInHierarchy();
  return n;
}

TEST(FrameOverlay, ShowsTheCurrentPagesFiguresOnlyWhileOn) {
  Engine::ResetForTests();
  FrameOverlay overlay;
  for (int i = 0; i < 50; ++i) overlay.Frame(false, "menu", 1.0 / 60, 0.008);
  EXPECT_FALSE(overlay.shown());
  EXPECT_EQ(OverlayObjects(), 0) << "off, nothing is built";

  overlay.Frame(true, "menu", 1.0 / 60, 0.008);  // F3
  ASSERT_TRUE(overlay.shown());
  EXPECT_EQ(OverlayObjects(), 1);
  for (int i = 0; i < 29; ++i) overlay.Frame(false, "menu", 1.0 / 60, 0.008);
  EXPECT_NE(std::string(overlay.text()).find("menu"), std::string::npos) << overlay.text();
  // A new page shows at once; frames as long as the relabelling period each
  // bring the figures up to date.
  const double slow = FrameOverlay::kRelabelSeconds;
  for (int i = 0; i < 20; ++i) overlay.Frame(false, "run", slow, 0.012);
  const std::string text(overlay.text());
  EXPECT_NE(text.find("run\n20 frames"), std::string::npos) << text;
  EXPECT_NE(text.find("interval mean 250.00"), std::string::npos) << text;
  EXPECT_NE(text.find("mean 12.00"), std::string::npos) << text;

  overlay.Frame(true, "run", 0.020, 0.012);  // F3 again
  EXPECT_FALSE(overlay.shown());
  EXPECT_EQ(OverlayObjects(), 0) << "hidden";
  EXPECT_TRUE(overlay.text().empty());

  overlay.Frame(true, "menu", 1.0 / 60, 0.008);  // and back, counting afresh
  EXPECT_EQ(OverlayObjects(), 1);
  EXPECT_NE(std::string(overlay.text()).find("1 frames"), std::string::npos) << overlay.text();
  Engine::ResetForTests();
}

}  // namespace
