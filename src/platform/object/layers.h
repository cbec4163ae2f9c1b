// Named layers shared by physics (collision matrix, ray masks) and rendering.
// A GameObject's `layer` is an index into this table.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace zv {

struct Layers {
  static constexpr int kDefault = 0;
  static constexpr int kTerrain = 8;   // "WQJ-Terrain"
  static constexpr int kBarrier = 9;   // "WQJ-Barrier"
  static constexpr int kHero = 10;     // "WQJ-Hero"
  static constexpr int kNight = 11;    // "WQJ-Night"
  static constexpr int kPicture = 12;  // "Picture": only the camera taking a picture sees it
  static constexpr int kUI = 5;        // "UI"
  static constexpr int kIgnoreRaycast = 2;  // "Ignore Raycast"
  static constexpr int kCount = 32;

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

}  // namespace zv
