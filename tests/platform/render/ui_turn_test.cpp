// Turned UI drawn through the offscreen driver: a bar turned about its pivot, the
// child square at its end following it, and a turned label whose text runs
// upwards, read back from the pixels.
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/render/render_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

using namespace zv;
using zvtest::Pixels;

namespace {

// Each test starts with a camera at the origin and an empty canvas. Positions are given in canvas
// units and turned into pixels only in At.
class UITurn : public zvtest::RenderTest {
 protected:
  Canvas* canvas = nullptr;
  void SetUp() override {
    RenderTest::SetUp();
    MakeCamera({0, 0, 0});
    canvas = Create("Canvas")->AddComponent<Canvas>();
  }
  GameObject* Rectangle(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size, Color color) {
    GameObject* g = Create(name, parent);
    g->AddComponent<RectTransform>()->Place(anchor, position, size);
    g->AddComponent<Image>()->color = color;
    return g;
  }
  // The pixel at a canvas point (row 0 of the read-back is the top).
  const uint8_t* At(const Pixels& p, Vec2 canvasPoint) const {
    // Screen y counts upwards while rows count downwards, so y is flipped: in a picture 720 high,
    // a screen y of 100 reads row 619, and y 0 reads the last row, 719.
    Vec2 s = canvas->CanvasToScreen(canvasPoint);
    return p.at(static_cast<int>(s.x), p.height - 1 - static_cast<int>(s.y));
  }
};

bool Red(const uint8_t* px) { return px[0] > 200 && px[1] < 60 && px[2] < 60; }
bool Green(const uint8_t* px) { return px[1] > 200 && px[0] < 60 && px[2] < 60; }

}  // namespace

TEST_F(UITurn, ABarAndItsChildDrawTurnedAboutTheBarsPivot) {
  const Vec2 pivot{240, 400};
  GameObject* bar = Rectangle("Bar", &canvas->gameObject()->transform, {0, 0}, pivot, {200, 40}, {1, 0, 0, 1});
  bar->GetComponent<RectTransform>()->pivot = {0, 0.5f};
  // Anchored to the middle of the bar's right end, 200 from the pivot, and moved 20 further: that
  // gives 220, the distance the green check probes.
  Rectangle("Tip", &bar->transform, {1, 0.5f}, {20, 0}, {40, 40}, {0, 1, 0, 1});
  struct Case {
    float degrees;
    Vec2 direction;
  } cases[] = {{0, {1, 0}}, {90, {0, 1}}, {180, {-1, 0}}, {270, {0, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    bar->transform.SetLocalEulerAngles({0, 0, c.degrees});
    Pixels p = Draw();
    // The bar reaches from 0 to 200 along the direction, so 60 and 180 test both halves. A bar
    // centred on the point would reach 100 each way, making -60 red and missing 180.
    EXPECT_TRUE(Red(At(p, pivot + c.direction * 60)));
    EXPECT_TRUE(Red(At(p, pivot + c.direction * 180)));
    EXPECT_TRUE(Green(At(p, pivot + c.direction * 220)));
    EXPECT_FALSE(Red(At(p, pivot - c.direction * 60))) << "turned about its left end, not its centre";
    // At 0 degrees these points lie on the bar and its tip, so the check only makes sense once
    // turned.
    if (c.degrees != 0) {
      EXPECT_FALSE(Red(At(p, pivot + Vec2{120, 0})));
      EXPECT_FALSE(Green(At(p, pivot + Vec2{220, 0})));
    }
  }
}

TEST_F(UITurn, ATurnedLabelRunsUpwards) {
  GameObject* g = Create("Text", &canvas->gameObject()->transform);
  g->AddComponent<RectTransform>()->Place({0, 0}, {240, 400}, {400, 60});
  Label* label = g->AddComponent<Label>();
  label->text = "WWWWWWWW";
  label->fontSize = 40;
  label->alignment = TextAlign::Center;
  label->color = {1, 1, 1, 1};
  struct Extent {
    // These start values leave max below min when no bright pixel is found, so a blank picture
    // fails the ASSERT_GT checks below.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  };
  auto measure = [](const Pixels& p) {
    Extent e;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y)[0] > 200 && p.at(x, y)[1] > 200) {
          e.minX = std::min(e.minX, x);
          e.maxX = std::max(e.maxX, x);
          e.minY = std::min(e.minY, y);
          e.maxY = std::max(e.maxY, y);
        }
    return e;
  };
  Extent flat = measure(Draw());
  ASSERT_GT(flat.maxX, flat.minX);
  EXPECT_GT(flat.maxX - flat.minX, 3 * (flat.maxY - flat.minY));
  g->transform.SetLocalEulerAngles({0, 0, 90});
  Extent turned = measure(Draw());
  ASSERT_GT(turned.maxY, turned.minY);
  EXPECT_GT(turned.maxY - turned.minY, 3 * (turned.maxX - turned.minX));
  // Turning swaps the two extents, and 3 pixels of slack allow for edge pixels that cross the
  // brightness threshold.
  EXPECT_NEAR(turned.maxY - turned.minY, flat.maxX - flat.minX, 3);
}
