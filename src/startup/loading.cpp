// Start-up: profile, resources, segment pool and the background load of the main scene.
#include "startup/loading.h"

#include <algorithm>

#include "art/icons.h"
#include "art/sounds.h"
#include "localisation/all_languages.h"
#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/time/startup_times.h"
#include "platform/time/time.h"
#include "runflow/run_parts.h"
#include "widgets/generic_components.h"
#include "state/modules.h"

void LoadDataGame::Awake() {
  zv::Device::sleepTimeout = -2;  // the system setting
  zv::Time::timeScale = 1;
  Modules::UpdateTotalUseGame();
  Modules::LoadDataSave();
  Modules::listResources = listResources;
}

// This object outlives the loading scene, and the players are made as its children so that they
// stay with it. Players that are already assigned are kept, and only the absent ones are made.
void ListResourcesGame::Awake() {
  zv::Engine::Get().DontDestroyOnLoad(gameObject());
  if (!musicPlayer) {
    musicPlayer = zv::Engine::Get().CreateGameObject("MusicPlayer", transform());
    musicPlayer->AddComponent<zv::AudioSource>()->loop = true;
  }
  if (!audioSource.empty()) return;
  // Makes EffectPlayer0 to EffectPlayer7, one source each, so several effects can sound at once.
  for (int i = 0; i < kEffectPlayers; ++i) {
    zv::GameObject* player = zv::Engine::Get().CreateGameObject("EffectPlayer" + std::to_string(i), transform());
    audioSource.push_back(player->AddComponent<zv::AudioSource>());
  }
}

void ListResourcesGame::Start() {
  auto& audio = zv::AudioSystem::Get();
  art::MakeEffects();  // every effect now, so none is made in the middle of a run
  // Awake has made or kept these players by now; Start only passes them on to Modules.
  Modules::audioSource = audioSource;
  Modules::musicPlayer = musicPlayer;
  // The composed music the build rendered; the synthesised loops when it is missing.
  auto music = [&audio](const char* file, const char* fallback) {
    const zv::AudioClip* piece = audio.Music(file);
    return piece ? piece : art::Clip(fallback);
  };
  // The menu and the run share one fallback, so without composed music both play the same loop.
  Modules::audioMenu = music("menu", "audioBackgrond");
  Modules::audioBackgrond = music("run", "audioBackgrond");
  Modules::audioRoadBonus = music("bonus_road", "audioRoadBonus");
  Modules::audioButton = art::Clip("audioButton");
  Modules::audioTapPlay = art::Clip("audioTapPlay");
  Modules::audioOpenBox = music("stinger_box", "audioOpenBox");
  Modules::audioSwipeMove = art::Clip("audioSwipeMove");
  Modules::audioSwipeUp = art::Clip("audioSwipeUp");
  Modules::audioSwipeDown = art::Clip("audioSwipeDown");
  Modules::audioUpSkis = art::Clip("audioUpSkis");
  Modules::audioCollider = art::Clip("audioCollider");
  Modules::audioColliderDie = art::Clip("audioColliderDie");
  Modules::audioSurprise = art::Clip("audioSurprise");
  Modules::audioShowMessage = art::Clip("audioShowMessage");
  Modules::audioRocket = art::Clip("audioRocket");
  Modules::audioCable = art::Clip("audioCable");
  Modules::audioTrapoline = art::Clip("audioTrapoline");
  Modules::audioBrokenGlass = art::Clip("audioBrokenGlass");
  Modules::audioParReborn = music("stinger_revive", "audioParReborn");
  Modules::audioParColSkis = art::Clip("audioParColSkis");
  Modules::audioBonusText = art::Clip("audioBonusText");
  Modules::audioEatBonusBox = art::Clip("audioEatBonusBox");
  Modules::audioHighScore = music("stinger_high_score", "audioHighScore");
  // The timer panels' icons, indexed as the power-ups open their panels.
  Modules::listIconItem.clear();
  // The position in this list is the index, so hoverboard is 0 and hoverbike is 5. Changing the
  // order would put the wrong icon on a panel. The list is cleared first so that a second Start
  // does not append a second set.
  for (const char* name : {"hoverboard", "sneakers", "magnet", "jetpack", "multiplier", "hoverbike"})
    Modules::listIconItem.push_back(art::GetIcon(name));
  Modules::iconHeadStart = art::GetIcon("headstart");
  Modules::iconScoreBooster = art::GetIcon("scorebooster");
  Modules::iconAvatarNull = art::GetIcon("avatar");
  AllLanguages::listIconLang.clear();
  // One flag for each language code, in the same order, so that a flag and its language share an
  // index.
  for (const std::string& code : AllLanguages::listLangShort) AllLanguages::listIconLang.push_back(art::GetIcon("flag_" + code));
  zv::Device::targetFrameRate = 60;
}

void LoadController::Awake() {
  if (pressAnyKey) pressAnyKey->SetActive(false);
}

void LoadController::Start() {
  // Both pools survive the change to the main scene.
  if (poolOthers) zv::Engine::Get().DontDestroyOnLoad(poolOthers.get());
  // Both pool objects are in Modules before PoolCallStart begins the build; LoadDataController2
  // keeps the same order.
  Modules::poolTerrains = poolTerrains;
  Modules::poolOthers = poolOthers;
  runparts::PoolCallStart();
  load_ = zv::Engine::Get().LoadSceneAsync("GameMain");
  // Holds the loaded scene back until the tap. While it is held, progress stops at 0.9, which is
  // why Update treats 0.9 as complete.
  load_->allowSceneActivation = false;
  iLang = Modules::indexLanguage;
  zv::Device::sleepTimeout = -1;
  zv::Device::vSyncCount = 1;
}

void LoadController::Update() {
  if (!load_ || load_->isDone) return;
  // Stretches 0 to 0.9 over the whole bar: a progress of 0.45 gives 0.5 and the text "50 %". The
  // pool is not part of this figure, so the bar can stand at 100 % while the pool is still
  // growing.
  float p = zv::mathf::Clamp01(load_->progress / 0.9f);
  ui::SetFill(_slider, p);
  ui::SetText(_text, std::to_string(zv::mathf::RoundToInt(100.0 * p)) + " %");
  // Both the scene and the pool must be complete before a tap counts; input before that is
  // ignored.
  if (load_->progress < 0.9f || runparts::PoolPercent() < 1.0f) return;
  // Runs once, on the first frame when everything is ready. That frame goes on to the input test
  // below, so input arriving in it already counts.
  if (!readyForTap_) {
    readyForTap_ = true;
    zv::startup::MarkTapToPlay();
    ui::SetText(_text, "");
    if (progressBar) progressBar->SetActive(false);
    if (pressAnyKey) {
      pressAnyKey->SetActive(true);
      const auto& row = AllLanguages::menuTapToPlay;
      // A language index outside the row gives an empty label instead of a read past its end.
      ui::SetText(ui::LabelOf(pressAnyKey.get()), iLang >= 0 && iLang < static_cast<int>(row.size()) ? row[iLang] : "");
    }
  }
  bool anyInput = !zv::Input::pointerEvents().empty() || zv::Input::GetKeyDown(zv::Key::Space) ||
                  zv::Input::GetKeyDown(zv::Key::Escape);
  // Update keeps running until the scene has been entered, so tapped_ keeps further input from
  // starting the closing effect again.
  if (!anyInput || tapped_) return;
  tapped_ = true;
  if (effectPanel) {
    // The panel is made active before its component is told to close.
    effectPanel->SetActive(true);
    if (auto* overlay = effectPanel->GetComponent<RunEffectPanel>()) overlay->CallClose();
  }
  load_->allowSceneActivation = true;
}

// The strings given to Invoke below are these names, so a method renamed here must be renamed
// there too.
LoadDataController2::LoadDataController2() {
  Method("CallStart", &LoadDataController2::CallStart);
  Method("CallRun", &LoadDataController2::CallRun);
  Method("CheckProgress", &LoadDataController2::CheckProgress);
  Method("NextScene", &LoadDataController2::NextScene);
}

// Starts a chain of timed calls: CallRun after 1 second, then CheckProgress every 0.02 seconds,
// then NextScene 1.2 seconds after the pool is full. No tap is needed.
void LoadDataController2::CallStart() {
  Modules::poolTerrains = poolTerrains;
  Modules::poolOthers = poolOthers;
  if (poolOthers) zv::Engine::Get().DontDestroyOnLoad(poolOthers.get());
  Invoke("CallRun", 1.0f);
}

void LoadDataController2::CallRun() {
  runparts::PoolCallStart();
  Invoke("CheckProgress", 0.02f);
}

void LoadDataController2::CheckProgress() {
  float fill = runparts::PoolPercent();
  ui::SetFill(imgProgress, fill);
  // The colour moves with the fill: halfway between the default colours is 0.6, 0.55, 0.25. Only
  // the colour's share is clamped here; the bar gets the raw value.
  ui::SetImageColor(imgProgress, zv::Color::Lerp(colorStart, colorEnd, zv::mathf::Clamp01(fill)));
  if (fill >= 1) {
    if (effectPanel) {
      effectPanel->SetActive(true);
      if (auto* overlay = effectPanel->GetComponent<RunEffectPanel>()) overlay->CallClose();
    }
    // The delay leaves the closing effect time to play. CheckProgress is not scheduled again on
    // this branch, so the scene change is requested once.
    Invoke("NextScene", 1.2f);
  } else {
    Invoke("CheckProgress", 0.02f);
  }
}

void LoadDataController2::NextScene() {
  // Drops calls still waiting, so that none of the chain fires while the scene changes.
  CancelInvoke();
  zv::Engine::Get().LoadScene(nameSceneLoad);
}
