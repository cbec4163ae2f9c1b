// The catalogue's pictures (see hero_pictures.h): a copy of the template is posed
// far from the track, photographed alone and removed again.
#include "meta/hero_pictures.h"

#include <map>
#include <memory>

#include "platform/anim/animation.h"
#include "platform/object/engine.h"
#include "platform/render/picture.h"
#include "runflow/run_parts.h"
#include "runner/hero_catalogue.h"
#include "runner/hero_controller.h"
#include "runner/skis_controller.h"
#include "state/modules.h"

namespace heropictures {

namespace {

// Far below the track and the pages' stands, so a copy meets nothing.
constexpr zv::Vec3 kStudio{0, -2000, 0};

std::map<std::string, std::unique_ptr<zv::Sprite>>& Cache() {
  static std::map<std::string, std::unique_ptr<zv::Sprite>> pictures;
  return pictures;
}

const zv::GameObject* BoardTemplate(const std::string& idSkis) {
  for (const auto& t : Modules::listSkisUse)
    if (auto* s = t ? t->GetComponent<SkisController>() : nullptr; s && s->idSkis == idSkis) return t.get();
  return nullptr;
}

enum class Pose { idle, exhausted, board };

// Poses a copy of the template, takes its picture, removes the copy.
const zv::Sprite* Take(const std::string& key, const zv::GameObject* tpl, Pose pose) {
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  if (!tpl || !zv::Pictures::available()) return nullptr;
  zv::GameObject* copy = zv::Instantiate(tpl, kStudio, zv::Quat::Identity());
  copy->SetActive(true);
  zv::PictureShot shot;
  if (pose == Pose::board) {
    // The deck tilted towards the camera, its nose up; the cell turns the
    // picture itself (RotateZModels) to rest on the diagonal and to spin.
    copy->transform.SetLocalEulerAngles({-62, 25, 0});
    shot.fill = 0.86f;  // room to turn inside its cell
  } else {
    // A three-quarter view, facing the camera.
    copy->transform.SetLocalEulerAngles({0, 155, 0});
    shot.cameraEuler = {8, 0, 0};
    if (auto* hero = copy->GetComponent<HeroController>()) {
      hero->SetupShowMenu(2);
      const HeroClip* clip = pose == Pose::exhausted ? hero->aniOhNoMenu : hero->aniIdleMenu;
      hero->CallAniMenu(clip, 1.0f, true);
      if (zv::Animation* anim = hero->aniHero.get()) {
        // The exhausted pose is the middle of its clip; the idle one its start.
        anim->Advance(pose == Pose::exhausted && clip ? clip->length * 0.5f : 0.0f);
        anim->Sample();
      }
      if (pose == Pose::exhausted && hero->modelIdelStun) hero->modelIdelStun->SetActive(true);
    }
    if (pose == Pose::exhausted) {
      // Bent over with its hands on its head: seen from the side and a little
      // lower, so the arms and the stars show.
      copy->transform.SetLocalEulerAngles({0, 135, 0});
      shot.cameraEuler = {-4, 0, 0};
      shot.width = 128;
      shot.height = 176;
    }
  }
  auto sprite = std::make_unique<zv::Sprite>();
  sprite->name = key;
  const bool taken = zv::Pictures::Take(*copy, shot, *sprite);
  copy->SetActive(false);
  zv::Destroy(copy);
  if (!taken) return nullptr;
  return (cache[key] = std::move(sprite)).get();
}

}  // namespace

const zv::Sprite* Character(const std::string& idHero) {
  return Take("hero:" + idHero, runparts::FindHeroTemplate(idHero), Pose::idle);
}

const zv::Sprite* Exhausted(const std::string& idHero) {
  return Take("tired:" + idHero, runparts::FindHeroTemplate(idHero), Pose::exhausted);
}

const zv::Sprite* Board(const std::string& idSkis) { return Take("board:" + idSkis, BoardTemplate(idSkis), Pose::board); }

void ForgetForTests() { Cache().clear(); }

}  // namespace heropictures
