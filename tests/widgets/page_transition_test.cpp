// Page transitions: the new page's content slides in and a veil fades off; at the
// end only the new page is shown, every piece stands where the page put it, and a
// tap during the slide reaches the new page.
#include <gtest/gtest.h>

#include "common/fixture.h"
#include "common/ui_probe.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "state/modules.h"
#include "widgets/page_transition.h"

namespace {

// Drives PageTransitions with two pages under one parent and a veil on its own canvas. The tests
// just switch pages on and off; the component notices the change when a frame runs, slides the new
// page's pieces and fades the veil. A frame must therefore pass between a switch and its checks.
// The last fixture boots the game in a window and taps a button during a slide.
class PageTransitionTest : public zvtest::EngineTest {
 protected:
  zv::GameObject* pages = nullptr;
  zv::GameObject* a = nullptr;
  zv::GameObject* b = nullptr;
  zv::RectTransform* button = nullptr;     // a piece of page b
  zv::RectTransform* background = nullptr; // page b's full-page background
  zv::Image* veil = nullptr;
  PageTransitions* transitions = nullptr;

  zv::GameObject* Page(const char* name) {
    zv::GameObject* p = Create(name, &pages->transform);
    p->AddComponent<zv::Canvas>();
    return p;
  }
  // Page b is hidden before the first frame, so the component starts with a as the page shown and
  // nothing running. The button's resting place, {0, 120}, is what the tests compare with after a
  // slide.
  void SetUp() override {
    EngineTest::SetUp();
    pages = Create("Pages");
    a = Page("A");
    b = Page("B");
    zv::GameObject* bg = Create("Background", &b->transform);
    background = bg->AddComponent<zv::RectTransform>();
    background->Stretch();
    zv::GameObject* bt = Create("Button", &b->transform);
    button = bt->AddComponent<zv::RectTransform>();
    button->Place({0.5f, 0}, {0, 120}, {160, 72});
    b->SetActive(false);
    zv::GameObject* v = Create("Veil");
    v->AddComponent<zv::Canvas>();
    veil = v->AddComponent<zv::Image>();
    transitions = pages->AddComponent<PageTransitions>();
    transitions->veil = veil;
    Frames(1);
  }
};

// The slide adds an offset on x that shrinks to 0 and does not write back a saved position. So a y
// set to 140 halfway gives (0, 140) at the end, not (0, 120).
TEST_F(PageTransitionTest, TheNewPageSlidesInAndEndsWhereItWasPut) {
  EXPECT_EQ(transitions->shownPage(), a);
  EXPECT_FALSE(transitions->running());
  EXPECT_FALSE(veil->gameObject()->activeSelf());
  a->SetActive(false);
  b->SetActive(true);
  Frames(1);
  EXPECT_TRUE(transitions->running());
  EXPECT_EQ(transitions->shownPage(), b);
  EXPECT_GT(button->anchoredPosition.x, 30) << "starts off to the side";
  EXPECT_EQ(background->anchoredPosition, zv::Vec2(0, 0)) << "the background stays";
  EXPECT_TRUE(veil->gameObject()->activeSelf());
  const float startAlpha = veil->color.a;
  EXPECT_GT(startAlpha, 0.3f);
  Frames(6);
  EXPECT_LT(veil->color.a, startAlpha);
  // The page moves its own piece meanwhile: that move is kept.
  button->anchoredPosition.y = 140;
  Run(0.5);
  EXPECT_FALSE(transitions->running());
  EXPECT_EQ(button->anchoredPosition, zv::Vec2(0, 140));
  EXPECT_FALSE(veil->gameObject()->activeSelf());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
}

// Page b is switched off three frames into its slide. Its pieces must be put back at once, or the
// button would be out of place the next time b is shown.
TEST_F(PageTransitionTest, ASwitchBackMidWayLeavesNoOffsetBehind) {
  a->SetActive(false);
  b->SetActive(true);
  Frames(3);
  ASSERT_TRUE(transitions->running());
  b->SetActive(false);
  a->SetActive(true);
  Frames(1);
  EXPECT_EQ(transitions->shownPage(), a);
  EXPECT_EQ(button->anchoredPosition, zv::Vec2(0, 120)) << "page b's slide was finished at once";
  Run(0.5);
  EXPECT_FALSE(transitions->running());
  EXPECT_FALSE(veil->gameObject()->activeSelf());
}

// A change counts once a single page is up. Here that page is a both before and after, so no slide
// starts.
TEST_F(PageTransitionTest, NoSlideWhileTwoPagesAreUpOrThePageStays) {
  b->SetActive(true);  // both up, as in the middle of a switch
  Frames(2);
  EXPECT_FALSE(transitions->running());
  b->SetActive(false);
  Frames(2);
  EXPECT_FALSE(transitions->running()) << "the page shown did not change";
}

// In the game: a tap during the slide reaches the new page.
struct Shape {
  int w, h;
  const char* name;
};
// gtest finds this by argument-dependent lookup and prints the parameter with it; otherwise it
// would show raw bytes.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name << " " << s.w << "x" << s.h; }

class PageTransitionGameTest : public zvtest::WindowedBootTest, public ::testing::WithParamInterface<Shape> {
 protected:
  zv::Vec2 WindowSize() const override { return {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)}; }
};

TEST_P(PageTransitionGameTest, ATapDuringTheSlideReachesTheNewPage) {
  SkipGuide();
  Wait(0.5);
  Click("ButtonRanking");
  // Two frames let the new page come up and its slide begin, so the tap falls while pieces are
  // still moving.
  host.Frames(2);
  zv::GameObject* home = zvtest::FindShown("ButtonGoHome");
  ASSERT_NE(home, nullptr);
  zvtest::SaveShot(host, std::string("page_transition_") + GetParam().name);
  zvtest::TapObject(host, home);
  host.Frames(2);
  EXPECT_EQ(host.ActivePage(), "ContainMainGame");
  Wait(0.5);
  ASSERT_NE(Modules::containAchievement.get(), nullptr);
  EXPECT_FALSE(Modules::containAchievement->activeSelf());
  EXPECT_TRUE(Modules::containMainGame->activeSelf());
}

// The shape's name becomes part of the test name, where gtest accepts just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, PageTransitionGameTest,
                         ::testing::Values(Shape{540, 960, "portrait"}, Shape{960, 540, "landscape"}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
