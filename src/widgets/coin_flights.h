// CoinFlights: a coin taken in the world flies, as a small picture, from where it
// was on screen to the coin counter, which bumps when it lands. The count on the
// counter follows the landings (a coin still in the air is not on it yet), so
// each coin is counted once on arrival; when no flight is free, or at the lowest
// level of effects, the coin counts at once. Drawn only: the run's coin total is
// counted when the coin is taken, as before.
//
// The pictures are a fixed pool made with the run screen; nothing is created
// while coins fly.
#pragma once
#include <vector>

#include "platform/core/look_random.h"
#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

class CoinFlights : public zv::ComponentT<CoinFlights> {
 public:
  static constexpr float kFlightSeconds = 0.45f;
  static constexpr float kBumpSeconds = 0.18f;

  zv::Ref<zv::GameObject> counter;  // the panel that bumps
  zv::Ref<zv::GameObject> target;   // where flights end (the counter's coin icon)
  // Full-screen holder of the pictures, laid left to right in any language.
  zv::Ref<zv::GameObject> holder;
  std::vector<zv::Ref<zv::GameObject>> pictures;  // one per flight, hidden while idle
  // Sparks thrown from the counter's icon at each landing (a particle system drawn as UI).
  zv::Ref<zv::GameObject> sparkle;
  static constexpr int kSparksPerLanding = 6;

  // The run screen's flights, or none (a build without a run screen).
  static CoinFlights* Current();
  // A coin taken at a world point starts a flight when one is free.
  static void CoinTaken(zv::Vec3 world);
  // Writes the coin counter: the run's coins less those still flying.
  static void ShowCoins();

  int InFlight() const;
  int landings() const { return landings_; }
  // Where a flight starting now at that world point would begin and end, in the
  // holder's layout units (tests).
  bool FlightEnds(zv::Vec3 world, zv::Vec2& from, zv::Vec2& to) const;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct Flight {
    bool active = false;
    float age = 0;
    zv::Vec2 from, bend;  // start and the curve's sideways pull, holder units
  };
  bool Launch(zv::Vec3 world);
  void Counted();  // the counter bumps and sparks: one more coin on it
  void Land();
  void CancelAll();
  bool TargetPoint(zv::Vec2& out) const;
  bool ScreenPoint(zv::Vec3 world, zv::Vec2& out) const;
  void Place(zv::GameObject* picture, zv::Vec2 at, float scale) const;
  std::vector<Flight> flights_;
  int landings_ = 0;
  int lastCoins_ = 0;
  float bumpAge_ = -1;
  zv::LookRandom random_{0x1B873593u};
};
