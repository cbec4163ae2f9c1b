// The coins' flights to the counter (see coin_flights.h).
#include "widgets/coin_flights.h"

#include <algorithm>
#include <string>

#include "platform/anim/particles.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "state/effect_level.h"
#include "state/modules.h"

namespace {

zv::Ref<CoinFlights> gCurrent;

// Eases in: the coin leaves slowly and speeds into the counter.
float EaseIn(float t) { return t * t; }

}  // namespace

CoinFlights* CoinFlights::Current() { return gCurrent.get(); }

void CoinFlights::Awake() {
  gCurrent = this;
  flights_.assign(pictures.size(), Flight{});
  for (auto& p : pictures)
    if (p) p->SetActive(false);
}

void CoinFlights::OnDestroy() {
  if (gCurrent.get() == this) gCurrent.reset();
}

void CoinFlights::OnDisable() { CancelAll(); }

int CoinFlights::InFlight() const {
  return static_cast<int>(std::count_if(flights_.begin(), flights_.end(), [](const Flight& f) { return f.active; }));
}

void CoinFlights::CoinTaken(zv::Vec3 world) {
  CoinFlights* flights = Current();
  if (flights && flights->gameObject()->activeInHierarchy()) flights->Launch(world);
}

void CoinFlights::ShowCoins() {
  zv::Label* label = Modules::textCoinPlay.get();
  if (!label) return;
  CoinFlights* flights = Current();
  const int flying = flights ? flights->InFlight() : 0;
  label->text = std::to_string(std::max(0, Modules::coinPlayer - flying));
  if (flights) flights->lastCoins_ = Modules::coinPlayer;
}

bool CoinFlights::ScreenPoint(zv::Vec3 world, zv::Vec2& out) const {
  const zv::Camera* camera = zv::Camera::main();
  zv::UIFrame frame;
  if (!camera || !holder || !zv::ComputeUIFrame(holder.get(), frame) || !frame.canvas) return false;
  const zv::Vec2 size = frame.canvas->size();
  const zv::Vec3 v = camera->WorldToViewportPoint(world, size.y > 0 ? size.x / size.y : 1.0f);
  if (v.z <= 0) return false;
  out = frame.ToLayout({v.x * size.x, v.y * size.y}) - frame.rect.min;
  return true;
}

bool CoinFlights::TargetPoint(zv::Vec2& out) const {
  zv::UIFrame to, from;
  if (!target || !holder || !zv::ComputeUIFrame(target.get(), to) || !zv::ComputeUIFrame(holder.get(), from))
    return false;
  out = from.ToLayout(to.Turn(to.world().center())) - from.rect.min;
  return true;
}

bool CoinFlights::FlightEnds(zv::Vec3 world, zv::Vec2& from, zv::Vec2& to) const {
  return ScreenPoint(world, from) && TargetPoint(to);
}

bool CoinFlights::Launch(zv::Vec3 world) {
  // At the lowest level the counter only bumps; otherwise fewer flights at once.
  const int allowed = effect_level::Light() ? 0 : effect_level::Count(static_cast<int>(flights_.size()));
  zv::Vec2 from;
  // No flight (none free, or the coin is out of view): it is on the counter at once.
  if (InFlight() >= allowed || !ScreenPoint(world, from)) {
    Counted();
    return false;
  }
  for (size_t i = 0; i < flights_.size(); ++i) {
    Flight& f = flights_[i];
    if (f.active || !pictures[i]) continue;
    f.active = true;
    f.age = 0;
    f.from = from;
    // Each coin swings out a little differently on its way up.
    f.bend = {random_.Range(-90.0f, 90.0f), random_.Range(20.0f, 80.0f)};
    pictures[i]->SetActive(true);
    Place(pictures[i].get(), from, 1.0f);
    return true;
  }
  Counted();
  return false;
}

void CoinFlights::Place(zv::GameObject* picture, zv::Vec2 at, float scale) const {
  if (auto* rect = picture->GetComponent<zv::RectTransform>()) rect->anchoredPosition = at;
  picture->transform.localScale = {scale, scale, 1};
}

void CoinFlights::Counted() {
  ++landings_;
  bumpAge_ = 0;
  if (zv::ParticleSystem* sparks = sparkle ? sparkle->GetComponent<zv::ParticleSystem>() : nullptr)
    sparks->Emit(zv::ParticleSystem::Scaled(kSparksPerLanding));
}

void CoinFlights::Land() {
  Counted();
  ShowCoins();
}

void CoinFlights::CancelAll() {
  for (size_t i = 0; i < flights_.size(); ++i) {
    flights_[i].active = false;
    if (pictures[i]) pictures[i]->SetActive(false);
  }
  bumpAge_ = -1;
  if (counter) counter->transform.localScale = {1, 1, 1};
}

void CoinFlights::Update() {
  // A new run (or a revive's reset) starts the count again: nothing is left in the air.
  if (Modules::coinPlayer < lastCoins_ || Modules::statusGame == StatusGame::menu) {
    lastCoins_ = Modules::coinPlayer;
    if (InFlight() > 0) {
      CancelAll();
      ShowCoins();
    }
  }
  const float dt = zv::Time::unscaledDeltaTime;
  zv::Vec2 to{};
  const bool haveTarget = InFlight() > 0 && TargetPoint(to);
  for (size_t i = 0; i < flights_.size(); ++i) {
    Flight& f = flights_[i];
    if (!f.active) continue;
    f.age += dt;
    const float t = std::min(1.0f, f.age / kFlightSeconds);
    if (t >= 1.0f || !haveTarget) {
      f.active = false;
      if (pictures[i]) pictures[i]->SetActive(false);
      Land();
      continue;
    }
    // A curve from the coin's place through a point pulled sideways and up.
    const float e = EaseIn(t);
    const zv::Vec2 mid = (f.from + to) * 0.5f + f.bend;
    const zv::Vec2 a = f.from + (mid - f.from) * e, b = mid + (to - mid) * e;
    const zv::Vec2 at = a + (b - a) * e;
    // Bigger as it leaves the road, the counter's size as it lands.
    const float scale = 1.3f - 0.5f * e;
    if (pictures[i]) Place(pictures[i].get(), at, scale);
  }
  if (bumpAge_ >= 0 && counter) {
    bumpAge_ += dt;
    const float t = bumpAge_ / kBumpSeconds;
    // Up quickly, back with a small settle.
    const float s = t >= 1.0f ? 1.0f : 1.0f + 0.28f * std::sin(t * 3.14159265f) * (1.0f - 0.3f * t);
    counter->transform.localScale = {s, s, 1};
    if (t >= 1.0f) bumpAge_ = -1;
  }
}
