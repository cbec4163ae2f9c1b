/*
 * Checks that animation clip and controller JSON is either refused with a usable message or loaded
 * into a playable object. The refusal tests run tables of faulty documents through the parsers,
 * which return an error string and fill an output argument. The loading tests go through files on
 * disk, where an empty string means success and the result arrives as a shared pointer to const.
 * The last test carries one loaded clip on into an Animation component and steps frames to see it
 * move an object.
 */
#include <filesystem>
#include <string>

#include "common/fixture.h"
#include "platform/anim/anim_content.h"
#include "platform/anim/animation.h"

using namespace zv;

namespace {

class AnimContentTest : public zvtest::EngineTest {};

TEST_F(AnimContentTest, BrokenClipsAreRefusedNamingFileAndField) {
  struct Case {
    const char* json;
    const char* expected;  // part of the message after "bad.clip.json: "
  };
  // Some rows hold two faults and so fix the order of checks: "rot" and "cubic" both come with an
  // empty key list, yet the property or interpolation has to be the one reported. In the row with
  // key times 1 and 0.5 neither time is negative; the order is the fault, and the index names the
  // later key, keys[1].
  const Case cases[] = {
      {"{\"name\": \"a\", \"tracks\": [", "not valid JSON"},
      {"[1, 2]", "expected an object"},
      {"{\"tracks\": []}", "name: missing"},
      {"{\"name\": \"a\"}", "tracks: missing"},
      {"{\"name\": \"a\", \"wrap\": \"bounce\", \"tracks\": []}", "wrap: expected once, loop or clampForever"},
      {"{\"name\": \"a\", \"tracks\": [{\"property\": \"rot\", \"keys\": []}]}", "tracks[0].property: expected position"},
      {"{\"name\": \"a\", \"tracks\": [{\"property\": \"scale\", \"keys\": []}]}", "tracks[0].keys: needs at least one key"},
      {"{\"name\": \"a\", \"tracks\": [{\"property\": \"scale\", \"keys\": [{\"time\": 0, \"value\": [1, 1]}]}]}",
       "tracks[0].keys[0].value: expected 3 numbers"},
      {"{\"name\": \"a\", \"tracks\": [{\"property\": \"scale\", \"keys\": [{\"time\": 1, \"value\": [1, 1, 1]}, "
       "{\"time\": 0.5, \"value\": [1, 1, 1]}]}]}",
       "tracks[0].keys[1].time: must be >= 0"},
      {"{\"name\": \"a\", \"tracks\": [{\"property\": \"color\", \"keys\": [{\"time\": 0, \"value\": \"#12\"}]}]}",
       "tracks[0].keys[0].value: expected \"#RRGGBB\""},
      {"{\"name\": \"a\", \"tracks\": [{\"property\": \"active\", \"keys\": [{\"time\": 0, \"value\": \"yes\"}]}]}",
       "tracks[0].keys[0].value: expected true or false"},
      {"{\"name\": \"a\", \"tracks\": [], \"events\": [{\"time\": 0.5}]}", "events[0].function: missing"},
      {"{\"name\": \"a\", \"tracks\": [], \"events\": [{\"time\": 2, \"function\": \"F\"}], \"length\": 1}",
       "length: shorter than its last key or event"},
      {"{\"name\": \"a\", \"tracks\": [{\"property\": \"position\", \"interpolation\": \"cubic\", \"keys\": []}]}",
       "tracks[0].interpolation: expected linear"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    AnimationClip clip;
    // A marker set beforehand. Several rows have a valid name "a" before the faulty field, so a
    // parser writing straight into its output would replace "kept" before it failed.
    clip.name = "kept";
    std::string error = ParseClip(c.json, "bad.clip.json", clip);
    // With a start position of 0, rfind can match only at the very beginning, so this is a
    // starts-with test.
    EXPECT_EQ(error.rfind("bad.clip.json: ", 0), 0u) << error;
    // Matches a fragment anywhere in the message, so text may follow it without breaking the row.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(clip.name, "kept");  // untouched
  }
}

TEST_F(AnimContentTest, BrokenControllersAreRefusedNamingFileAndField) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // A state without a clip is legal here, which keeps the later rows down to the one fault they
  // name. The "*" row is refused for its lack of a condition, not for its source, and a fault
  // inside an embedded clip is reported with the clip's own index in front. A number such as 1
  // does not pass for a bool.
  const Case cases[] = {
      {"{\"name\": \"c\", \"states\": []}", "states: needs at least one state"},
      {"{\"name\": \"c\", \"states\": [{\"name\": \"A\", \"clip\": \"nope\"}]}", "states[0].clip: no clip named 'nope'"},
      {"{\"name\": \"c\", \"states\": [{\"name\": \"A\"}, {\"name\": \"A\"}]}", "states[1].name: a second state"},
      {"{\"name\": \"c\", \"states\": [{\"name\": \"A\"}], \"defaultState\": \"B\"}", "defaultState: no state named 'B'"},
      {"{\"name\": \"c\", \"states\": [{\"name\": \"A\"}], \"transitions\": [{\"from\": \"A\", \"to\": \"Z\", \"onEnd\": true}]}",
       "transitions[0].to: no state named 'Z'"},
      {"{\"name\": \"c\", \"states\": [{\"name\": \"A\"}], \"transitions\": [{\"from\": \"*\", \"to\": \"A\"}]}",
       "transitions[0]: needs a trigger, onEnd or a bool"},
      {"{\"name\": \"c\", \"clips\": [{\"name\": \"x\", \"tracks\": 3}], \"states\": [{\"name\": \"A\"}]}",
       "clips[0].tracks: expected a list"},
      {"{\"name\": \"c\", \"states\": [{\"name\": \"A\", \"loop\": 1}]}", "states[0].loop: expected true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    AnimatorController ctl;
    std::string error = ParseController(c.json, "bad.controller.json", ctl);
    EXPECT_EQ(error.rfind("bad.controller.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // State "A" is well formed in several rows, so this also shows that states read before the
    // fault do not leak out.
    EXPECT_TRUE(ctl.states.empty());
  }
  std::shared_ptr<const AnimatorController> none;
  // Compared whole, unlike the parse errors: the path, then the reason. The output pointer has to
  // stay null.
  EXPECT_EQ(LoadControllerFile("/no/such/file.json", none), "/no/such/file.json: cannot be read");
  EXPECT_FALSE(none);
}

TEST_F(AnimContentTest, ShippedFilesLoad) {
  int files = 0;
  // Not recursive, so files in subfolders are not covered, and files with other endings are
  // skipped.
  for (auto& entry : std::filesystem::directory_iterator(AnimContentDir())) {
    std::string path = entry.path().string();
    SCOPED_TRACE(path);
    // The literal 10 is the length of ".clip.json", as 16 is that of ".controller.json" below;
    // change suffix and number together. The size test comes first because compare throws when its
    // start lies past the end.
    if (path.size() > 10 && path.compare(path.size() - 10, 10, ".clip.json") == 0) {
      std::shared_ptr<const AnimationClip> clip;
      EXPECT_EQ(LoadClipFile(path, clip), "");
      ++files;
    } else if (path.size() > 16 && path.compare(path.size() - 16, 16, ".controller.json") == 0) {
      std::shared_ptr<const AnimatorController> ctl;
      EXPECT_EQ(LoadControllerFile(path, ctl), "");
      ++files;
    }
  }
  // Without a minimum, an empty folder would pass with nothing checked.
  EXPECT_GE(files, 3);
}

TEST_F(AnimContentTest, LoadedClipPlays) {
  std::shared_ptr<const AnimationClip> spin;
  // The file name is appended directly, so the folder string has to end in a separator. It is an
  // ASSERT because the pointer is dereferenced next.
  ASSERT_EQ(LoadClipFile(AnimContentDir() + "pickup_spin.clip.json", spin), "");
  EXPECT_EQ(spin->wrapMode, WrapMode::Loop);
  EXPECT_FLOAT_EQ(spin->length, 1.5f);
  GameObject* coin = Create("coin");
  auto* anim = coin->AddComponent<Animation>();
  anim->clip = spin;  // played automatically from the first frame
  // 3 frames of 0.25 s make 0.75 s, half of the 1.5 s clip, hence half a turn in the check below.
  Frames(3, 0.25);
  EXPECT_NEAR(coin->transform.localEulerAngles().y, 180.0f, 0.05f);
  EXPECT_NEAR(coin->transform.localPosition.y, 1.15f, 1e-4f);
  EXPECT_TRUE(anim->isPlaying());
}

}  // namespace
