// The house ads' turning stand (see house_ad_stand.h).
#include "services/house_ad_stand.h"

#include "platform/object/engine.h"
#include "platform/time/time.h"
#include "runflow/run_parts.h"
#include "runner/hero_catalogue.h"
#include "services/house_ads.h"
#include "state/modules.h"

// Shows one catalogue item at a time on a turntable and films it into a texture that the sprite
// shares. Show replaces the former copy and switches the camera on. Update turns the table until
// no full-screen ad is up, then calls Hide, which destroys the copy and switches the camera off.
HouseAdStand::HouseAdStand() {
  sprite->name = "HouseAdStand";
  sprite->width = picture->width;
  sprite->height = picture->height;
  sprite->renderTexture = picture.get();
}

void HouseAdStand::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool HouseAdStand::Show(int item) {
  const int heroes = static_cast<int>(HeroCatalogue::heroes.size());
  const bool hero = item < heroes;
  // Boards are numbered after the characters: with 5 characters, item 7 is board 2.
  const int index = hero ? item : item - heroes;
  const auto& list = hero ? HeroCatalogue::heroes : HeroCatalogue::boards;
  if (item < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)]) return false;
  zv::GameObject* table = turntable.get();
  if (!table) return false;
  // Comes after the checks, so a refused item leaves the present copy standing. It also switches
  // the camera off, so the camera must be enabled later.
  Hide();
  zv::GameObject* copy = zv::Instantiate(list[static_cast<size_t>(index)].get(), &table->transform);
  Modules::SetLayer(copy, "WQJ-Hero", true);
  copy->transform.localPosition = hero ? zv::Vec3{0, -1.0f, 0} : zv::Vec3{0, -0.2f, 0};
  copy->transform.SetLocalEulerAngles(hero ? zv::Vec3{0, 180, 0} : zv::Vec3{-20, 180, 0});
  copy->transform.localScale = hero ? zv::Vec3{1, 1, 1} : zv::Vec3{1.4f, 1.4f, 1.4f};
  copy->SetActive(true);
  if (hero) runparts::HeroShowIdleMenu(copy);
  shown = copy;
  if (zv::Camera* c = camera.get()) c->SetEnabled(true);
  return true;
}

void HouseAdStand::Hide() {
  if (zv::GameObject* copy = shown.get()) {
    runparts::HeroRemoveShadow(copy);
    zv::Destroy(copy);
  }
  // An empty reference makes Update idle and a repeated Hide harmless to the next copy.
  shown.reset();
  if (zv::Camera* c = camera.get()) c->SetEnabled(false);
}

void HouseAdStand::Update() {
  zv::GameObject* copy = shown.get();
  if (!copy) return;
  // Nothing films an empty stand: when both ad pages are down, it clears.
  if (HouseAdNetwork* n = HouseAdNetwork::Instance; !n || n->Showing() == "none") {
    Hide();
    return;
  }
  // Turns on real time: the game's clock stands still under a video.
  if (zv::GameObject* table = turntable.get()) {
    zv::Vec3 e = table->transform.localEulerAngles();
    // The angle follows elapsed time, not frames: 0.05 seconds turn the table by 2 degrees.
    table->transform.SetLocalEulerAngles({e.x, e.y + kTurnSpeed * zv::Time::unscaledDeltaTime, e.z});
  }
}
