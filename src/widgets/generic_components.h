// Small components shared by dialogs and loading screens: the animated loading
// label, the transition overlay, the close-and-hide and show-sound hooks called
// by dialog animations, and the self-hiding helpers.
#pragma once
#include <string>

#include "widgets/ui_access.h"
#include "platform/object/component.h"

// "Loading", "Loading.", "Loading..", "Loading...", one step a second.
class TextLoading : public zv::ComponentT<TextLoading> {
 public:
  ui::LabelRef textLoading;
  std::string originText = "Loading";
  int numDots = 0;

  TextLoading();
  void CallStart();
  void UpdateText();
};

// A full-screen overlay that fades in when it starts (and then removes itself)
// or closes on request.
class RunEffectPanel : public zv::ComponentT<RunEffectPanel> {
 public:
  bool startOpen = true;
  float timeRun = 1.1f;
  void Start() override;
  void CallClose();
};

// Animation events of a dialog: hide it at the end of its closing animation, play
// the dialog sound when it opens.
class DeactiveMessageBox : public zv::ComponentT<DeactiveMessageBox> {
 public:
  DeactiveMessageBox();
  void DeactiveBox();
  void PlayAudioShow();
};

class DisableMe : public zv::ComponentT<DisableMe> {
 public:
  DisableMe();
  void DisableObjects();
};

// Hides its object on the first fixed step in which its image shows a picture.
class AutoDisableMe : public zv::ComponentT<AutoDisableMe> {
 public:
  ui::ImageRef imageCheck;
  void FixedUpdate() override;
};

class PlayAudioOnEnable : public zv::ComponentT<PlayAudioOnEnable> {
 public:
  void OnEnable() override;
};

class SplashManager : public zv::ComponentT<SplashManager> {};
