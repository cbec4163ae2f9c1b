// The shop's code tables over the Modules fields and their save operations.
#include "meta/shop_tables.h"

#include <algorithm>
#include <cmath>

#include "state/modules.h"

namespace shop {

// The pointer refers to the live Modules field, so writing through it changes the game's level at
// once. It does not save: the caller follows up with SaveUpgradeLevel and the same code.
int* UpgradeLevel(int codeItem) {
  switch (codeItem) {
    case 0: return &Modules::levelUpgradeRocket;
    case 1: return &Modules::levelUpgradePower;
    case 2: return &Modules::levelUpgradeMagnet;
    case 3: return &Modules::levelUpgradeXPoint;
    case 4: return &Modules::levelUpgradeCable;
    case 5: return &Modules::levelUpgradeSkis;
    default: return nullptr;
  }
}

void SaveUpgradeLevel(int codeItem) {
  switch (codeItem) {
    case 0: Modules::SaveLevelRocket(); break;
    case 1: Modules::SaveLevelPower(); break;
    case 2: Modules::SaveLevelMagnet(); break;
    case 3: Modules::SaveLevelXPoint(); break;
    case 4: Modules::SaveLevelCable(); break;
    case 5: Modules::SaveLevelSkis(); break;
    default: break;
  }
}

int* ItemStock(int codeItem) {
  switch (codeItem) {
    case 2: return &Modules::totalSkis;
    case 4: return &Modules::totalHeadStart;
    case 5: return &Modules::totalScoreBooster;
    default: return nullptr;
  }
}

// A limit of 0 also stands for a code without stock, so callers test ItemStock for null first. The
// codes here, in ItemStock and in SaveItemStock must match.
int ItemLimit(int codeItem) {
  switch (codeItem) {
    case 2: return Modules::maxHoverboard;
    case 4: return Modules::maxHeadstart;
    case 5: return Modules::maxScorebooster;
    default: return 0;
  }
}

void SaveItemStock(int codeItem) {
  switch (codeItem) {
    case 2: Modules::SaveSkis(); break;
    case 4: Modules::SaveHeadStart(); break;
    case 5: Modules::SaveScoreBooster(); break;
    default: break;
  }
}

int UpgradePrice(int level, float maxCost) {
  // Levels stay small (0-10); a saved level from outside is clamped before the
  // step, which would overflow at the integer limit.
  const int shift = std::clamp(level, -1, 19) + 1;
  // Level 0 gives 250 x 2 = 500, level 3 gives 4000, and level 9 gives 256000, which is the
  // default maxCost of an upgrade row; above that the cap holds. The cap is applied before the
  // conversion to int.
  const double price = std::min(250.0 * std::pow(2.0, shift), static_cast<double>(maxCost));
  return static_cast<int>(price);
}

}  // namespace shop
