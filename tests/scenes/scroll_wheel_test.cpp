// The mouse wheel scrolls every list under the pointer, as dragging does: SDL's
// wheel events, read by the window, reach the list the pointer is over and move
// it to its end and back, never past it. A list with more below (or, sideways,
// past its reading end) says so with a fade and an arrow at that edge, which
// goes away once the end is in view.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "common/boot_fixture.h"
#include "common/ui_probe.h"
#include "platform/render/renderer.h"
#include "platform/ui/scroll.h"
#include "platform/core/screen.h"
#include "platform/window/window.h"
#include "state/modules.h"

namespace {

class ScrollWheelTest : public zvtest::WindowedBootTest {
 protected:
  void SetUp() override {
    WindowedBootTest::SetUp();
    if (!IsSkipped()) SkipGuide();
  }
  // One notch as the mouse sends it, over an object: through SDL's queue and the window.
  void Notch(const zv::GameObject* over, int notches) {
    const zv::Rect r = zvtest::ScreenRect(over);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = 0;
    e.wheel.y = notches;
    e.wheel.preciseY = static_cast<float>(notches);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = static_cast<int>(r.center().x);
    e.wheel.mouseY = window.height() - static_cast<int>(r.center().y);  // SDL counts from the top
    SDL_PushEvent(&e);
    window.PollEvents();
    host.Frames(1);
  }
};

bool Inside(const zv::Rect& inner, const zv::Rect& outer) {
  return inner.min.x >= outer.min.x - 1 && inner.max.x <= outer.max.x + 1 && inner.min.y >= outer.min.y - 1 &&
         inner.max.y <= outer.max.y + 1;
}

TEST_F(ScrollWheelTest, TheWheelScrollsEachListToItsEndAndBackAndTheHintShowsWhatIsLeft) {
  struct Case {
    const char* what;
    std::vector<const char*> open;
    const char* within;  // the page or dialog holding the list
    const char* view;
    bool fits;  // the whole list is in view at this window's size
  };
  const Case cases[] = {
      {"languages", {"ButtonSetting", "ButtonLanguage"}, "ListLanguageBox", "ScrollList", false},
      {"shop upgrades", {"ButtonShop", "ButtonUpgrades"}, "PanelUpgrades", "ScrollList", true},
      {"hero cells", {"ButtonHero"}, "PanelBuyHero", "ScrollList", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    for (const char* press : c.open) {
      Click(press);
      Wait(0.6);
    }
    zv::GameObject* view = zvtest::FindShown(c.view, zvtest::FindShown(c.within));
    ASSERT_NE(view, nullptr);
    zv::ScrollRect* scroll = view->GetComponent<zv::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    zv::GameObject* content = scroll->content->gameObject();
    const zv::Rect viewRect = zvtest::ScreenRect(view);
    const zv::Rect start = zvtest::ScreenRect(content);
    zv::Transform* last = nullptr;
    for (zv::Transform* t : content->transform.children())
      if (t->gameObject()->activeSelf()) last = t;
    ASSERT_NE(last, nullptr);
    if (c.fits) {
      // Nothing to hint at, and the wheel leaves a list that fits where it is.
      EXPECT_TRUE(Inside(zvtest::ScreenRect(last->gameObject()), viewRect));
      EXPECT_FALSE(scroll->moreHint->activeInHierarchy());
      for (int notches : {-3, 3, -1}) Notch(view, notches);
      Wait(0.5);
      EXPECT_NEAR(zvtest::ScreenRect(content).max.y, start.max.y, 0.5f);
      continue;
    }
    EXPECT_FALSE(Inside(zvtest::ScreenRect(last->gameObject()), viewRect)) << "the last entry starts out of view";
    if (scroll->vertical) {
      ASSERT_NE(scroll->moreHint.get(), nullptr);
      EXPECT_TRUE(scroll->moreHint->activeInHierarchy()) << "more below is shown";
      if (std::string(c.what) == "languages") zvtest::SaveShot(host, "languages_more_below");
    }
    // Turning towards the player scrolls on, a notch at a time, over a few notches.
    Notch(view, -1);
    const zv::Rect moved = zvtest::ScreenRect(content);
    EXPECT_GT(std::fabs(moved.center().x - start.center().x) + std::fabs(moved.center().y - start.center().y), 10)
        << "one notch moves the list";
    for (int i = 0; i < 40; ++i) Notch(view, -1);
    Wait(0.5);
    EXPECT_TRUE(Inside(zvtest::ScreenRect(last->gameObject()), viewRect)) << "the end comes into view";
    const zv::Rect end = zvtest::ScreenRect(content);
    if (scroll->vertical) {
      EXPECT_NEAR(end.min.y, viewRect.min.y, 1.5f) << "and stops there";
      EXPECT_FALSE(scroll->moreHint->activeInHierarchy()) << "nothing more below";
      if (std::string(c.what) == "languages") zvtest::SaveShot(host, "languages_at_end");
    } else {
      EXPECT_NEAR(end.max.x, viewRect.max.x, 1.5f) << "and stops there";
    }
    // Away from the player goes back to the start.
    for (int i = 0; i < 41; ++i) Notch(view, 1);
    Wait(0.5);
    const zv::Rect back = zvtest::ScreenRect(content);
    EXPECT_NEAR(back.center().x, start.center().x, 1.5f);
    EXPECT_NEAR(back.center().y, start.center().y, 1.5f);
  }
}

}  // namespace
