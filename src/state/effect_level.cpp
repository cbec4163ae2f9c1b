// The level of effects (effect_level.h), read from Modules::reducedEffect:
// 2 Low, 1 Medium, anything else High.
#include "state/effect_level.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/particles.h"
#include "state/modules.h"

namespace effect_level {

float Amount() {
  switch (Modules::reducedEffect) {
    case 2: return 0.25f;
    case 1: return 0.55f;
    default: return 1.0f;
  }
}

int Count(int full) {
  if (full <= 0) return 0;
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(full) * Amount())));
}

bool Light() { return Modules::reducedEffect == 2; }

void InstallEffectLevel() { zv::ParticleSystem::SetAmountSource(&Amount); }

}  // namespace effect_level
