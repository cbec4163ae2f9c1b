// How much of the effects the player asked for (the level-of-effects setting):
// High draws them all, Medium about half, Low a light touch. Every effect asks
// here; the runtime's particle systems ask through the amount source that
// InstallEffectLevel sets.
#pragma once

namespace effect_level {

// 1 at High, 0.55 at Medium, 0.25 at Low.
float Amount();
// A count at the current level, rounded, at least one of a non-zero count.
int Count(int full);
// True at Low: effects that only add motion (trails, flights) are left out.
bool Light();
// Makes every particle system emit Amount() of its particles.
void InstallEffectLevel();

}  // namespace effect_level
