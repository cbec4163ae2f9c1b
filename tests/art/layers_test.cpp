// The game's layer names: each names the number the runtime or the game gives
// that layer, both ways, and an unknown name names none.
#include <gtest/gtest.h>

#include "art/layers.h"

namespace {

TEST(Layers, NamesAndNumbersAgree) {
  struct Case {
    const char* name;
    int layer;
  };
  const Case cases[] = {
      {"Default", art::Layers::kDefault},      {"Ignore Raycast", art::Layers::kIgnoreRaycast},
      {"UI", art::Layers::kUI},                {"WQJ-Terrain", art::Layers::kTerrain},
      {"WQJ-Barrier", art::Layers::kBarrier},  {"WQJ-Hero", art::Layers::kHero},
      {"WQJ-Night", zv::Layers::kNight},       {"Picture", zv::Layers::kPicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(art::Layers::NameToLayer(c.name), c.layer);
    EXPECT_EQ(art::Layers::LayerToName(c.layer), c.name);
    EXPECT_EQ(art::Layers::Mask(c.name), 1u << c.layer);
  }
  EXPECT_EQ(art::Layers::NameToLayer("no such layer"), -1);
  EXPECT_EQ(art::Layers::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
  EXPECT_EQ(art::Layers::Mask("no such layer"), 0u);
  EXPECT_EQ(art::Layers::LayerToName(art::Layers::kCount), "");
}

}  // namespace
