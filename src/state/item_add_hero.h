// ItemAddHero: sits on every model template that can be attached to the runner
// (hoverboard, sneakers, magnet, jetpack, hoverbike) and says, per character, which
// skeleton node the model goes on and with which local pose.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"

// One attachment recipe.
struct SetupItemBody {
  std::string codeBody;     // character code it applies to
  std::string nameBoneAdd;  // skeleton node to attach to
  zv::Vec3 localPoint{};
  zv::Vec3 localAngle{};    // Euler degrees
  zv::Vec3 localScale{1, 1, 1};  // per-axis factors, applied when auto-scaling
};

class ItemAddHero : public zv::ComponentT<ItemAddHero> {
 public:
  std::vector<SetupItemBody> setupItem;
};
