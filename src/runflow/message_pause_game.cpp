// The pause dialog and the resume countdown.
#include "runflow/message_pause_game.h"

#include "pursuer/load_list_enemy.h"

#include "localisation/all_languages.h"
#include "platform/object/engine.h"
#include "platform/time/time.h"
#include "runflow/modules_run.h"
#include "runflow/back_key.h"
#include "state/boundary.h"
#include "state/run_recorder.h"

// Freezes the game while the pause dialog is open and brings it back either through a countdown or
// by going home. Pausing sets the time scale to 0; resuming leaves it there while MessageTimeCount
// creates a copy of the counting effect, and that copy's UpdateCountTime restarts the clock when
// it reaches zero. Without a countdown object, the clock restarts at once.
MessagePauseGame::MessagePauseGame() {
  Method("ButtonCloseClick", &MessagePauseGame::ButtonCloseClick);
  Method("ButtonHomeClick", &MessagePauseGame::ButtonHomeClick);
}

void MessagePauseGame::ChangeAllLanguage() {
  ui::SetText(textPaused, ui::Lang(AllLanguages::playPaused), ui::FontA());
  ui::SetText(textResume, ui::Lang(AllLanguages::playResume), ui::FontA());
  ui::SetText(textSetting, ui::Lang(AllLanguages::playSetting), ui::FontA());
  ui::SetText(textGoHome, ui::Lang(AllLanguages::playGoHome), ui::FontA());
  ui::SetText(textButUpVideo, ui::Lang(AllLanguages::menuUpVideo), ui::FontA());
}

void MessagePauseGame::ShowMessageBox() {
  ChangeAllLanguage();
  zv::Time::timeScale = 0;
}

// The back key while the dialog is open resumes, like its resume button.
void MessagePauseGame::Update() {
  if (countTimeResume && countTimeResume->activeSelf()) return;  // already counting down
  if (TakeBackKey()) ButtonCloseClick();
}

// The effect is handed over before StartCount, which creates nothing without it.
void MessagePauseGame::ButtonCloseClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ui::SetTrigger(gameObject(), "TriClose");
  // Without a closing animation the dialog hides itself here.
  if (!ui::HasAnimator(gameObject())) gameObject()->SetActive(false);
  if (!countTimeResume) {
    zv::Time::timeScale = 1;
    return;
  }
  countTimeResume->SetActive(true);
  if (auto* count = countTimeResume->GetComponent<MessageTimeCount>()) {
    count->effectTimeShow = effectCount;
    count->StartCount();
  }
}

void MessagePauseGame::ButtonHomeClick() {
  RunRecorder::RunEnds();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ModulesRun::CheckShowAds();
  zv::Time::timeScale = 1;
  ModulesRun::UpdateIndexRunTerrain();
  if (Modules::scorePlayer > Modules::totalScore) {
    Modules::totalScore = Modules::scorePlayer;
    Modules::SaveScore();
  }
  Modules::totalCoin += Modules::coinPlayer;
  Modules::SaveCoin();
  // A run banked from the pause is a run like any other: it counts as the best
  // run and goes to the score service, so the boards know the best it may set.
  LoadListEnemy* rivals = LoadListEnemy::InScene();
  Modules::NoteRunScore(Modules::scorePlayer, rivals ? rivals->runSeconds : 0);
  if (rivals) rivals->RunEnded();
  gameObject()->SetActive(false);
  Modules::autoTapPlay = false;
  Boundary::Get().resetMainPage();
}

// The copy needs parentMe to hide this object at the end, and timeBegin before its Start writes
// the first number.
void MessageTimeCount::StartCount() {
  ui::SetText(textStartIn, ui::Lang(AllLanguages::playStartIn), ui::FontA());
  if (!effectTimeShow) return;
  zv::GameObject* copy = zv::Instantiate(effectTimeShow.get(), pointShow, zv::Quat::Identity());
  copy->transform.SetParent(&transform()->gameObject()->transform, false);
  copy->transform.localPosition = pointShow;
  copy->SetActive(true);
  if (auto* count = copy->GetComponent<UpdateCountTime>()) {
    count->parentMe = gameObject();
    count->timeBegin = numberBegin;
  }
}

UpdateCountTime::UpdateCountTime() { Method("UpdateValueCount", &UpdateCountTime::UpdateValueCount); }

void UpdateCountTime::Start() {
  if (!ui::HasLabel(myText)) myText = ui::LabelOf(gameObject());
  ui::SetText(myText, std::to_string(timeBegin));
  pulse_ = 0;
}

// The effect's pulse runs on real time: the game clock is stopped meanwhile.
void UpdateCountTime::Update() {
  // The remainder carries over: with a step of 1, a pulse of 1.03 leaves 0.03. At most one step is
  // taken per frame.
  pulse_ += zv::Time::unscaledDeltaTime;
  if (pulse_ < stepSeconds) return;
  pulse_ -= stepSeconds;
  UpdateValueCount();
}

// Starting from 3, the label goes 3, 2, 1, and the third call reaches 0 and ends the count. Hiding
// parentMe also lets the dialog's Update take the back key again.
void UpdateCountTime::UpdateValueCount() {
  if (gameObject()->destroyed()) return;
  timeBegin -= 1;
  ui::SetText(myText, std::to_string(timeBegin));
  if (timeBegin >= 1) return;
  zv::Time::timeScale = 1;
  if (parentMe) parentMe->SetActive(false);
  zv::Destroy(gameObject());
}
