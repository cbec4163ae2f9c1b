// The loading scene's showcase and tips (see loading_showcase.h).
#include "startup/loading_showcase.h"

#include <algorithm>
#include <cmath>

#include "localisation/all_languages.h"
#include "platform/object/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/time/time.h"
#include "runflow/run_parts.h"
#include "runner/hero_catalogue.h"
#include "runner/hero_controller.h"
#include "state/modules.h"
#include "track/track_content.h"
#include "track/track_setup.h"
#include "track/world_distance.h"

void LoadingShowcase::Start() {
  if (content && !content->scenes.empty()) {
    int index = Modules::indexTypeTerrain;
    if (index < 0 || index >= static_cast<int>(content->scenes.size())) index = 0;
    // A sky already made (the main scene may be built first, its turning sky holding
    // that material) is only retinted by the distance, never replaced.
    if (!zv::RenderSettings::skybox) ApplySceneLook(*content, index);
    const TrackLook* look = content->FindLook(content->scenes[static_cast<size_t>(index)].look);
    // Only the look shown: the loading scene never changes scenery.
    if (zv::GameObject* cam = camera.get(); cam && look) distance = WorldDistance::Build(cam, *content, nullptr, look->name);
    if (WorldDistance* d = distance.get()) d->ShowScene(index);
    if (zv::GameObject* r = road.get(); r && look)
      if (auto* mr = r->GetComponent<zv::MeshRenderer>(); mr && mr->material) mr->material->color = look->ground;
  }
  zv::GameObject* at = stage.get();
  if (!at) return;
  for (const zv::Ref<zv::GameObject>& hero : HeroCatalogue::heroes) {
    const HeroController* h = hero ? hero->GetComponent<HeroController>() : nullptr;
    if (!h || h->idHero != Modules::codeHeroUse) continue;
    zv::GameObject* copy = zv::Instantiate(hero.get(), &at->transform);
    // On show only: nothing falls and nothing runs.
    if (auto* rb = copy->GetComponent<zv::Rigidbody>()) {
      rb->isKinematic = true;
      rb->useGravity = false;
    }
    copy->transform.localPosition = {};
    copy->transform.SetLocalEulerAngles({0, 180, 0});
    copy->SetActive(true);
    runparts::HeroShowIdleMenu(copy);
    shown = copy;
    break;
  }
}

void LoadingShowcase::Update() {
  // A slow sway, so the character is seen from a little to each side.
  if (zv::GameObject* at = stage.get()) {
    float a = swayDegrees * std::sin(zv::Time::unscaledTime * 6.2831853f / swaySeconds);
    at->transform.SetLocalEulerAngles({0, a, 0});
  }
}

void LoadingTips::Start() {
  // Each launch starts one tip further on, so a player sees them all in turn.
  const int count = static_cast<int>(AllLanguages::loadingTips.size());
  Show(count > 0 ? std::max(0, Modules::totalUseGame) % count : 0);
  color_ = ui::TextColor(label);
}

void LoadingTips::Show(int tip) {
  tip_ = tip;
  shownFor_ = 0;
  if (tip < 0 || tip >= static_cast<int>(AllLanguages::loadingTips.size())) return;
  ui::SetText(label, ui::Lang(AllLanguages::loadingTips[static_cast<size_t>(tip)]), ui::FontB());
}

void LoadingTips::Update() {
  const int count = static_cast<int>(AllLanguages::loadingTips.size());
  if (count == 0) return;
  shownFor_ += zv::Time::unscaledDeltaTime;
  if (shownFor_ >= secondsEach) {
    const float over = shownFor_ - secondsEach;  // kept, so the turns keep their beat
    Show((tip_ + 1) % count);
    shownFor_ = over;
  }
  // Fades in at the start of each tip and out before the next.
  float in = std::min(1.0f, shownFor_ / fadeSeconds), out = std::min(1.0f, (secondsEach - shownFor_) / fadeSeconds);
  zv::Color c = color_;
  c.a *= std::clamp(std::min(in, out), 0.0f, 1.0f);
  ui::SetTextColor(label, c);
}
