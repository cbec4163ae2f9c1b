// Where the resume countdown shows, in a game booted like the program: after a
// pause and resume, "Start in" and each digit 3, 2, 1 lie wholly on the screen
// and above the runner as the run camera shows it, so they never cover it. Checked
// in the first-run guide's run and in a later run.
#include <string>

#include "common/boot_fixture.h"
#include "common/view_box.h"
#include "meta/page_main_game.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "runflow/message_pause_game.h"
#include "state/modules.h"

namespace {

class CountdownPlaceTest : public zvtest::GameBootTest {
 protected:
  // The running copy of the digit effect under the countdown.
  zv::Label* Digit() const {
    zv::GameObject* count = MainPage()->mesCountTime.get();
    for (zv::Transform* child : count->transform.children())
      if (child->gameObject()->activeInHierarchy() && child->gameObject()->GetComponent<UpdateCountTime>())
        return child->gameObject()->GetComponent<zv::Label>();
    return nullptr;
  }
  // A UI object's rectangle in viewport units (0 to 1 from the bottom-left).
  static zv::Rect InView(const zv::GameObject* object) {
    zv::UIFrame f;
    if (!object || !zv::ComputeUIFrame(object, f)) return {};
    zv::Vec2 size = f.canvas->size();
    zv::Rect r = f.world();
    return {{r.min.x / size.x, r.min.y / size.y}, {r.max.x / size.x, r.max.y / size.y}};
  }
  void ExpectClearOfTheRunner(const zv::GameObject* object, const zvtest::ViewBox& runner) {
    ASSERT_NE(object, nullptr);
    SCOPED_TRACE(object->name);
    zv::Rect r = InView(object);
    EXPECT_GE(r.min.x, 0);
    EXPECT_LE(r.max.x, 1);
    EXPECT_LE(r.max.y, 1);
    EXPECT_GT(r.min.y, runner.maxY) << "the text reaches down to " << r.min.y << ", the runner's head is at " << runner.maxY;
  }
};

TEST_F(CountdownPlaceTest, StartInAndEachDigitShowAboveTheRunner) {
  for (bool guide : {true, false}) {
    SCOPED_TRACE(guide ? "the guide's run" : "a later run");
    if (!guide) SkipGuide();
    ASSERT_EQ(Modules::gameGuide, guide ? "YES" : "NO");
    Play();
    Wait(0.5);
    ASSERT_TRUE(host.Key("escape").empty());
    Wait(0.3);
    ASSERT_EQ(Dump()["dialog"], "MesPauseGame") << Dump().dump();
    Click("ButtonResume");
    Wait(0.1);
    MessageTimeCount* count = MainPage()->mesCountTime->GetComponent<MessageTimeCount>();
    ASSERT_NE(count, nullptr);
    zvtest::ViewBox runner = zvtest::ProjectMeshes(Modules::mainCharacter.get());
    ASSERT_TRUE(runner.Inside());
    for (const char* shown : {"3", "2", "1"}) {
      SCOPED_TRACE(shown);
      zv::Label* digit = Digit();
      ASSERT_NE(digit, nullptr);
      for (int i = 0; i < 120 && digit->text != shown; ++i) host.Frames(1);
      ASSERT_EQ(digit->text, shown);
      // The digit, "Start in" and whatever backs them.
      ExpectClearOfTheRunner(digit->gameObject(), runner);
      for (zv::Transform* child : count->transform()->children())
        if (child->gameObject()->activeInHierarchy()) ExpectClearOfTheRunner(child->gameObject(), runner);
    }
    for (int i = 0; i < 120 && Digit(); ++i) host.Frames(1);
    EXPECT_EQ(Digit(), nullptr);
    EXPECT_EQ(Dump()["timeScale"], 1.0);
  }
}

}  // namespace
