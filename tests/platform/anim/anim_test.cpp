/*
 * Builds small clips and controllers in memory, attaches them to objects and steps frames of known
 * length, so that each expected pose, event count or state name can be worked out by hand. Clips
 * reach objects by child path and reach components through handler names or the Tintable
 * interface. The first half drives the Animation component directly; the later tests drive an
 * Animator, whose states choose the clip and whose transitions wait for triggers, bools or the end
 * of a clip. Tests that loop over cases reset the engine each time and then use only objects
 * created after the reset.
 */
#include <memory>
#include <string>
#include <vector>

#include "common/fixture.h"
#include "platform/anim/anim_content.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"

using namespace zv;

namespace {

// Receives colour keys, like a UI image would.
class Tint : public ComponentT<Tint>, public Tintable {
 public:
  // Keeps the last colour written, which is how the sampling test sees the colour track.
  Color color{};
  void SetAnimatedColor(Color c) override { color = c; }
};

// Counts animation events by name.
class Listener : public ComponentT<Listener> {
 public:
  int starts = 0, middles = 0, ends = 0;
  std::vector<int> args;
  Listener() {
    // The strings are what clip events refer to, so they have to match the function names in the
    // event lists exactly.
    Method("Start", &Listener::OnStart);
    Method("Middle", &Listener::OnMiddle);
    Method("End", &Listener::OnEnd);
  }
  // Takes the event's integer, while the other two handlers take nothing; both forms can be
  // registered.
  void OnStart(int a) { ++starts, args.push_back(a); }
  void OnMiddle() { ++middles; }
  void OnEnd() { ++ends; }
};

// What a dialog carries: the close animation's last event switches the dialog off.
class DeactiveMessageBox : public ComponentT<DeactiveMessageBox> {
 public:
  int calls = 0;
  DeactiveMessageBox() { Method("DeactiveBox", &DeactiveMessageBox::DeactiveBox); }
  void DeactiveBox() {
    // Counted before switching off, so a second call would show up even though the object is
    // already inactive.
    ++calls;
    gameObject()->SetActive(false);
  }
};

// What the four values mean depends on the track: x, y, z for position, scale and rotation in
// degrees, red, green, blue, alpha for colour, and the first alone for active, where 1 is on and 0
// is off.
AnimKey Key(float t, float x, float y = 0, float z = 0, float w = 0) {
  AnimKey k;
  k.time = t;
  k.value[0] = x, k.value[1] = y, k.value[2] = z, k.value[3] = w;
  return k;
}

// The path runs through child names from the animated object, as in "Body/ArmL"; an empty path is
// the object itself.
AnimTrack Track(std::string path, AnimProperty p, Interpolation i, std::vector<AnimKey> keys) {
  AnimTrack t;
  t.path = std::move(path);
  t.property = p;
  t.interpolation = i;
  t.keys = std::move(keys);
  return t;
}

std::shared_ptr<AnimationClip> Clip(const char* name, std::vector<AnimTrack> tracks, WrapMode wrap = WrapMode::Once,
                                    std::vector<AnimationEvent> events = {}) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  c->tracks = std::move(tracks);
  c->events = std::move(events);
  c->wrapMode = wrap;
  // Has to come after the tracks and events are in place, because the length is worked out from
  // them: keys at 0, 1 and 2 give 2 s.
  c->UpdateLength();
  return c;
}

class AnimTest : public zvtest::EngineTest {
 protected:
  // A figure with a nested child, as a character's limbs are.
  void SetUp() override {
    // The base set-up runs before the first Create. The names given below matter, since track
    // paths look children up by them.
    zvtest::EngineTest::SetUp();
    root = Create("figure");
    body = Create("Body", &root->transform);
    arm = Create("ArmL", &body->transform);
    tint = arm->AddComponent<Tint>();
  }
  GameObject* root = nullptr;
  GameObject* body = nullptr;
  GameObject* arm = nullptr;
  Tint* tint = nullptr;
};

TEST_F(AnimTest, ClipsSampleAtKeysAndBetween) {
  auto clip = Clip("wave", {
      Track("Body/ArmL", AnimProperty::Position, Interpolation::Linear, {Key(0, 0, 0, 0), Key(1, 2, 4, 0), Key(2, 2, 0, 0)}),
      Track("Body/ArmL", AnimProperty::Scale, Interpolation::Smooth, {Key(0, 1, 1, 1), Key(1, 2, 2, 2), Key(2, 2, 2, 2)}),
      Track("Body", AnimProperty::Rotation, Interpolation::Linear, {Key(0, 0, 0, 0), Key(2, 0, 360, 0)}),
      Track("Body/ArmL", AnimProperty::Active, Interpolation::Linear, {Key(0, 1), Key(1.5f, 0)}),
      Track("Body/ArmL", AnimProperty::Color, Interpolation::Linear, {Key(0, 1, 0, 0, 1), Key(2, 0, 0, 1, 0)}),
  });
  // The length is the time of the last key over all tracks; the active track stops at 1.5 s and
  // does not shorten it.
  EXPECT_FLOAT_EQ(clip->length, 2.0f);
  auto* anim = root->AddComponent<Animation>();
  anim->AddClip(clip);
  ASSERT_TRUE(anim->Play("wave"));
  struct Case {
    float t;
    Vec3 pos;
    float scale;
    float yaw;
    bool active;
    float red;
  };
  // For the linear columns at 0.25 s: position is a quarter of the way from (0, 0) to (2, 4),
  // giving (0.5, 1); yaw is 360 * 0.25 / 2 = 45; red is 1 - 0.25 / 2 = 0.875. The last row also
  // shows that position and colour are still written while the arm is inactive.
  const Case cases[] = {
      {0.25f, {0.5f, 1, 0}, 1.15625f, 45, true, 0.875f},  // smooth: 3u^2 - 2u^3 at u = 1/4
      {0.5f, {1, 2, 0}, 1.5f, 90, true, 0.75f},
      {1.0f, {2, 4, 0}, 2, 180, true, 0.5f},               // on a key
      {1.5f, {2, 2, 0}, 2, 270, false, 0.25f},             // the active key holds from 1.5 s
      {2.0f, {2, 0, 0}, 2, 0, false, 0.0f},                // 360 reads back as 0
  };
  float now = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    // Adding 0.5 rounds to the nearest whole frame instead of cutting off. From 0.5 s to 1.0 s
    // this gives 2.5, so 2 frames.
    Frames(static_cast<int>((c.t - now) / 0.25f + 0.5f), 0.25);  // frames stay under the longest frame
    now = c.t;
    Vec3 p = arm->transform.localPosition;
    EXPECT_NEAR(p.x, c.pos.x, 1e-4f);
    EXPECT_NEAR(p.y, c.pos.y, 1e-4f);
    EXPECT_NEAR(arm->transform.localScale.y, c.scale, 1e-4f);
    // A full turn may read back as 0 or as a hair under 360. Adding 0.01 before fmod folds 359.999
    // to about 0.009, next to the expected 0.01, instead of leaving it a whole turn away.
    EXPECT_NEAR(std::fmod(body->transform.localEulerAngles().y + 0.01f, 360.0f), c.yaw + 0.01f, 0.05f);
    EXPECT_EQ(arm->activeSelf(), c.active);
    EXPECT_NEAR(tint->color.r, c.red, 1e-4f);
    EXPECT_NEAR(tint->color.b, 1 - c.red, 1e-4f);
  }
}

TEST_F(AnimTest, WrapModesEndAsExpected) {
  struct Case {
    WrapMode wrap;
    bool playingAfter;
    float xAfter;  // at 2.5 s into a 2 s clip from x = 0 to x = 4
  };
  // A finished Once clip leaves the object at its last key rather than putting it back. Loop is at
  // 2.5 - 2 = 0.5 s, a quarter of the way to 4, so 1. ClampForever holds the same pose as Once but
  // still counts as playing.
  const Case cases[] = {
      {WrapMode::Once, false, 4.0f},
      {WrapMode::Loop, true, 1.0f},
      {WrapMode::ClampForever, true, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.wrap));
    Engine::ResetForTests();
    GameObject* g = Create("g");
    auto* anim = g->AddComponent<Animation>();
    anim->AddClip(Clip("move", {Track("", AnimProperty::Position, Interpolation::Linear, {Key(0, 0), Key(2, 4)})}, c.wrap));
    anim->Play("move");
    Frames(10, 0.25);
    EXPECT_EQ(anim->IsPlaying("move"), c.playingAfter);
    EXPECT_NEAR(g->transform.localPosition.x, c.xAfter, 1e-4f);
  }
}

TEST_F(AnimTest, PlayStopsTheOtherClipsOfItsLayerAndStateSettingsApply) {
  auto* anim = root->AddComponent<Animation>();
  anim->AddClip(Clip("run", {Track("", AnimProperty::Position, Interpolation::Linear, {Key(0, 0), Key(1, 1)})}));
  anim->AddClip(Clip("jump", {Track("", AnimProperty::Position, Interpolation::Linear, {Key(0, 0, 0), Key(1, 0, 2)})}));
  anim->AddClip(Clip("blink", {Track("Body", AnimProperty::Scale, Interpolation::Linear, {Key(0, 1, 1, 1), Key(1, 3, 3, 3)})}));
  // Set before Play, as Play stops the other clips of the same layer; on the default layer "blink"
  // would stop "run".
  anim->GetState("blink")->layer = 1;
  anim->Play("run");
  anim->Play("blink");
  Frames(1, 0.25);
  // The way the runner restarts a clip: speed, time back to 0, wrap mode, then play.
  AnimationState* jump = anim->GetState("jump");
  jump->speed = 2;
  jump->time = 0;
  jump->wrapMode = WrapMode::Loop;
  anim->Play("jump");
  EXPECT_FALSE(anim->IsPlaying("run"));
  EXPECT_TRUE(anim->IsPlaying("blink"));  // another layer
  Frames(1, 0.25);
  EXPECT_NEAR(root->transform.localPosition.y, 1.0f, 1e-4f);  // half a second of clip at double speed
  // "blink" has run through both frames, 0.5 s in all, so its scale is halfway from 1 to 3.
  EXPECT_NEAR(body->transform.localScale.x, 2.0f, 1e-4f);
  // The length is that of the clip itself, not divided by the speed of 2.
  EXPECT_FLOAT_EQ(jump->length(), 1.0f);
  Frames(1, 0.25);
  EXPECT_TRUE(anim->IsPlaying("jump"));  // looping: one full second of clip wraps to its start
  EXPECT_NEAR(root->transform.localPosition.y, 0.0f, 1e-4f);
  // An unknown name is reported by the return value.
  EXPECT_FALSE(anim->Play("missing"));
}

TEST_F(AnimTest, EventsFireOncePerPass) {
  struct Case {
    const char* what;
    WrapMode wrap;
    float speed;
    int starts, middles, ends;  // after 3.5 s of a 1 s clip
  };
  // Looping for 3.5 s passes Start at 0, 1, 2 and 3, Middle at 0.5, 1.5, 2.5 and 3.5, and End at
  // 1, 2 and 3. At double speed 7 s of clip go by, ending exactly on a boundary, where both the
  // End of the seventh pass and the Start of the eighth count. ClampForever stays on its last key
  // without repeating End.
  const Case cases[] = {
      {"loop", WrapMode::Loop, 1, 4, 4, 3},
      {"loop at double speed", WrapMode::Loop, 2, 8, 7, 7},
      {"once", WrapMode::Once, 1, 1, 1, 1},
      {"clamp forever", WrapMode::ClampForever, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::ResetForTests();
    GameObject* g = Create("g");
    auto* listener = g->AddComponent<Listener>();
    auto* anim = g->AddComponent<Animation>();
    anim->AddClip(Clip("beat", {Track("", AnimProperty::Position, Interpolation::Linear, {Key(0, 0), Key(1, 1)})}, c.wrap,
                       {{0, "Start", 7}, {0.5f, "Middle", 0}, {1.0f, "End", 0}}));
    // The state keeps this speed through the Play that follows.
    anim->GetState("beat")->speed = c.speed;
    anim->Play("beat");
    Frames(14, 0.25);
    EXPECT_EQ(listener->starts, c.starts);
    EXPECT_EQ(listener->middles, c.middles);
    EXPECT_EQ(listener->ends, c.ends);
    EXPECT_EQ(listener->args.front(), 7);
  }
}

TEST_F(AnimTest, AnEventMayDestroyOrSwitchOffItsObject) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy);
    Engine::ResetForTests();
    GameObject* g = Create("g");
    g->AddComponent<DeactiveMessageBox>();
    auto* anim = g->AddComponent<Animation>();
    // Both events sit at the same moment. The first switches the object off, so the second must
    // not arrive, which is why one call is expected and not two. With the clip removed there are
    // no calls and the object stays active.
    anim->AddClip(Clip("end", {Track("", AnimProperty::Position, Interpolation::Linear, {Key(0, 0), Key(0.5f, 1)})},
                       WrapMode::Loop, {{0.5f, "DeactiveBox", 0}, {0.5f, "DeactiveBox", 0}}));
    anim->Play("end");
    if (destroy) anim->GetState("end")->clip = nullptr;  // a state with no clip is skipped
    Frames(60);
    EXPECT_EQ(g->GetComponent<DeactiveMessageBox>()->calls, destroy ? 0 : 1);
    EXPECT_EQ(g->activeSelf(), destroy);
  }
}

TEST_F(AnimTest, DialogControllerOpensClosesAndRunsWhilePaused) {
  GameObject* dialog = Create("dialog");
  GameObject* panel = Create("Panel", &dialog->transform);
  auto* box = dialog->AddComponent<DeactiveMessageBox>();
  auto* animator = dialog->AddComponent<Animator>();
  std::shared_ptr<const AnimatorController> controller;
  ASSERT_EQ(LoadControllerFile(AnimContentDir() + "dialog.controller.json", controller), "");
  animator->controller = controller;
  // Needed because the time scale is zero from here to the end of the test; without it the clips
  // would not advance.
  animator->unscaledTime = true;
  Time::timeScale = 0;  // the game is paused behind the dialog
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Idle"));

  animator->SetTrigger("TriOpen");
  // This one frame both takes the transition and moves the new clip on by 0.05 s. That is a third
  // of the way to the 0.15 s key, and smooth easing from 0.8 to 1.05 gives about 0.865.
  Frames(1, 0.05);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
  EXPECT_NEAR(panel->transform.localScale.x, 0.8f + 0.25f * (0.05f / 0.15f) * (0.05f / 0.15f) * (3 - 2 * 0.05f / 0.15f),
              1e-4f);
  Frames(2, 0.05);
  EXPECT_NEAR(panel->transform.localScale.x, 1.05f, 1e-4f);  // the overshoot at 0.15 s
  Frames(10, 0.05);
  EXPECT_NEAR(panel->transform.localScale.x, 1.0f, 1e-4f);
  // Open stays the current state after its clip has settled; only a trigger moves it on.
  EXPECT_TRUE(animator->IsInState("Open"));

  animator->SetTrigger("TriClose");
  Frames(1, 0.05);
  EXPECT_TRUE(animator->IsInState("Close"));
  Frames(5, 0.05);
  // The close clip's event reaches the box on the dialog itself, the object that holds the
  // animator.
  EXPECT_EQ(box->calls, 1);
  EXPECT_FALSE(dialog->activeSelf());

  // Opened again later: it starts over from Idle.
  dialog->SetActive(true);
  animator->SetTrigger("TriOpen");
  Frames(1, 0.05);
  EXPECT_TRUE(animator->IsInState("Open"));
  EXPECT_EQ(box->calls, 1);

  // On scaled time a paused game holds the dialog still.
  animator->unscaledTime = false;
  animator->SetTrigger("TriClose");
  Frames(20, 0.05);
  // The trigger is still taken in a frame of zero length, so the state changes. The clip then
  // stands still for all 20 frames, its event never comes, and the dialog stays on.
  EXPECT_TRUE(animator->IsInState("Close"));
  EXPECT_TRUE(dialog->activeSelf());
}

TEST_F(AnimTest, ControllerTransitionsOnEndTriggersAndBools) {
  auto ctl = std::make_shared<AnimatorController>();
  auto spin = Clip("spin", {Track("", AnimProperty::Rotation, Interpolation::Linear, {Key(0, 0), Key(0.5f, 0, 90)})});
  // A plays its clip once, B loops the same clip, and C has none. Each transition below has a
  // different kind of condition: clip end, trigger, bool.
  ctl->states = {{"A", spin, 1, false}, {"B", spin, 1, true}, {"C", nullptr, 1, false}};
  AnimatorTransition ab, bc, ca;
  ab.from = "A", ab.to = "B", ab.onEnd = true;
  bc.from = "B", bc.to = "C", bc.trigger = "Go";
  ca.from = "C", ca.to = "A", ca.boolName = "back";
  ctl->transitions = {ab, bc, ca};
  GameObject* g = Create("g");
  auto* animator = g->AddComponent<Animator>();
  animator->controller = ctl;
  Frames(1, 0.25);
  EXPECT_EQ(animator->currentStateName(), "A");
  // With the frame before, this makes 0.75 s, past the 0.5 s clip.
  Frames(2, 0.25);
  EXPECT_EQ(animator->currentStateName(), "B");  // A's clip ended
  Frames(8, 0.25);
  EXPECT_EQ(animator->currentStateName(), "B");  // B loops and waits for its trigger
  animator->SetTrigger("Go");
  // Withdraws the trigger before a frame could use it, so B has to stay.
  animator->ResetTrigger("Go");
  Frames(1, 0.25);
  EXPECT_EQ(animator->currentStateName(), "B");
  animator->SetTrigger("Go");
  Frames(1, 0.25);
  EXPECT_EQ(animator->currentStateName(), "C");
  // Unlike a trigger, a bool is not used up by the transition it allows. It stays true to the end
  // of the test and sends C back to A a second time.
  animator->SetBool("back", true);
  Frames(1, 0.25);
  EXPECT_EQ(animator->currentStateName(), "A");
  // Disabled, it holds; enabled again, it starts over.
  Frames(1, 0.25);
  animator->SetEnabled(false);
  // 2 s would be ample for A's clip to end and lead to B, so staying in A shows that the clip is
  // not advancing.
  Frames(8, 0.25);
  EXPECT_EQ(animator->currentStateName(), "A");
  animator->SetEnabled(true);
  animator->Play("C");
  Frames(1, 0.25);
  EXPECT_EQ(animator->currentStateName(), "A");  // "back" still holds
}

}  // namespace
