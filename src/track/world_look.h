// Components that only change how the world looks: the drifting curvature, fog
// that thins as the runner climbs, the turning sky, fence lights that change
// colour, the blob shadow under the runner and an attached decoration model.
#pragma once
#include <memory>

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "track/world_look_bridge.h"

class CurvedController : public zv::ComponentT<CurvedController> {
 public:
  CurvedWorldValues* myCurved = nullptr;  // fetched when the component starts
  float minXBend = 0, maxXBend = 0, minYBend = 0, maxYBend = 0;
  float minXBias = 0, maxXBias = 0, minYBias = 0, maxYBias = 0;
  zv::Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
  zv::Vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
  bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
  float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;

  void Start() override;
  void FixedUpdate() override;
};

class ChangeHeightFog : public zv::ComponentT<ChangeHeightFog> {
 public:
  float maxHeight = 50.0f;
  zv::Vec2 fogOrigin{70, 130};
  zv::Vec2 fogMinValue{0, 30};
  std::shared_ptr<LookMaterial> matBGFakeCity;
  zv::Color colorOrigin{1, 1, 1, 1};

  void ResetValue();
  void FixedUpdate() override;
};

class RotateSkyBox : public zv::ComponentT<RotateSkyBox> {
 public:
  std::shared_ptr<LookMaterial> myMatSky;
  float speed = 1.0f;
  void Update() override;
};

class ChangeLightFence : public zv::ComponentT<ChangeLightFence> {
 public:
  std::shared_ptr<LookMaterial> lightRed, lightGreen, lightYellow;
  zv::Vec2 timeChange{5, 10};
  bool lightRedNow = true;
  bool lightYellowNow = false;
  zv::Ref<zv::GameObject> myMesh;
  std::shared_ptr<LookMaterial> lightNow;  // the one shown

  ChangeLightFence();
  void Start() override;
  void UpdateNewLight();

 private:
  void Show(const std::shared_ptr<LookMaterial>& m);
};

class ShadowFixed : public zv::ComponentT<ShadowFixed> {
 public:
  zv::Ref<zv::GameObject> fakeShadow;
  zv::Ref<zv::GameObject> pointRaycast;
  uint32_t colliderAllow = 0;
  zv::Ref<zv::GameObject> shadowShow;
  zv::Vec3 hit{};

  void SetActiveShadow(bool show);
  void RemoveShadow();
  void Update() override;
};

class AddChangeMesh : public zv::ComponentT<AddChangeMesh> {
 public:
  zv::Ref<zv::GameObject> objectCheck;
  void Start() override;
};
