// The loading scene's art: the chosen character on the road of the scenery to be
// run, the skyline behind, and a panel of tips (startup/loading_showcase.h).
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "scenes/world.h"
#include "startup/loading_showcase.h"
#include "track/world_look.h"

namespace scenes {

void BuildLoadingArt(zv::Scene& scene, zv::Transform* ui, zv::GameObject* plainBackground) {
  const TrackContent* content = WorldTrackContent();
  if (!content) return;  // without the world, the plain background stays
  if (plainBackground) plainBackground->SetActive(false);

  zv::GameObject* world = scene.CreateGameObject("LoadingWorld");
  zv::GameObject* cam = scene.CreateGameObject("LoadingCamera", &world->transform);
  zv::Camera* camera = cam->AddComponent<zv::Camera>();
  camera->fieldOfView = 50;
  // Looking down a little, so the character stands above the bar and the tips.
  cam->transform.localPosition = {0, 2.3f, -6.5f};
  cam->transform.SetLocalEulerAngles({10, 0, 0});
  // The sky turns as on the menu, its clouds drifting.
  cam->AddComponent<RotateSkyBox>()->speed = kSkyTurnSpeed;

  // The road: the scenery's ground with its lane lines and kerbs, into the fog.
  auto road = std::make_shared<zv::Material>(zv::Color{1, 1, 1, 1});
  zv::GameObject* ground = scene.CreateGameObject("Road", &world->transform);
  ground->AddComponent<zv::MeshRenderer>(zv::MeshBuilder().Box({0, -0.5f, 100}, {15, 1, 240}, {1, 1, 1, 1}).Build(), road);
  zv::MeshBuilder marks;
  for (float z = -8; z < 200; z += 6)
    for (float x : {-2.5f, 2.5f}) marks.Box({x, 0.01f, z}, {0.18f, 0.02f, 2.4f}, zv::Color::Hex(0xE8E8E8));
  for (float x : {-7.9f, 7.9f}) marks.Box({x, 0.15f, 100}, {0.8f, 0.3f, 240}, zv::Color::Hex(0xC7CCD2));
  marks.Box({0, -0.6f, 100}, {400, 1, 240}, zv::Color::Hex(0x9AA0A8));
  scene.CreateGameObject("Marks", &world->transform)
      ->AddComponent<zv::MeshRenderer>(marks.Build(), std::make_shared<zv::Material>(zv::Color{1, 1, 1, 1}));

  zv::GameObject* stage = scene.CreateGameObject("Stage", &world->transform);
  auto* showcase = world->AddComponent<LoadingShowcase>();
  showcase->content = content;
  showcase->stage = stage;
  showcase->road = ground;
  showcase->camera = cam;

  // The tips, on a panel above the bottom edge.
  zv::GameObject* panel = UIObject("TipPanel", ui, {0.5f, 0}, {0, 100}, {440, 110});
  AddPanel(panel, colors::kPanel)->raycastTarget = false;
  zv::Label* tip = ChildLabel("Tip", &panel->transform, "", 24);
  tip->gameObject()->GetComponent<zv::RectTransform>()->Stretch(18, 10, 18, 10);
  panel->AddComponent<LoadingTips>()->label = tip;
}

}  // namespace scenes
