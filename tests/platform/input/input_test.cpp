// Input: queued events become one frame's state in Phase::Input.
#include "common/fixture.h"
#include "platform/input/input.h"

using namespace zv;

class InputTest : public zvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Runs after the base SetUp has prepared the engine. A test that resets the engine has to call
    // it again, as the last one here does.
    Input::EnsureSystem();
  }
};

TEST_F(InputTest, KeysAreDownUpAndHeldPerFrame) {
  Input::PushKey(Key::Left, true);
  EXPECT_FALSE(Input::GetKey(Key::Left)) << "applied at the next frame";
  Frames(1);
  EXPECT_TRUE(Input::GetKey(Key::Left));
  // GetKeyDown marks the change and holds for one frame, while GetKey stays true until the release
  // is applied.
  EXPECT_TRUE(Input::GetKeyDown(Key::Left));
  Frames(1);
  EXPECT_TRUE(Input::GetKey(Key::Left));
  EXPECT_FALSE(Input::GetKeyDown(Key::Left));
  Input::PushKey(Key::Left, false);
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Left));
  EXPECT_TRUE(Input::GetKeyUp(Key::Left));
  // PressKey: down on one frame, up on the next; Escape is the back key.
  Input::PressKey(Key::Escape);
  Frames(1);
  EXPECT_TRUE(Input::backKeyDown());
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::backKeyDown());
  // Pad buttons follow the same rule as keys: down for one frame, then held.
  Input::PushPadButton(PadButton::A, true);
  Frames(1);
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
  Frames(1);
  EXPECT_TRUE(Input::GetPadButton(PadButton::A));
  EXPECT_FALSE(Input::GetPadButtonDown(PadButton::A));
}

TEST_F(InputTest, PointerEventsKeepOrderAndThePrimaryPointer) {
  Input::PushPointerDown({10, 20}, 1);
  Input::PushPointerDown({300, 400}, 2);  // a second finger does not move the primary
  Input::PushPointerMove({15, 25}, 1);
  Frames(1);
  // The events keep the order of the pushes, so index 1 is the second finger's press and index 2
  // the first finger's move.
  ASSERT_EQ(Input::pointerEvents().size(), 3u);
  EXPECT_EQ(Input::pointerEvents()[1].id, 2);
  EXPECT_EQ(Input::pointerEvents()[2].phase, PointerPhase::Move);
  EXPECT_TRUE(Input::pointerHeld());
  // The position follows pointer 1, which went down first; the second finger's (300, 400) does not
  // show up here.
  EXPECT_EQ(Input::pointerPosition(), (Vec2{15, 25}));
  Frames(1);
  EXPECT_TRUE(Input::pointerEvents().empty()) << "events last one frame";
  Input::PushPointerUp({16, 26}, 1);
  Frames(1);
  EXPECT_FALSE(Input::pointerHeld());
  // The release also carries a position, and the primary pointer ends there.
  EXPECT_EQ(Input::pointerPosition(), (Vec2{16, 26}));
}

TEST_F(InputTest, AResetEngineStartsWithNoInput) {
  Input::PushKey(Key::Space, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKey(Key::Space));
  // Space is still held at this point. No release is pushed, so the false below can only come from
  // the reset.
  Engine::ResetForTests();
  Input::EnsureSystem();
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Space));
}
