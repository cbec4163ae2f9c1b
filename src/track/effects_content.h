// The particle effects as content (content/effects/effects.json, format in its
// README.md): one inactive template per effect, and the air line's three effect
// pools filled to their sizes.
#pragma once
#include <map>
#include <string>

#include "platform/object/game_object.h"

class HighItemsController;

class EffectsContent {
 public:
  // On failure returns false, builds nothing and `error` names the file and field.
  static bool Load(std::string& error, zv::Transform* parent = nullptr);
  static bool LoadFrom(const std::string& contentFolder, std::string& error, zv::Transform* parent = nullptr);

  // Effect templates by name: a ParticleSystem that does not play on its own.
  static inline std::map<std::string, zv::Ref<zv::GameObject>> effects;
  struct PoolSpec {
    std::string effect;
    int size = 0;
    std::string sound;  // the clip each entry plays with its effect; empty: none
  };
  static inline std::map<std::string, PoolSpec> pools;  // by HighItemsController list name
  static zv::GameObject* Effect(const std::string& name);

  // Fills listParCoins, listParEatCoins and listParEatItems: each entry a
  // PlayParticle holder (inactive, under `parent`) with a copy of its effect and
  // the pool's sound.
  static void FillPools(HighItemsController& air, zv::Transform* parent);
};
