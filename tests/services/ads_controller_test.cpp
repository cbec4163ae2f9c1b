// The advertising controller against a network the test answers by hand: when a
// rewarded video shows, how many loads start, which listener hears what, and
// that the consent answer travels with every load.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/game_fixture.h"
#include "platform/store/kv_store.h"
#include "services/ads_controller.h"

namespace {

// A network whose loads wait until the test answers them.
struct HandNetwork : AdNetwork {
  // Indexed by the AdFormat value cast to int, so a format used here has to lie between 0 and 2.
  int loads[3] = {0, 0, 0};
  int shows[3] = {0, 0, 0};
  bool loaded[3] = {false, false, false};
  std::vector<int> npa;
  void Load(AdFormat f, const AdRequest& r) override {
    ++loads[static_cast<int>(f)];
    // A new load drops the ad held before it, so IsLoaded stays false until Answer fills the slot.
    loaded[static_cast<int>(f)] = false;
    npa.push_back(r.npa);
  }
  bool IsLoaded(AdFormat f) const override { return loaded[static_cast<int>(f)]; }
  void Show(AdFormat f) override {
    ++shows[static_cast<int>(f)];
    // Showing uses the ad up; another one needs a new load and a new answer.
    loaded[static_cast<int>(f)] = false;
  }
  void Hide(AdFormat) override {}
  // Sets the flag before reporting, so code that reacts to the event already finds the matching
  // IsLoaded.
  void Answer(AdFormat f, bool filled) {
    loaded[static_cast<int>(f)] = filled;
    report(f, filled ? AdEvent::Loaded : AdEvent::FailedToLoad);
  }
};

constexpr int kVideo = static_cast<int>(AdFormat::RewardedVideo);

class AdsControllerTest : public zvtest::GameTest {
 protected:
  // The controller is handed this member's address, so a new case replaces its contents and the
  // pointer stays good.
  HandNetwork net;
  ADSController* ads = nullptr;
  // What each screen's listener heard, in order.
  std::vector<std::string> heard;

  void SetUp() override {
    GameTest::SetUp();
    zv::KeyValueStore::Main().Close();
    // A consent answer left by an earlier test would change the npa value in the loads.
    zv::KeyValueStore::Main().DeleteAll();
  }
  void TearDown() override {
    // The link is global and outlives the test, so it is emptied before the base fixture goes
    // down.
    AdsLink::Install(nullptr);
    GameTest::TearDown();
  }
  void Start() {
    ads = Create("ADSController")->AddComponent<ADSController>();
    // Has to be set before the first frame, because the component starts in that frame and already
    // sends its loads to the network.
    ads->network = &net;
    Frames(1);  // starts: banner, interstitial and a first video load
  }
  std::function<void(bool)> Listener(const std::string& screen) {
    // Holds its own copy of the screen name, as the controller may call it long after the request
    // returned. The suffix records the argument, so "revive:false" is a call without a reward.
    return [this, screen](bool rewarded) { heard.push_back(screen + (rewarded ? ":true" : ":false")); };
  }
};

TEST_F(AdsControllerTest, RewardedVideoRequestsBehaveAsTheGameExpects) {
  using Step = std::function<void()>;
  struct Case {
    const char* name;
    Step script;
    int videoLoads, videoShows;
    std::vector<std::string> heard;
    AdsState state;
  };
  // Builds a step and runs nothing yet. It captures this and not the ads pointer, because the case
  // table is built before Start has created a controller.
  auto request = [this](const char* screen) {
    return [this, screen]() { ads->RequestRewardBasedVideo(true, Listener(screen)); };
  };
  auto answer = [this](bool filled) {
    return [this, filled]() {
      net.Answer(AdFormat::RewardedVideo, filled);
      // Events reach the listeners and the state on a frame, not inside the report, so each answer
      // needs one before the next step.
      Frames(1);
    };
  };
  auto reward = [this]() {
    net.report(AdFormat::RewardedVideo, AdEvent::Rewarded);
    Frames(1);
  };
  auto seq = [](std::vector<Step> steps) {
    // Copies the steps into the closure, since the vector passed in is gone by the time the script
    // runs.
    return [steps]() {
      for (const Step& s : steps) s();
    };
  };
  // The load counts include the one Start makes. In the failed load case that first load plus the
  // one from the request gives 2. A listener that has to wait hears false when the load ends,
  // filled or not, and true only after Rewarded; a video already loaded skips that first false.
  const Case cases[] = {
      {"a loaded video shows at once", seq({answer(true), request("revive"), reward}), 1, 1, {"revive:true"},
       AdsState::None},
      {"a request while loading starts no second load and shows on arrival", seq({request("revive"), answer(true), reward}),
       1, 1, {"revive:false", "revive:true"}, AdsState::None},
      {"a second screen's request replaces the first's listener",
       seq({request("revive"), request("doubleCoins"), answer(true), reward}), 1, 1,
       {"doubleCoins:false", "doubleCoins:true"}, AdsState::None},
      {"a failed load sets Error and the next request loads again", seq({answer(false), request("revive")}), 2, 0, {},
       AdsState::Loading},
      {"a failure while asked tells the listener false", seq({request("revive"), answer(false)}), 1, 0,
       {"revive:false"}, AdsState::Error},
      {"a later loaded event calls the last listener with false",
       seq({answer(true), request("revive"), reward, [this]() {
              ads->RequestRewardBasedVideo(false, Listener("freeKey"));  // loads, not shown
            },
            answer(true)}),
       2, 1, {"revive:true", "freeKey:false"}, AdsState::Loaded},
      {"closing early never rewards", seq({answer(true), request("revive"), [this]() {
                                             net.report(AdFormat::RewardedVideo, AdEvent::Closed);
                                             Frames(1);
                                           }}),
       1, 1, {}, AdsState::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zv::Engine::ResetForTests();
    // Clears the counters and flags of the last case, so the expected totals cover one Start and
    // one script. It comes after the engine reset and before Start, which connects a new
    // controller.
    net = HandNetwork{};
    heard.clear();
    Start();
    c.script();
    EXPECT_EQ(net.loads[kVideo], c.videoLoads);
    EXPECT_EQ(net.shows[kVideo], c.videoShows);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(ads->rewardState, c.state);
  }
}

TEST_F(AdsControllerTest, ListenersHearNothingInsideTheRequest) {
  Start();
  // The first video load from Start is still open, so this request waits on it and the failure
  // below is its answer.
  ads->RequestRewardBasedVideo(true, Listener("revive"));
  net.Answer(AdFormat::RewardedVideo, false);  // a network that answers at once
  // The failure has been reported but not passed on: a listener is called from a later frame, so a
  // screen is not called back while still making its request.
  EXPECT_TRUE(heard.empty());
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"revive:false"});
}

TEST_F(AdsControllerTest, InterstitialLoadsOnceAndShowsOnlyWhenLoaded) {
  Start();
  const int i = static_cast<int>(AdFormat::Interstitial);
  EXPECT_EQ(net.loads[i], 1);
  ads->RequestInterstitial(false);  // still loading: no second load
  EXPECT_EQ(net.loads[i], 1);
  // Marks the load already under way to be shown on arrival. It starts none of its own, as the
  // count is still 1 further down.
  ads->RequestInterstitial(true);
  net.Answer(AdFormat::Interstitial, true);
  Frames(1);
  EXPECT_EQ(net.shows[i], 1);  // auto-shown on arrival
  EXPECT_EQ(ads->interstitialState, AdsState::None);
  // No load is open at this point, yet the reported failure still moves the state from None to
  // Error, which the last request needs in order to load again.
  net.Answer(AdFormat::Interstitial, false);
  Frames(1);
  EXPECT_EQ(ads->interstitialState, AdsState::Error);
  ads->ShowInterstitial();  // nothing loaded: nothing shown, no load
  EXPECT_EQ(net.shows[i], 1);
  EXPECT_EQ(net.loads[i], 1);
  ads->RequestInterstitial(false);  // after a failure the next request loads again
  EXPECT_EQ(net.loads[i], 2);
}

TEST_F(AdsControllerTest, TheStoredAnswerTravelsWithEveryLoad) {
  struct Case {
    int stored;  // -1: never answered
    int npa;
  };
  for (Case c : {Case{-1, 0}, Case{1, 0}, Case{0, 1}}) {
    SCOPED_TRACE(c.stored);
    zv::Engine::ResetForTests();
    zv::KeyValueStore::Main().DeleteAll();
    // For -1 the key stays absent, which gives npa 0 just like a stored 1; only a stored 0 gives
    // npa 1. The value is written before Start because the first loads already carry it.
    if (c.stored >= 0) zv::KeyValueStore::Main().SetInt("consent", c.stored);
    net = HandNetwork{};
    Start();
    // Failing the first video makes the next request send a fresh load, so the answer is also
    // checked on a load made after the start.
    net.Answer(AdFormat::RewardedVideo, false);
    Frames(1);
    ads->RequestRewardBasedVideo(true, nullptr);
    ads->RequestInterstitial(false);
    // Without this, the loop below would pass on an empty list.
    ASSERT_GE(net.npa.size(), 3u);
    for (int npa : net.npa) EXPECT_EQ(npa, c.npa);
  }
}

}  // namespace
