// The game's layers by name: the runtime's numbered layers and the game's own
// (terrain, barriers, the runner), as the content and the physics masks name them.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/object/layers.h"

namespace art {

struct Layers : zv::Layers {
  static constexpr int kTerrain = 8;   // "WQJ-Terrain"
  static constexpr int kBarrier = 9;   // "WQJ-Barrier"
  static constexpr int kHero = 10;     // "WQJ-Hero"
  // kNight is "WQJ-Night", kPicture "Picture", kUI "UI", kIgnoreRaycast "Ignore Raycast".

  // -1 when the name is unknown.
  static int NameToLayer(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
      if (!Names()[i].empty() && Names()[i] == name) return i;
    return -1;
  }
  static std::string_view LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? Names()[layer] : std::string_view{};
  }
  static uint32_t Mask(std::string_view name) {
    int l = NameToLayer(name);
    return l < 0 ? 0u : (1u << l);
  }
  static const std::array<std::string_view, kCount>& Names() {
    static const std::array<std::string_view, kCount> names = {
        "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
        "WQJ-Terrain", "WQJ-Barrier", "WQJ-Hero", "WQJ-Night", "Picture"};
    return names;
  }
};

}  // namespace art
