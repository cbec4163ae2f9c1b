// Modules' small shared helpers: parsing saved numbers, counting fixed steps,
// power-up durations, finding and attaching models on the runner (a model taken
// off is kept hidden for its next wear), layers, and the
// coin-pitch rule of the effect sounds.
#include <cmath>

#include "art/layers.h"
#include "platform/core/log.h"
#include "platform/object/engine.h"
#include "platform/object/spare_copies.h"
#include "platform/time/time.h"
#include "state/item_add_hero.h"
#include "state/modules.h"

int Modules::IntParseFast(const std::string& value) {
  // Unsigned arithmetic wraps like the saved format's reader did, without overflow.
  uint32_t result = 0;
  for (char c : value) result = result * 10u + static_cast<uint32_t>(static_cast<int>(c) - '0');
  return static_cast<int>(result);
}

int Modules::SecondsToTimePerFrame(int seconds) {
  const float steps = static_cast<float>(seconds) / zv::Time::fixedDeltaTime;
  return static_cast<int>(std::ceil(steps));
}

zv::Vec2 Modules::GetTimeItemUse(TypeItems item) {
  zv::Vec2 base = timeUseSkis;
  int level = levelUpgradeSkis;
  switch (item) {
    case TypeItems::sneaker: base = timeUsePower; level = levelUpgradePower; break;
    case TypeItems::magnet: base = timeUseMagnet; level = levelUpgradeMagnet; break;
    case TypeItems::jetpack: base = timeUseRocket; level = levelUpgradeRocket; break;
    case TypeItems::xpoint: base = timeUseXPoint; level = levelUpgradeXPoint; break;
    case TypeItems::hoverbike: base = timeUseCable; level = levelUpgradeCable; break;
    default: break;  // the hoverboard and every other item
  }
  const float more = timeAddPerLevel * static_cast<float>(level);
  return {base.x + more, base.y + more};
}

zv::GameObject* Modules::GetChildGameObject(const zv::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  for (zv::Transform* child : root->transform.children()) {
    zv::GameObject* g = child->gameObject();
    if (g->name == name) return g;
    if (child->childCount() > 0)
      if (zv::GameObject* found = GetChildGameObject(g, name)) return found;
  }
  return nullptr;
}

namespace {
// Worn copies taken off, kept for the next time the runner puts the item on.
zv::SpareCopies& WornSpares() {
  static zv::SpareCopies spares;
  return spares;
}
}  // namespace

zv::GameObject* Modules::SetModelUseItem(zv::Transform* hero, const std::string& codeHero,
                                         const zv::GameObject* itemTemplate, const std::string& nameItem,
                                         bool autoScale) {
  if (!hero || !itemTemplate) return nullptr;
  const ItemAddHero* recipes = itemTemplate->GetComponent<ItemAddHero>();
  if (!recipes) return nullptr;
  const SetupItemBody* recipe = nullptr;
  for (const SetupItemBody& r : recipes->setupItem)
    if (r.codeBody == codeHero) {
      recipe = &r;
      break;
    }
  if (!recipe) return nullptr;
  zv::GameObject* bone = GetChildGameObject(hero->gameObject(), recipe->nameBoneAdd);
  if (!bone) return nullptr;
  // A copy taken off before comes back; only the first wear of each item copies it.
  zv::GameObject* item = WornSpares().Take(itemTemplate);
  if (item) {
    // Back at the pose a fresh copy starts at.
    item->transform.localPosition = bone->transform.position();
    item->transform.localRotation = zv::Quat::Identity();
    item->transform.localScale = itemTemplate->transform.lossyScale();
  } else {
    item = zv::Instantiate(itemTemplate, bone->transform.position(), zv::Quat::Identity());
    if (!item) return nullptr;
    WornSpares().Note(item, itemTemplate);
  }
  item->name = nameItem;
  // Templates wait hidden (the boards of the catalogue); the worn copy is shown.
  item->SetActive(true);
  item->transform.SetParent(&bone->transform, true);
  item->transform.localPosition = recipe->localPoint;
  item->transform.SetLocalEulerAngles(recipe->localAngle);
  if (autoScale) item->transform.localScale = zv::Vec3::Scale(item->transform.localScale, recipe->localScale);
  return item;
}

void Modules::RemoveModelUseItem(zv::Transform* hero, const std::string& nameItem) {
  if (!hero) return;
  zv::GameObject* item = GetChildGameObject(hero->gameObject(), nameItem);
  if (item && !WornSpares().Park(item)) zv::Destroy(item);
}

zv::GameObject* Modules::HideModelUseItem(zv::Transform* hero, const std::string& nameItem) {
  if (!hero) return nullptr;
  zv::GameObject* item = GetChildGameObject(hero->gameObject(), nameItem);
  if (item) item->SetActive(false);
  return item;
}

namespace {
void SetLayerRecursive(zv::GameObject* target, int layer) {
  target->layer = layer;
  for (zv::Transform* child : target->transform.children()) SetLayerRecursive(child->gameObject(), layer);
}
}  // namespace

void Modules::SetLayer(zv::GameObject* target, const std::string& layerName, bool includeChildren) {
  if (!target) return;
  const int layer = art::Layers::NameToLayer(layerName);
  if (layer < 0) {
    zv::LogWarning("no layer named \"" + layerName + "\"; " + target->name + " keeps its layer");
    return;
  }
  if (includeChildren) SetLayerRecursive(target, layer);
  else target->layer = layer;
}

bool Modules::NextCoinPitch(float now, float& pitch) {
  // Coin sounds closer than 0.1 s to the last one played are dropped.
  if (now - oldTimePlayCoin < 0.1f) return false;
  if (oldTime == 0.0f || now - oldTime >= 0.5f) {
    pitchCoin = minPitchCoin;  // a pause of half a second starts the climb again
  } else {
    pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
  }
  oldTime = now;
  pitch = pitchCoin;
  return true;
}
