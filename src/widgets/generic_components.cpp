// The small shared components of dialogs and loading screens.
#include "widgets/generic_components.h"

#include "localisation/all_languages.h"
#include "platform/object/engine.h"
#include "state/modules.h"

// Small UI hooks, several registered by name with Method so they can be called through a string,
// as Invoke does with UpdateText; that string must match the registered one.
TextLoading::TextLoading() { Method("UpdateText", &TextLoading::UpdateText); }

void TextLoading::CallStart() {
  originText = ui::Lang(AllLanguages::topLoading);
  // Drops a pending step, since UpdateText reschedules itself and a second CallStart would
  // otherwise leave two chains running.
  CancelInvoke("UpdateText");
  numDots = 0;
  Invoke("UpdateText", 0.25f);
}

void TextLoading::UpdateText() {
  // Cycles 1, 2, 3, 0, so the first text written after CallStart already has one dot.
  numDots = numDots + 1 >= 4 ? 0 : numDots + 1;
  ui::SetText(textLoading, originText + std::string(static_cast<size_t>(numDots), '.'));
  Invoke("UpdateText", 1.0f);
}

void RunEffectPanel::Start() {
  if (!startOpen) return;
  ui::SetTrigger(gameObject(), "TriOpen");
  // Removal is delayed by timeRun, which must outlast the opening animation.
  zv::Destroy(gameObject(), timeRun);
}

void RunEffectPanel::CallClose() { ui::SetTrigger(gameObject(), "TriClose"); }

DeactiveMessageBox::DeactiveMessageBox() {
  Method("DeactiveBox", &DeactiveMessageBox::DeactiveBox);
  Method("PlayAudioShow", &DeactiveMessageBox::PlayAudioShow);
}
void DeactiveMessageBox::DeactiveBox() { gameObject()->SetActive(false); }
void DeactiveMessageBox::PlayAudioShow() { Modules::PlayAudioClipFree(Modules::audioShowMessage, false); }

DisableMe::DisableMe() { Method("DisableObjects", &DisableMe::DisableObjects); }
void DisableMe::DisableObjects() { gameObject()->SetActive(false); }

void AutoDisableMe::FixedUpdate() {
  if (ui::ImageSprite(imageCheck)) gameObject()->SetActive(false);
}

void PlayAudioOnEnable::OnEnable() { Modules::PlayAudioClipFree(Modules::audioBonusText, false); }
