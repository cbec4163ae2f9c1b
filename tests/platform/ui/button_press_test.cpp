// A button's press look: held, it is drawn smaller with what lies on it; let go,
// it springs back past its size and settles exactly as it was. What it catches
// never shrinks, so a tap at its very corner during the spring still presses it.
#include <string>
#include <vector>

#include "common/fixture.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "platform/core/screen.h"

using namespace zv;

namespace {

class ButtonPressTest : public zvtest::EngineTest {
 protected:
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  Image* image = nullptr;
  GameObject* caption = nullptr;
  std::vector<std::string> log;

  void SetUp() override {
    EngineTest::SetUp();
    Screen::width = 480;
    Screen::height = 800;
    Input::EnsureSystem();
    Input::Clear();
    canvas = Create("Canvas")->AddComponent<Canvas>();
    GameObject* g = Create("Play", &canvas->gameObject()->transform);
    g->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 80});
    image = g->AddComponent<Image>();
    button = g->AddComponent<Button>();
    button->AddListener([this] { log.push_back("Play"); });
    caption = Create("Caption", &g->transform);
    caption->AddComponent<RectTransform>()->Stretch();
    caption->transform.localScale = {1, 1, 1};
    Frames(1);
  }
  void TearDown() override {
    Screen::width = 540;
    Screen::height = 960;
    EngineTest::TearDown();
  }
};

TEST_F(ButtonPressTest, HeldItShrinksLetGoItBouncesBackAndSettlesExactly) {
  Input::PushPointerDown({240, 400});
  Frames(12);
  EXPECT_NEAR(image->drawScale, button->pressScale, 0.01f);
  EXPECT_NEAR(caption->transform.localScale.x, button->pressScale, 0.01f);
  Rect rect;
  ASSERT_TRUE(button->GetComponent<RectTransform>()->WorldRect(rect));
  EXPECT_FLOAT_EQ(rect.size().x, 200) << "its area stays whole while drawn smaller";
  Input::PushPointerUp({240, 400});
  float most = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    most = std::max(most, image->drawScale);
  }
  EXPECT_GT(most, 1.0f) << "springs back past its size";
  Run(1.0);
  EXPECT_EQ(image->drawScale, 1.0f);
  EXPECT_EQ(caption->transform.localScale, Vec3(1, 1, 1));
  EXPECT_EQ(log, std::vector<std::string>{"Play"});
}

TEST_F(ButtonPressTest, AQuickTapDipsItAndATapAtItsCornerMidBounceStillPresses) {
  Input::PushPointerDown({240, 400});
  Input::PushPointerUp({240, 400});
  Frames(1);
  Frames(2);
  EXPECT_LT(image->drawScale, 1.0f) << "a tap too quick to hold still dips it";
  // Just inside the corner of the whole button, while it is drawn smaller.
  const Vec2 corner{240 - 99, 400 - 39};
  Input::PushPointerDown(corner);
  Frames(1);
  Input::PushPointerUp(corner);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Play", "Play"}));
}

TEST_F(ButtonPressTest, HiddenMidBounceItIsBackToItsSize) {
  Input::PushPointerDown({240, 400});
  Frames(6);
  button->gameObject()->SetActive(false);
  EXPECT_EQ(image->drawScale, 1.0f);
  EXPECT_EQ(caption->transform.localScale, Vec3(1, 1, 1));
}

}  // namespace
