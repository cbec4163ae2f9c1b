// The pause dialog and the 3-2-1 countdown that resumes the run: MessagePauseGame
// stops the game clock; resuming shows MessageTimeCount, whose copied effect
// (UpdateCountTime) counts down in real time and restarts the clock.
#pragma once
#include "widgets/ui_access.h"
#include "platform/object/component.h"

class MessagePauseGame : public zv::ComponentT<MessagePauseGame> {
 public:
  zv::Ref<zv::GameObject> countTimeResume;
  zv::Ref<zv::GameObject> effectCount;
  ui::LabelRef textPaused, textResume, textSetting, textGoHome, textButUpVideo;

  MessagePauseGame();
  void Update() override;
  void ShowMessageBox();
  void ButtonCloseClick();
  void ButtonHomeClick();
  void ChangeAllLanguage();
};

class MessageTimeCount : public zv::ComponentT<MessageTimeCount> {
 public:
  zv::Ref<zv::GameObject> effectTimeShow;
  zv::Vec3 pointShow{0, -35, 0};
  int numberBegin = 3;
  ui::LabelRef textStartIn;

  void StartCount();
};

class UpdateCountTime : public zv::ComponentT<UpdateCountTime> {
 public:
  zv::Ref<zv::GameObject> parentMe;
  int timeBegin = 3;
  ui::LabelRef myText;
  // Real seconds between count steps (the effect's pulse).
  float stepSeconds = 1.0f;

  UpdateCountTime();
  void Start() override;
  void Update() override;
  void UpdateValueCount();

 private:
  float pulse_ = 0;  // real seconds since the last step
};
