// A page that covers the screen with an opaque plain image leaves the screen's
// 3D scene undrawn; anything that lets the scene show through keeps it drawn.
#include "platform/object/game_object.h"
#include "platform/render/render_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

using namespace zv;

namespace {

class UICover : public zvtest::RenderTest {};

TEST_F(UICover, OnlyAnOpaqueFullScreenPageSkipsTheScene) {
  struct Case {
    const char* what;
    float alpha;
    float inset;  // canvas units left uncovered on each side
    bool turned;
    bool skipped;
  } cases[] = {
      {"opaque over the whole screen", 1.0f, 0, false, true},
      {"see-through", 0.9f, 0, false, false},
      {"a margin uncovered", 1.0f, 4, false, false},
      {"turned a little", 1.0f, 0, true, false},
  };
  MakeCamera({0, 0, -10});
  MakeBox("Box", {0, 0, 0}, {4, 4, 4}, {1, 0, 0, 1});
  Canvas* canvas = Create("Canvas")->AddComponent<Canvas>();
  for (const Case& c : cases) {
    GameObject* page = Create("Page", &canvas->gameObject()->transform);
    page->AddComponent<RectTransform>()->Stretch(c.inset, c.inset, c.inset, c.inset);
    page->AddComponent<Image>()->color = {0, 0, 1, c.alpha};
    if (c.turned) page->transform.SetLocalEulerAngles({0, 0, 2});
    const zvtest::Pixels p = Draw();
    EXPECT_EQ(Renderer::Get().camerasSkippedUnderUI(), c.skipped ? 1 : 0) << c.what;
    // The middle of the screen shows the page, over the box when it lets it through.
    const uint8_t* middle = p.at(p.width / 2, p.height / 2);
    EXPECT_GT(middle[2], 200) << c.what;
    if (!c.skipped && c.alpha < 1) {
      EXPECT_GT(middle[0], 10) << c.what << ": the box shows through";
    }
    zv::Destroy(page);
    Frames(1);
  }
  // With no page the scene is drawn.
  Draw();
  EXPECT_EQ(Renderer::Get().camerasSkippedUnderUI(), 0);
}

}  // namespace
