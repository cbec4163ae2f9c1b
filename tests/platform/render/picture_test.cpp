// Pictures of 3D models through the offscreen driver: the subject alone (another
// object right in front of it is left out), framed from the asked direction on a
// transparent background, its layers given back, the same picture with fog on
// or off, and no picture of an object with nothing to draw.
#include "platform/object/layers.h"
#include "platform/render/picture.h"
#include "platform/render/render_fixture.h"

using namespace zv;

namespace {

constexpr int kPartLayer = 10;  // any layer but the subject's

class PictureTest : public zvtest::RenderTest {
 protected:
  static const uint8_t* At(const Sprite& s, int x, int y) {
    return &s.rgba[(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4];
  }
};

bool Reddish(const uint8_t* px) { return px[3] > 200 && px[0] > 120 && px[1] < 60 && px[2] < 60; }

TEST_F(PictureTest, TheSubjectAloneFramedOnATransparentBackground) {
  MakeCamera({0, 0, -10});
  GameObject* subject = MakeBox("Subject", {3, 1, 4}, {1, 2, 1}, {1, 0, 0, 1});
  GameObject* part = Create("Part", &subject->transform);
  part->transform.localPosition = {0, 0.5f, 0};
  part->layer = kPartLayer;
  subject->layer = Layers::kNight;
  // A green wall between any camera and the subject must not get into its picture.
  MakeBox("Wall", {3, 1, 2}, {6, 6, 0.2f}, {0, 1, 0, 1});
  Frames(1);
  const int before = Pictures::taken();
  Sprite picture;
  PictureShot shot;
  shot.width = 64;
  shot.height = 96;
  ASSERT_TRUE(Pictures::Take(*subject, shot, picture));
  EXPECT_EQ(Pictures::taken(), before + 1);
  ASSERT_EQ(picture.width, 64);
  ASSERT_EQ(picture.height, 96);
  EXPECT_TRUE(Reddish(At(picture, 32, 48))) << "the subject is not in the middle";
  for (const auto& corner : {std::pair{0, 0}, {63, 0}, {0, 95}, {63, 95}})
    EXPECT_EQ(At(picture, corner.first, corner.second)[3], 0) << corner.first << "," << corner.second;
  // The box is twice as tall as wide: it reaches higher and lower than it is wide.
  int rows = 0, columns = 0;
  for (int y = 0; y < 96; ++y) rows += Reddish(At(picture, 32, y));
  for (int x = 0; x < 64; ++x) columns += Reddish(At(picture, x, 48));
  EXPECT_GT(rows, columns * 3 / 2);
  EXPECT_EQ(subject->layer, Layers::kNight);
  EXPECT_EQ(part->layer, kPartLayer);
}

TEST_F(PictureTest, FogAndTheSceneLightDoNotChangeThePicture) {
  MakeCamera({0, 0, -10});
  GameObject* subject = MakeBox("Subject", {0, 0, 500}, {1, 1, 1}, {0.2f, 0.4f, 1, 1});
  Sprite clear, fogged;
  ASSERT_TRUE(Pictures::Take(*subject, {}, clear));
  RenderSettings::fog = true;
  RenderSettings::fogStartDistance = 0.1f;
  RenderSettings::fogEndDistance = 0.2f;
  RenderSettings::light.intensity = 0;
  ASSERT_TRUE(Pictures::Take(*subject, {}, fogged));
  EXPECT_EQ(clear.rgba, fogged.rgba);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 0.2f) << "the scene's settings are not given back";
  EXPECT_FLOAT_EQ(RenderSettings::light.intensity, 0);
}

TEST_F(PictureTest, NothingToDrawGivesNoPicture) {
  MakeCamera({0, 0, -10});
  GameObject* empty = Create("Empty");
  GameObject* hidden = MakeBox("Hidden", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
  hidden->SetActive(false);
  Sprite picture;
  picture.name = "untouched";
  const int before = Pictures::taken();
  EXPECT_FALSE(Pictures::Take(*empty, {}, picture));
  EXPECT_FALSE(Pictures::Take(*hidden, {}, picture));
  EXPECT_EQ(Pictures::taken(), before);
  EXPECT_TRUE(picture.rgba.empty());
}

}  // namespace
