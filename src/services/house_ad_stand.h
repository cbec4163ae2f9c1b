// HouseAdStand: the turning stand the house ads show their item on. A copy of the
// character or board turns on it, filmed by the stand's own camera into a
// picture (`sprite`) that the video page and the interstitial card show. The
// stand is far off the track, out of every other camera's reach, and its camera
// runs only while an ad page is up.
#pragma once
#include <memory>

#include "platform/object/component.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/ui/sprite.h"

class HouseAdStand : public zv::ComponentT<HouseAdStand> {
 public:
  static constexpr float kTurnSpeed = 40.0f;  // degrees a second
  zv::Ref<zv::Camera> camera;      // films the turntable, from beside it
  zv::Ref<zv::GameObject> turntable;
  zv::Ref<zv::GameObject> shown;   // the copy on the turntable
  // The camera's target and the picture showing it (shared, as components are copyable).
  std::shared_ptr<zv::RenderTexture> picture = std::make_shared<zv::RenderTexture>(320, 320);
  std::shared_ptr<zv::Sprite> sprite = std::make_shared<zv::Sprite>();
  static inline HouseAdStand* Instance = nullptr;

  HouseAdStand();
  void Awake() override { Instance = this; }
  void OnDestroy() override;
  void Update() override;
  // Puts a copy of item `item` (characters first, then boards) on the stand and
  // starts filming; false when there is no such item.
  bool Show(int item);
  void Hide();
};
