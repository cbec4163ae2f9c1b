// Soft shadows: where each lies, that it shrinks and fades with height, that it
// goes with what casts it, and that a frame's list starts empty.
#include "common/fixture.h"

#include "platform/render/ground_shadows.h"
#include "track/soft_shadow.h"

namespace {

class SoftShadowTest : public zvtest::EngineTest {
 protected:
  // The one shadow of the last frame.
  zv::GroundShadow Only() {
    EXPECT_EQ(zv::GroundShadows::count(), 1);
    return zv::GroundShadows::count() > 0 ? zv::GroundShadows::items()[0] : zv::GroundShadow{};
  }
};

TEST_F(SoftShadowTest, APickupsShadowLiesOnTheSurfaceAndGoesWithIt) {
  zv::GameObject* coin = Create("Coin");
  zv::GameObject* model = Create("Model", &coin->transform);
  coin->transform.localPosition = {5, 5.2f, 30};  // on a train roof
  auto* shadow = coin->AddComponent<SoftShadow>();
  shadow->followFirstChild = true;
  Frames(1);
  zv::GroundShadow s = Only();
  EXPECT_FLOAT_EQ(s.centre.x, 5);
  EXPECT_FLOAT_EQ(s.centre.y, 4.2f);
  EXPECT_FLOAT_EQ(s.centre.z, 30);
  model->SetActive(false);  // not yet revealed
  Frames(1);
  EXPECT_EQ(zv::GroundShadows::count(), 0);
  model->SetActive(true);
  coin->SetActive(false);  // taken
  Frames(1);
  EXPECT_EQ(zv::GroundShadows::count(), 0);
}

TEST_F(SoftShadowTest, ARunnersShadowStaysOnWhatItStoodOn) {
  zv::GameObject* runner = Create("Runner");
  auto* shadow = runner->AddComponent<SoftShadow>();
  shadow->trackLanding = true;
  static bool flying = false;
  flying = false;
  shadow->inFlight = [] { return flying; };
  auto at = [&](float y, double seconds) {
    runner->transform.localPosition = {0, y, 0};
    Run(seconds);
  };
  at(4.2f, 0.5);  // standing on a roof
  zv::GroundShadow standing = Only();
  EXPECT_FLOAT_EQ(standing.centre.y, 4.2f);
  // A jump: each frame higher; the shadow stays on the roof, smaller and fainter.
  for (int i = 1; i <= 30; ++i) at(4.2f + 0.1f * i, 1.0 / 60);
  zv::GroundShadow high = Only();
  EXPECT_FLOAT_EQ(high.centre.y, 4.2f);
  EXPECT_LT(high.radiusX, standing.radiusX);
  EXPECT_LT(high.alpha, standing.alpha);
  // Off the roof's end and falling: the street.
  for (int i = 1; i <= 10; ++i) at(4.2f - 0.3f * i, 1.0 / 60);
  EXPECT_FLOAT_EQ(Only().centre.y, 0);
  at(0, 0.5);  // landed
  EXPECT_FLOAT_EQ(Only().centre.y, 0);
  EXPECT_FLOAT_EQ(Only().alpha, standing.alpha);
  // Held level high up in a flight: still the street, not the runner's feet.
  flying = true;
  shadow->fadeHeight = 30;
  at(20, 1.0);
  EXPECT_FLOAT_EQ(Only().centre.y, 0);
  // Past the fade height: no shadow at all.
  flying = true;
  shadow->fadeHeight = 10;
  at(20, 0.1);
  EXPECT_EQ(zv::GroundShadows::count(), 0);
}

TEST_F(SoftShadowTest, TheListStartsEmptyEachFrameAndNeverOverflows) {
  Frames(1);
  for (int i = 0; i < zv::GroundShadows::kCapacity; ++i) EXPECT_TRUE(zv::GroundShadows::Add({}, 1, 1, 0.5f));
  EXPECT_FALSE(zv::GroundShadows::Add({}, 1, 1, 0.5f));
  EXPECT_EQ(zv::GroundShadows::count(), zv::GroundShadows::kCapacity);
  Frames(1);
  EXPECT_EQ(zv::GroundShadows::count(), 0);
}

}  // namespace
