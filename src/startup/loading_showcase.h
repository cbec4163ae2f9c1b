// The loading scene's art while the pool builds: the chosen character idling on
// the road of the scenery the player will run first, its skyline behind, and tips
// that turn over in the player's language.
#pragma once
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "widgets/ui_access.h"

struct TrackContent;
class WorldDistance;

// Puts the scene's pieces on the saved scenery and the chosen character when the
// profile has been read (at Start).
class LoadingShowcase : public zv::ComponentT<LoadingShowcase> {
 public:
  const TrackContent* content = nullptr;
  zv::Ref<zv::GameObject> camera;    // the skyline of the saved scenery is built on it
  zv::Ref<WorldDistance> distance;   // made at Start
  zv::Ref<zv::GameObject> stage;     // the character stands here
  zv::Ref<zv::GameObject> road;      // tinted with the scenery's ground
  zv::Ref<zv::GameObject> shown;     // the character shown
  float swayDegrees = 18, swaySeconds = 6;

  void Start() override;
  void Update() override;
};

// Shows one tip after another, fading between them.
class LoadingTips : public zv::ComponentT<LoadingTips> {
 public:
  ui::LabelRef label;
  float secondsEach = 4.0f;
  float fadeSeconds = 0.35f;

  // The tip shown now (an index into the language table's loadingTips).
  int tip() const { return tip_; }
  void Start() override;
  void Update() override;

 private:
  void Show(int tip);
  int tip_ = 0;
  float shownFor_ = 0;
  zv::Color color_{1, 1, 1, 1};
};
