// The run's answers to the player's actions, booted as the program boots and
// drawn in an offscreen window: a taken coin flies to the counter and is counted
// there once; the level of effects sets how many particles the bursts throw;
// the runner's jump, landing, lane change, roll and crash show on its body, in
// trails, dust and debris and in the drawn view only; the screen flashes once at
// a crash; "NEW BEST" shows once a run when the best score is passed; and the
// same seed gives the same run at every level of effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/autopilot.h"
#include "common/ui_probe.h"
#include "common/view_box.h"
#include "platform/anim/particles.h"
#include "platform/render/camera.h"
#include "platform/store/kv_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "runner/hero_controller.h"
#include "runner/runner_look.h"
#include "state/modules.h"
#include "track/high_items_controller.h"
#include "widgets/coin_flights.h"
#include "widgets/run_moments.h"

namespace {

enum Level { kHigh = 0, kMedium = 1, kLow = 2 };

class RunEffectsTest : public zvtest::WindowedBootTest {
 protected:
  RunnerLook* Look() {
    zv::GameObject* hero = Modules::mainCharacter.get();
    return hero ? hero->GetComponent<RunnerLook>() : nullptr;
  }
  RunMoments* Moments() {
    zv::GameObject* hud = zvtest::FindShown("ContainUIPlay");
    return hud ? hud->GetComponent<RunMoments>() : nullptr;
  }
  static int ShownCoins() {
    zv::Label* label = Modules::textCoinPlay.get();
    return label ? std::stoi(label->text) : -1;
  }
  static int Particles(zv::GameObject* effect) {
    int n = 0;
    if (!effect) return 0;
    if (auto* p = effect->GetComponent<zv::ParticleSystem>()) n += p->particleCount();
    for (zv::Transform* child : effect->transform.children())
      if (auto* p = child->gameObject()->GetComponent<zv::ParticleSystem>()) n += p->particleCount();
    return n;
  }
  // The most particles the power-up-taken bursts hold at once over the next frames.
  int PowerUpBurst() {
    zv::GameObject* pool = Modules::poolOthers.get();
    HighItemsController* air = pool ? pool->GetComponent<HighItemsController>() : nullptr;
    int most = 0;
    for (int f = 0; f < 20 && air; ++f) {
      host.Frames(1);
      int now = 0;
      for (auto& entry : air->listParEatItems) now += Particles(entry.get());
      most = std::max(most, now);
    }
    return most;
  }
};

// Every coin taken (by touch or by the magnet's pull) is on the counter once it
// has flown there, and the counter never shows a coin still in the air.
TEST_F(RunEffectsTest, ACoinFliesToTheCounterAndCountsOnceOnArrival) {
  SkipGuide();
  Play();
  CoinFlights* flights = CoinFlights::Current();
  ASSERT_NE(flights, nullptr);
  const int coinsBefore = Modules::coinPlayer, landingsBefore = flights->landings();
  PlacePickupOnRunner("coin");
  int seenInAir = 0;
  for (int f = 0; f < 20 && seenInAir == 0; ++f) {
    host.Frames(1);
    seenInAir = flights->InFlight();
  }
  ASSERT_EQ(seenInAir, 1) << "the coin did not take off";
  EXPECT_EQ(Modules::coinPlayer, coinsBefore + 1) << "the run counts the coin when it is taken";
  EXPECT_EQ(ShownCoins(), coinsBefore) << "the counter waits for the coin";
  zvtest::SaveShot(host, "effects_coin_flight");
  // Every frame: the counter is the run's coins less those in the air.
  PlacePickupOnRunner("magnet");
  int sparks = 0;
  for (int f = 0; f < 150; ++f) {
    host.Frames(1);
    if (sparks == 0 && Particles(flights->sparkle.get()) > 0) zvtest::SaveShot(host, "effects_counter_sparkle");
    sparks = std::max(sparks, Particles(flights->sparkle.get()));
    ASSERT_EQ(ShownCoins(), Modules::coinPlayer - flights->InFlight()) << "frame " << f;
    ASSERT_LE(flights->InFlight(), static_cast<int>(flights->pictures.size()));
    if (Modules::statusGame != StatusGame::play) break;
  }
  for (int f = 0; f < 60 && flights->InFlight() > 0; ++f) host.Frames(1);
  EXPECT_EQ(flights->InFlight(), 0);
  EXPECT_GT(sparks, 0) << "no sparks where the coins landed";
  EXPECT_EQ(ShownCoins(), Modules::coinPlayer);
  EXPECT_EQ(flights->landings() - landingsBefore, Modules::coinPlayer - coinsBefore) << "one landing per coin";
  // The flight ends on the counter's coin icon, as the screen shows it.
  zv::Vec2 from, to;
  ASSERT_TRUE(flights->FlightEnds(Modules::mainCharacter->transform.position(), from, to));
  zv::UIFrame holder;
  ASSERT_TRUE(zv::ComputeUIFrame(flights->holder.get(), holder));
  const float pixels = holder.canvas->scaleFactor();
  const zv::Vec2 endOnScreen = (holder.rect.min + to) * pixels;
  const zv::Rect icon = zvtest::ScreenRect(flights->target.get());
  EXPECT_NEAR(endOnScreen.x, icon.center().x, 1.0f);
  EXPECT_NEAR(endOnScreen.y, icon.center().y, 1.0f);
}

// High in a jetpack flight the air line's coins count the same way: each once.
TEST_F(RunEffectsTest, CoinsTakenInAFlightCountOnceToo) {
  SkipGuide();
  Play();
  CoinFlights* flights = CoinFlights::Current();
  ASSERT_NE(flights, nullptr);
  const int coinsBefore = Modules::coinPlayer, landingsBefore = flights->landings();
  PlacePickupOnRunner("jetpack");
  for (int f = 0; f < 360 && Modules::statusGame != StatusGame::over; ++f) {
    host.Frames(1);
    ASSERT_EQ(ShownCoins(), Modules::coinPlayer - flights->InFlight()) << "frame " << f;
  }
  for (int f = 0; f < 60 && flights->InFlight() > 0; ++f) host.Frames(1);
  EXPECT_GT(Modules::coinPlayer - coinsBefore, 5) << "the flight took few coins";
  EXPECT_EQ(flights->landings() - landingsBefore, Modules::coinPlayer - coinsBefore);
  EXPECT_EQ(ShownCoins(), Modules::coinPlayer);
}

// At the lowest level no coin flies: it is on the counter at once, which still bumps.
TEST_F(RunEffectsTest, AtTheLowestLevelACoinCountsAtOnce) {
  SkipGuide();
  Modules::reducedEffect = kLow;
  Play();
  CoinFlights* flights = CoinFlights::Current();
  ASSERT_NE(flights, nullptr);
  const int before = flights->landings();
  PlacePickupOnRunner("coin");
  Wait(0.2);
  EXPECT_EQ(flights->InFlight(), 0);
  EXPECT_EQ(ShownCoins(), Modules::coinPlayer);
  EXPECT_GE(flights->landings(), before + 1);
}

// The level of effects sets the size of every burst: the power-up's and the crash's.
TEST_F(RunEffectsTest, TheLevelOfEffectsSetsHowManyParticlesABurstThrows) {
  SkipGuide();
  struct Case {
    Level level;
    int powerUp, debris;  // 24 and 28 particles in full
  };
  for (const Case c : {Case{kHigh, 24, 28}, Case{kMedium, 13, 15}, Case{kLow, 6, 7}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Modules::reducedEffect = c.level;
    Play();
    PlacePickupOnRunner("sneaker");
    EXPECT_EQ(PowerUpBurst(), c.powerUp);
    ASSERT_TRUE(WaitForCrash());
    RunnerLook* look = Look();
    ASSERT_NE(look, nullptr);
    int most = 0;
    for (int f = 0; f < 10; ++f) {
      most = std::max(most, Particles(look->debris.get()));
      host.Frames(1);
    }
    EXPECT_EQ(most, c.debris);
    ASSERT_TRUE(FinishRun());
  }
}

// A power-up bursts in its own colour, and its timer panel's look slides up into
// the panel's place while the panel keeps its slot.
TEST_F(RunEffectsTest, APowerUpBurstsInItsColourAndItsPanelSlidesIn) {
  SkipGuide();
  Play();
  PlacePickupOnRunner("magnet");
  zv::GameObject* pool = Modules::poolOthers.get();
  HighItemsController* air = pool ? pool->GetComponent<HighItemsController>() : nullptr;
  ASSERT_NE(air, nullptr);
  zv::GameObject* panel = nullptr;
  bool coloured = false;
  float lowest = 0;
  zv::Vec3 slot{};
  for (int f = 0; f < 40; ++f) {
    host.Frames(1);
    for (auto& entry : air->listParEatItems)
      for (zv::Transform* child : entry->transform.children())
        if (auto* p = child->gameObject()->GetComponent<zv::ParticleSystem>(); p && p->isPlaying())
          coloured = coloured || p->startColor == HighItemsController::BurstColour(TypeItems::magnet);
    if (!panel)
      for (zv::Transform* t : Modules::containMesItems->transform.children())
        if (t->gameObject()->activeInHierarchy()) {
          panel = t->gameObject();
          slot = t->localPosition;
        }
    if (!panel) continue;
    EXPECT_EQ(panel->transform.localPosition, slot) << "the panel left its slot";
    lowest = std::min(lowest, Modules::GetChildGameObject(panel, "Icon")->transform.localPosition.y);
  }
  EXPECT_TRUE(coloured) << "the burst is not the magnet's red";
  ASSERT_NE(panel, nullptr);
  EXPECT_LT(lowest, -10.0f) << "the look did not come from below";
  EXPECT_EQ(Modules::GetChildGameObject(panel, "Icon")->transform.localPosition, (zv::Vec3{0, 0, 0}));
}

// Take-off squashes, the climb stretches, the landing squashes once and raises
// dust; a lane change leans the body into the move and back; a roll trails.
TEST_F(RunEffectsTest, TheRunnersMovesShowOnItsBody) {
  SkipGuide();
  Play();
  RunnerLook* look = Look();
  ASSERT_NE(look, nullptr);
  HeroController* hero = Modules::mainCharacter->GetComponent<HeroController>();
  zv::GameObject* hips = look->body.get();
  ASSERT_NE(hips, nullptr);

  const int landings = look->landings();
  ASSERT_TRUE(host.Swipe("up").empty());
  float lowest = 1, highest = 1;
  int dust = 0;
  bool shot = false;
  for (int f = 0; f < 90; ++f) {
    host.Frames(1);
    lowest = std::min(lowest, look->squash());
    highest = std::max(highest, look->squash());
    if (look->squash() > 1.08f && !shot) shot = zvtest::SaveShot(host, "effects_jump_stretch");
    if (look->landings() > landings) dust = std::max(dust, Particles(look->dust.get()));
    // The drawn body carries the look; the runner itself is never scaled.
    ASSERT_EQ(Modules::mainCharacter->transform.localScale, (zv::Vec3{1, 1, 1}));
  }
  EXPECT_LT(lowest, 0.85f) << "no squash";
  EXPECT_GT(highest, 1.08f) << "no stretch";
  EXPECT_EQ(look->landings(), landings + 1) << "one landing per jump";
  EXPECT_GT(dust, 0) << "no dust on landing";
  EXPECT_FLOAT_EQ(look->squash(), 1.0f) << "back to rest";
  EXPECT_FLOAT_EQ(hips->transform.localScale.y, 1.0f);

  const int lane = hero->numberLaneNew;
  ASSERT_TRUE(host.Swipe("left").empty());
  float lean = 0;
  int trail = 0;
  for (int f = 0; f < 40; ++f) {
    host.Frames(1);
    lean = std::max(lean, look->lean());
    trail = std::max(trail, Particles(look->laneTrail.get()));
    if (f == 6) zvtest::SaveShot(host, "effects_lane_lean");
  }
  ASSERT_EQ(hero->numberLaneNew, lane - 1);
  EXPECT_GT(lean, 10.0f) << "no lean into a move to the left";
  EXPECT_GT(trail, 0) << "no trail at the feet";
  EXPECT_FLOAT_EQ(look->lean(), 0.0f) << "upright again";

  ASSERT_TRUE(host.Swipe("down").empty());
  int swoosh = 0;
  for (int f = 0; f < 30; ++f) {
    host.Frames(1);
    swoosh = std::max(swoosh, Particles(look->rollTrail.get()));
    if (f == 12) zvtest::SaveShot(host, "effects_roll_trail");
  }
  EXPECT_GT(swoosh, 0) << "no trail along a roll";
}

// A crash shakes the drawn view (the camera's transform stays with the follow),
// flashes the screen once and throws debris, before the revive prompt opens.
TEST_F(RunEffectsTest, ACrashShakesFlashesAndThrowsDebrisBeforeThePrompt) {
  SkipGuide();
  Play();
  RunnerLook* look = Look();
  RunMoments* moments = Moments();
  ASSERT_NE(look, nullptr);
  ASSERT_NE(moments, nullptr);
  const int flashes = moments->flashes();
  ASSERT_TRUE(WaitForCrash());
  zv::Camera* camera = zv::Camera::main();
  ASSERT_NE(camera, nullptr);
  float moved = 0;
  int debris = 0;
  bool flashShown = false;
  for (int f = 0; f < 12; ++f) {
    host.Frames(1);
    moved = std::max(moved, camera->drawOffset.Length());
    debris = std::max(debris, Particles(look->debris.get()));
    flashShown = flashShown || Modules::panelCrackGlass->activeSelf();
    if (f == 2) zvtest::SaveShot(host, "effects_crash");
  }
  EXPECT_EQ(look->crashes(), 1);
  EXPECT_GT(moved, 0.05f) << "no shake";
  EXPECT_GT(debris, 0) << "no debris";
  EXPECT_TRUE(flashShown) << "no flash";
  EXPECT_EQ(moments->flashes(), flashes + 1);
  Wait(1.0);
  EXPECT_EQ(camera->drawOffset, (zv::Vec3{0, 0, 0})) << "the view settles";
  EXPECT_FALSE(Modules::panelCrackGlass->activeSelf()) << "the flash is gone before the prompt";
}

// Passing the best of earlier runs shows "NEW BEST" once in that run; a first
// score (no best yet) shows nothing.
TEST_F(RunEffectsTest, NewBestShowsOnceARunWhenTheBestIsPassed) {
  SkipGuide();
  struct Case {
    float best;
    int shown;
  };
  for (const Case c : {Case{3, 1}, Case{0, 0}}) {
    SCOPED_TRACE("best " + std::to_string(c.best));
    Modules::totalScore = c.best;
    Play();
    RunMoments* moments = Moments();
    ASSERT_NE(moments, nullptr);
    const int before = moments->newBests();
    bool shot = false;
    // To the crash: the score goes on past the best, the moment stays one.
    for (int f = 0; f < 3600 && Modules::statusGame != StatusGame::over; ++f) {
      host.Frames(1);
      if (moments->newBestShowing() && !shot) {
        Wait(0.2);
        shot = zvtest::SaveShot(host, "effects_new_best");
      }
    }
    ASSERT_EQ(Modules::statusGame, StatusGame::over);
    if (c.shown) {
      EXPECT_GT(Modules::scorePlayer, c.best + 2);
    }
    EXPECT_EQ(moments->newBests() - before, c.shown);
    ASSERT_TRUE(FinishRun());
  }
}

// The multiplier badge pulses when the multiplier rises, once per rise, with a
// "+N" that floats up under it; the score digits pop at each hundred.
TEST_F(RunEffectsTest, TheMultiplierBadgePulsesWhenItRises) {
  SkipGuide();
  Play();
  RunMoments* moments = Moments();
  ASSERT_NE(moments, nullptr);
  const int before = moments->pulses();
  PlacePickupOnRunner("xpoint");
  float biggest = 1;
  // The rise's "+N" shows (its template waits hidden) and floats up.
  float firstY = 0, lastY = 0;
  int shown = 0;
  std::string text;
  for (int f = 0; f < 40; ++f) {
    host.Frames(1);
    biggest = std::max(biggest, moments->badge->transform.localScale.x);
    for (zv::Transform* t : Modules::containEffectAddPoint->transform.children()) {
      if (!t->gameObject()->activeInHierarchy()) continue;
      if (shown++ == 0) {
        firstY = t->localPosition.y;
        text = Modules::GetChildGameObject(t->gameObject(), "TextXPoint")->GetComponent<zv::Label>()->text;
        zvtest::SaveShot(host, "effects_multiplier_pop");
      }
      lastY = t->localPosition.y;
    }
  }
  EXPECT_GT(shown, 5) << "the +N label never showed";
  EXPECT_EQ(text, "+1");
  EXPECT_GT(lastY, firstY + 5) << "it does not rise";
  EXPECT_EQ(moments->pulses(), before + 1);
  EXPECT_GT(biggest, 1.2f);
  EXPECT_FLOAT_EQ(moments->badge->transform.localScale.x, 1.0f);

  // The score digits pop once as the score passes a hundred.
  const int pops = moments->scorePops();
  Modules::scorePlayer = 99.9f;
  float digits = 1;
  for (int f = 0; f < 30; ++f) {
    host.Frames(1);
    digits = std::max(digits, moments->score->transform.localScale.x);
  }
  EXPECT_EQ(moments->scorePops(), pops + 1);
  EXPECT_GT(digits, 1.1f);
}

// Effects are drawn from the run, never into it: the same seed gives the same
// run at the highest and the lowest level.
TEST_F(RunEffectsTest, TheSameSeedGivesTheSameRunAtEveryLevel) {
  AutopilotResult runs[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i ? "low" : "high");
    zv::KeyValueStore::Main().Close();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    SkipGuide();
    Modules::reducedEffect = i ? kLow : kHigh;
    runs[i] = RunAutopilot(host, 40.0);
    ASSERT_GT(runs[i].distance, 0.0f);
  }
  EXPECT_EQ(runs[0].score, runs[1].score);
  EXPECT_EQ(runs[0].coins, runs[1].coins);
  EXPECT_EQ(runs[0].distance, runs[1].distance);
  EXPECT_EQ(runs[0].frames, runs[1].frames);
}

struct Shape {
  int w, h;
  const char* name;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name << " " << s.w << "x" << s.h; }

// In a tall and a wide window: each answer drawn in a run (saved as pictures),
// the flying coin inside the window, and "NEW BEST" inside it and clear of the
// runner, so it never hides the road ahead.
class RunEffectsShapeTest : public RunEffectsTest, public ::testing::WithParamInterface<Shape> {
 protected:
  zv::Vec2 WindowSize() const override { return {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)}; }
  std::string Shot(const char* what) { return std::string("effects_") + what + "_" + GetParam().name; }
  zv::Rect RunnerRect() {
    const zvtest::ViewBox box = zvtest::ProjectMeshes(Modules::mainCharacter.get());
    const float w = static_cast<float>(window.width()), h = static_cast<float>(window.height());
    return {{box.minX * w, box.minY * h}, {box.maxX * w, box.maxY * h}};
  }
  bool InWindow(const zv::Rect& r) {
    return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= window.width() + 0.5f && r.max.y <= window.height() + 0.5f;
  }
};

TEST_P(RunEffectsShapeTest, EveryAnswerIsDrawnInTheWindow) {
  SkipGuide();
  Modules::totalScore = 1000;  // out of reach until the moment is looked at
  Play();
  // Frames, with the crash pictured a few frames after it, whenever it comes.
  int sinceCrash = -1;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      host.Frames(1);
      if (sinceCrash < 0 && Modules::statusGame == StatusGame::over) sinceCrash = 0;
      if (sinceCrash >= 0 && sinceCrash++ == 3) zvtest::SaveShot(host, Shot("crash"));
    }
  };
  frames(20);  // the run screen slides in
  RunMoments* moments = Moments();
  ASSERT_NE(moments, nullptr);
  Modules::totalScore = Modules::scorePlayer + 0.3f;  // the best of earlier runs, just ahead
  bool checked = false;
  for (int f = 0; f < 60 && Modules::statusGame != StatusGame::over; ++f) {
    frames(1);
    if (!moments->newBestShowing()) continue;
    const zv::Rect banner = zvtest::ScreenRect(moments->newBest.get());
    EXPECT_TRUE(InWindow(banner)) << banner.min.x << "," << banner.min.y << " " << banner.max.x << "," << banner.max.y;
    EXPECT_FALSE(zvtest::Overlap(banner, RunnerRect())) << "NEW BEST over the runner";
    if (!checked) checked = zvtest::SaveShot(host, Shot("new_best"));
  }
  EXPECT_TRUE(checked) << "NEW BEST never showed";
  // The moves first: the run lasts a few seconds without steering.
  ASSERT_TRUE(host.Swipe("up").empty());
  frames(15);
  zvtest::SaveShot(host, Shot("jump"));
  for (int f = 0; f < 60; ++f) {
    frames(1);
    if (Look()->landings() > 0 && Look()->squash() < 0.9f) {
      zvtest::SaveShot(host, Shot("landing_dust"));
      break;
    }
  }
  ASSERT_TRUE(host.Swipe("left").empty());
  frames(6);
  zvtest::SaveShot(host, Shot("lane_lean"));
  frames(24);
  ASSERT_TRUE(host.Swipe("down").empty());
  frames(12);
  zvtest::SaveShot(host, Shot("roll_trail"));
  for (int f = 0; f < 3600 && sinceCrash < 5; ++f) frames(1);
  EXPECT_GE(sinceCrash, 5) << "no crash";
  frames(90);
  zvtest::SaveShot(host, Shot("prompt"));
  // A second run for the pickups.
  ASSERT_TRUE(FinishRun());
  Play();
  frames(36);
  CoinFlights* flights = CoinFlights::Current();
  ASSERT_NE(flights, nullptr);
  PlacePickupOnRunner("coin");
  bool flew = false;
  for (int f = 0; f < 30; ++f) {
    frames(1);
    for (auto& picture : flights->pictures)
      if (picture->activeSelf()) {
        ASSERT_TRUE(InWindow(zvtest::ScreenRect(picture.get()))) << "frame " << f;
        if (!flew && f >= 12) flew = zvtest::SaveShot(host, Shot("coin_flight"));
      }
  }
  EXPECT_TRUE(flew) << "no coin in the air";
  PlacePickupOnRunner("magnet");
  frames(3);
  zvtest::SaveShot(host, Shot("power_up_burst"));
  frames(30);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RunEffectsShapeTest,
                         ::testing::Values(Shape{540, 960, "tall"}, Shape{960, 540, "wide"}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
