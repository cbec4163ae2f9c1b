// The attribution key and the social sign-in's start. The key is taken from the
// environment, checked, and never written to the log, not even when it is
// refused; the sign-in provider, when one is given, is initialised once and its
// covering screens stop the game clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "common/game_fixture.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "services/analytics_manager.h"
#include "services/fb_controller.h"

namespace {

class AnalyticsTest : public zvtest::GameTest {
 protected:
  void TearDown() override {
    unsetenv("ZORVANE_ATTRIBUTION_KEY");
    // The pointer is static and a test may have aimed it at a local provider that no longer
    // exists.
    FbController::provider = nullptr;
    // The clock scale is global; a test that stopped between the two onHide calls would leave it
    // at 0.
    zv::Time::timeScale = 1;
    GameTest::TearDown();
  }
};

TEST_F(AnalyticsTest, TheKeyIsCheckedAndNeverLogged) {
  struct Case {
    const char* key;
    bool kept;
    bool warned;
  };
  // The first two keys have the same 32 characters apart from letter case, so length alone does
  // not get a key accepted.
  const Case cases[] = {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", true, false},
                        {"abcdefghijklmnopqrstuvwxyz012345", false, true},
                        {"SECRETKEY-TOO-SHORT", false, true},
                        {"", false, false}};
  // With the log quiet, the search for a leaked key could pass simply because nothing was written.
  zv::SetLogQuiet(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Set before the frame below, in which Init reads it; the final 1 overwrites the previous
    // case's value.
    setenv("ZORVANE_ATTRIBUTION_KEY", c.key, 1);
    AnalyticsManager* analytics = Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    testing::internal::CaptureStderr();
    Frames(1);  // starts: Init
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(AnalyticsManager::Instance, analytics);
    EXPECT_EQ(analytics->API_KEY, c.kept ? std::string(c.key) : std::string());
    EXPECT_FALSE(analytics->connected) << "the desktop has no attribution service";
    // A refusal names the variable, never its value, so the name in the log is the sign of a
    // warning.
    EXPECT_EQ(log.find("ZORVANE_ATTRIBUTION_KEY") != std::string::npos, c.warned) << log;
    // Searching for an empty string matches at position 0, so an empty key would fail this check.
    if (c.key[0]) {
      EXPECT_EQ(log.find(c.key), std::string::npos) << "the key must not reach the log: " << log;
    }
    // Removes this manager, so that Instance can point to the one the next case creates.
    zv::Engine::ResetForTests();
  }
  zv::SetLogQuiet(true);
}

// Keeps the callbacks instead of calling them, so the test decides when the provider is ready and
// when its screens cover the game.
struct HandProvider : SocialSignIn {
  bool initialized = false;
  int inits = 0, activations = 0;
  std::function<void()> onInit;
  std::function<void(bool)> onHide;
  bool IsInitialized() const override { return initialized; }
  void Init(const std::string& locale, std::function<void()> ready, std::function<void(bool)> hide) override {
    EXPECT_EQ(locale, "en_US");
    ++inits;
    onInit = std::move(ready);
    onHide = std::move(hide);
  }
  void ActivateApp() override { ++activations; }
};

TEST_F(AnalyticsTest, TheSignInStartsOnceAndItsScreensStopTheClock) {
  EXPECT_FALSE(FbController::SignInAvailable()) << "none on the desktop";
  Create("FbController")->AddComponent<FbController>();  // no provider: nothing happens
  HandProvider provider;
  FbController::provider = &provider;
  EXPECT_TRUE(FbController::SignInAvailable());
  Create("FbController")->AddComponent<FbController>();
  // Stops the test here if Init was not called, because onInit would be empty and calling it would
  // throw. No frame has run: adding the component is enough to start the sign-in.
  ASSERT_EQ(provider.inits, 1);
  EXPECT_EQ(provider.activations, 0);
  // Raised before the callback, so that IsInitialized already answers true while the callback
  // runs.
  provider.initialized = true;
  provider.onInit();
  EXPECT_EQ(provider.activations, 1) << "active once the provider reports it is ready";
  // The argument tells whether the game is visible: false stops the clock, true sets it running
  // again.
  provider.onHide(false);
  EXPECT_EQ(zv::Time::timeScale, 0.0f);
  provider.onHide(true);
  EXPECT_EQ(zv::Time::timeScale, 1.0f);
  Create("FbController")->AddComponent<FbController>();  // a later wake: already initialised
  EXPECT_EQ(provider.inits, 1);
  // One activation came from onInit and one from this component, which finds the provider
  // initialised and skips Init.
  EXPECT_EQ(provider.activations, 2);
}

}  // namespace
