// The air line of coins and power-ups laid during flights, and the effect pools
// (see high_items_controller.h).
#include "track/high_items_controller.h"

#include <cmath>

#include "platform/anim/particles.h"
#include "platform/core/random.h"
#include "platform/object/engine.h"
#include "state/modules.h"
#include "track/effects.h"
#include "track/item_information.h"
#include "track/terrain_controller.h"

namespace {

// Keeps a line of coins going at a fixed height while the runner flies, and plays pickup effects
// from fixed pools. Each FixedUpdate looks at the coin laid last; once that has moved far enough,
// an inactive coin is placed at farMaxItems and parented to the front segment. Coins are counted
// per lane run, and the count decides when power-ups are laid and when the lane changes. Effects
// come from the first idle pool entry, so nothing is created here.
bool Flying() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

// Rounding to the nearest whole number, an exact half to the even one.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

bool ParticleBusy(const zv::GameObject* effect) {
  const zv::ParticleSystem* system = effect->GetComponentInChildren<zv::ParticleSystem>(true);
  return system && system->isPlaying();
}

}  // namespace

void HighItemsController::Awake() {
  zv::Engine::Get().DontDestroyOnLoad(gameObject());
  // Room for every air power-up (six, scenes/world.cpp) and more, before any flight lays them.
  candidates_.reserve(16);
}

// Picks the active segment with the greatest z. Null means no stream or no active segment, and
// PlaceAirPickup then leaves the pickup without a parent.
zv::GameObject* HighItemsController::FrontSegment() const {
  const TerrainController* stream = terrainStream.get();
  if (!stream) return nullptr;
  zv::GameObject* front = nullptr;
  for (const auto& ref : stream->listShowTerrain) {
    zv::GameObject* segment = ref.get();
    if (segment && segment->activeInHierarchy() &&
        (!front || segment->transform.position().z > front->transform.position().z))
      front = segment;
  }
  return front;
}

// Leaves oldIndexCoins and the lane as they are. The last coin is now inactive, which is what
// makes FixedUpdate begin a fresh line on the next flight.
void HighItemsController::ResetAllItems() {
  for (auto& coin : listCoins)
    if (zv::GameObject* g = coin.get()) g->SetActive(false);
  for (auto& item : listItems)
    if (zv::GameObject* g = item.get()) g->SetActive(false);
}

// The position must be set before CallStart, which compares the pickup's z with rangeTakeOff.
// CallStart may switch the pickup off again, so it can be inactive on return.
void HighItemsController::PlaceAirPickup(zv::GameObject* pickup, float x) {
  pickup->SetActive(true);
  pickup->transform.SetPosition({x, heighItems, farMaxItems});
  if (ItemInformation* item = pickup->GetComponent<ItemInformation>()) item->CallStart();
  // Riding with the frontmost segment, the pickup travels with the track.
  zv::GameObject* segment = FrontSegment();
  pickup->transform.SetParent(segment ? &segment->transform : nullptr, true);
}

// Draws the length of the next run: the default 15 to 30 gives 15 to 29 coins, as Range leaves out
// its upper bound. The count starts at 1 because the coin just placed belongs to the run.
void HighItemsController::StartLaneRun() {
  const int lower = static_cast<int>(std::ceil(rangeChange.x));
  const int upper = RoundHalfEven(rangeChange.y);
  totalCoinLane = zv::Random::Range(lower, upper);
  runCoinLane = 1;
}

void HighItemsController::FixedUpdate() {
  if (Modules::statusGame != StatusGame::play) return;
  if (!Flying()) {
    if (!lockAllItem) {
      ResetAllItems();
      lockAllItem = true;
    }
    return;
  }
  lockAllItem = false;
  if (listCoins.empty()) return;
  if (oldIndexCoins < 0 || oldIndexCoins >= static_cast<int>(listCoins.size())) oldIndexCoins = 0;

  zv::GameObject* last = listCoins[oldIndexCoins].get();
  if (!last) return;
  if (!last->activeInHierarchy()) {
    // The line was cleared or its last coin taken: start again in the current lane.
    PlaceAirPickup(last, static_cast<float>(indexLane) * 5.0f);
    StartLaneRun();
    return;
  }
  // The next coin waits until the last one has come closer by distance: with 50 and 5, until its z
  // is 45 or less.
  if (last->transform.position().z > farMaxItems - distance) return;

  // Coins are reused, the first inactive one being taken. With none free nothing changes, and the
  // next step tries again.
  int next = -1;
  for (size_t i = 0; i < listCoins.size(); ++i) {
    zv::GameObject* g = listCoins[i].get();
    if (g && !g->activeInHierarchy()) {
      next = static_cast<int>(i);
      break;
    }
  }
  if (next < 0) return;

  float x = static_cast<float>(indexLane) * 5.0f;
  // Runs alternate between the middle lane and a side lane, so one of the two indexes is 0 and the
  // other gives the side: from 0 to 1, or from 1 back to 0, the coin lies at 2.5.
  if (oldLane != indexLane) {
    // One coin half-way between the two lanes.
    x = static_cast<float>(indexLane != 0 ? indexLane : oldLane) * 2.5f;
    oldLane = indexLane;
  }
  PlaceAirPickup(listCoins[next].get(), x);
  oldIndexCoins = next;
  runCoinLane += 1;

  // Equality lets this happen at most once per run. With rangeChange.x at 15, half is 7.5, which
  // rounds to the even 8; the shortest run of 15 still reaches that count.
  if (runCoinLane == RoundHalfEven(rangeChange.x * 0.5f) &&
      (zv::Random::Percent() < percentItems || Modules::useJumper))
    LayPowerUps();

  if (runCoinLane >= totalCoinLane) {
    // oldLane must be saved before indexLane changes, since the difference between them asks for
    // the half-way coin on the next placement.
    oldLane = indexLane;
    indexLane = indexLane != 0 ? 0 : (zv::Random::Range(0, 2) == 0 ? -1 : 1);
    StartLaneRun();
  }
}

// Power-ups go into lanes other than the coin line's, and only inactive ones are used, so one
// still ahead is not moved.
void HighItemsController::LayPowerUps() {
  candidates_.clear();
  for (size_t i = 0; i < listItems.size(); ++i) {
    zv::GameObject* g = listItems[i].get();
    if (!g || g->activeInHierarchy()) continue;
    if (!Modules::useJumper) {
      // Only a trampoline jump offers another flight.
      const ItemInformation* item = g->GetComponent<ItemInformation>();
      if (item && (item->typeItem == TypeItems::jetpack || item->typeItem == TypeItems::hoverbike)) continue;
    }
    candidates_.push_back(static_cast<int>(i));
  }

  const bool two = Modules::useJumper || zv::Random::Range(0, 2) == 0;
  int lanes[2] = {0, 0};
  int count = 0;
  if (two) {
    // A pair needs two free items; with just one, nothing is laid.
    if (candidates_.size() < 2) return;
    count = 2;
    if (indexLane < 0) lanes[0] = 0, lanes[1] = 1;
    else if (indexLane > 0) lanes[0] = 0, lanes[1] = -1;
    else lanes[0] = -1, lanes[1] = 1;
  } else {
    if (candidates_.empty()) return;
    count = 1;
    lanes[0] = indexLane == 0 ? (zv::Random::Range(0, 2) == 0 ? -1 : 1) : 0;
  }
  for (int k = 0; k < count; ++k) {
    const int pick = zv::Random::Range(0, static_cast<int>(candidates_.size()));
    PlaceAirPickup(listItems[candidates_[pick]].get(), static_cast<float>(lanes[k]) * 5.0f);
    // Removing the pick keeps the second lane from getting the same item.
    candidates_.erase(candidates_.begin() + pick);
  }
}

void HighItemsController::PlayEffectCoin(zv::GameObject* parent) {
  if (!parent) return;
  for (auto& ref : listParCoins) {
    zv::GameObject* effect = ref.get();
    if (!effect || ParticleBusy(effect)) continue;
    effect->transform.SetParent(&parent->transform, false);
    effect->transform.localPosition = zv::Vec3::Zero();
    effect->SetActive(true);
    if (zv::ParticleSystem* system = effect->GetComponentInChildren<zv::ParticleSystem>(true)) system->Play(true);
    return;
  }
}

namespace {

// A burst takes the colour given (white keeps the effect's own colours).
void Tint(zv::GameObject* effect, zv::Color colour) {
  for (zv::Transform* child : effect->transform.children())
    if (zv::ParticleSystem* system = child->gameObject()->GetComponent<zv::ParticleSystem>()) {
      system->startColor = colour;
      system->colorEnd = {1, 1, 1, 0};
    }
}

// An entry without a PlayParticle is skipped like a busy one. Without a colour the effect keeps
// the colours it has.
void PlayFromPool(std::vector<zv::Ref<zv::GameObject>>& pool, zv::Vec3 pointShow, bool isCoins,
                  const zv::Color* colour = nullptr) {
  for (auto& ref : pool) {
    zv::GameObject* effect = ref.get();
    PlayParticle* particle = effect ? effect->GetComponent<PlayParticle>() : nullptr;
    if (!particle || particle->IsPlay()) continue;
    effect->SetActive(true);
    effect->transform.SetPosition(pointShow);
    if (colour) Tint(effect, *colour);
    particle->Play(isCoins);
    return;
  }
  // Every effect is busy: the pool drops this one rather than grow.
}

}  // namespace

void HighItemsController::PlayEffectEatCoins(zv::Vec3 pointShow) { PlayFromPool(listParEatCoins, pointShow, true); }

void HighItemsController::PlayEffectEatItems(zv::Vec3 pointShow) { PlayFromPool(listParEatItems, pointShow, false); }

void HighItemsController::PlayEffectEatItems(zv::Vec3 pointShow, TypeItems kind) {
  const zv::Color colour = BurstColour(kind);
  PlayFromPool(listParEatItems, pointShow, false, &colour);
}

// Nothing here reads that file, so a colour changed there must be changed here too. Kinds without
// a case, such as coin, get white.
zv::Color HighItemsController::BurstColour(TypeItems kind) {
  // The main colour of each pickup's model (content/items/items.json).
  switch (kind) {
    case TypeItems::key: return zv::Color::Hex(0x38D6F5);
    case TypeItems::sneaker: return zv::Color::Hex(0x4CD964);
    case TypeItems::magnet: return zv::Color::Hex(0xE8463A);
    case TypeItems::jetpack: return zv::Color::Hex(0xFF9A2E);
    case TypeItems::trampoline: return zv::Color::Hex(0x3D7BFF);
    case TypeItems::xpoint: return zv::Color::Hex(0x9B5CF0);
    case TypeItems::hoverboard: return zv::Color::Hex(0xFF4FA3);
    case TypeItems::scoreBooster: return zv::Color::Hex(0x4CD964);
    case TypeItems::headStart: return zv::Color::Hex(0xFF9A2E);
    case TypeItems::mysteryBox: return zv::Color::Hex(0x9B5CF0);
    case TypeItems::hoverbike: return zv::Color::Hex(0xFF8A2A);
    case TypeItems::missions: return zv::Color::Hex(0x4CD964);
    case TypeItems::challenge: return zv::Color::Hex(0x38D6F5);
    case TypeItems::roadBonus: return zv::Color::Hex(0xFFC83D);
    default: return zv::Color::Hex(0xFFFFFF);
  }
}

