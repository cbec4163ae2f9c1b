// The loading scene's components: LoadDataGame loads the profile before anything
// else runs, ListResourcesGame hands icons, fonts and sound clips to the records,
// and LoadController builds the segment pool while the main scene loads in the
// background, then enters it on a tap.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "widgets/ui_access.h"
#include "platform/audio/audio.h"
#include "platform/object/component.h"
#include "platform/object/engine.h"

class LoadDataGame : public zv::ComponentT<LoadDataGame> {
 public:
  zv::Ref<zv::GameObject> listResources;
  void Awake() override;
};

class ListResourcesGame : public zv::ComponentT<ListResourcesGame> {
 public:
  // The players one-shot effects share (children of this object, which outlives
  // the loading scene so every later scene keeps them).
  std::vector<zv::Ref<zv::AudioSource>> audioSource;
  static constexpr int kEffectPlayers = 8;
  // The music's player, a child too: the loops play on every page and dialog.
  zv::Ref<zv::GameObject> musicPlayer;
  void Awake() override;
  void Start() override;
};

class LoadController : public zv::ComponentT<LoadController> {
 public:
  std::string nameSceneLoad = "MainGame";  // not used: the main scene is "GameMain"
  zv::Ref<zv::GameObject> poolTerrains, poolOthers;
  zv::Ref<zv::GameObject> effectPanel;
  zv::Ref<zv::GameObject> pressAnyKey;
  zv::Ref<zv::GameObject> progressBar;  // hidden when "Tap to play" takes its place
  ui::LabelRef _text;
  ui::ImageRef _slider;  // the bar's fill, 0 to 1 for 0 to 100
  int iLang = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  // True once the tap-to-play label is up.
  bool readyForTap() const { return readyForTap_; }

 private:
  std::shared_ptr<zv::SceneLoad> load_;
  bool readyForTap_ = false;
  bool tapped_ = false;
};

// The second loader: started by the scene, it builds the pool, fills its bar as
// the pool grows and loads the main scene once the pool is complete.
class LoadDataController2 : public zv::ComponentT<LoadDataController2> {
 public:
  std::string nameSceneLoad = "MainGame";
  zv::Ref<zv::GameObject> poolTerrains, poolOthers;
  ui::ImageRef imgProgress;
  zv::Color colorStart{1, 0.3f, 0.2f, 1}, colorEnd{0.2f, 0.8f, 0.3f, 1};
  zv::Ref<zv::GameObject> effectPanel;

  LoadDataController2();
  void CallStart();
  void CallRun();
  void CheckProgress();
  void NextScene();
};
