// The social sign-in's start (see fb_controller.h).
#include "services/fb_controller.h"

#include "platform/time/time.h"

// Starts the provider or, if it is already initialised, activates the application; later provider
// callbacks activate it or switch the game clock between 0 and 1.
void FbController::Awake() {
  SocialSignIn* p = provider;
  if (!p) return;
  if (p->IsInitialized()) {
    p->ActivateApp();
    return;
  }
  // The callbacks may outlive this component, so they look it up through a Ref.
  zv::Ref<FbController> self(this);
  p->Init(
      "en_US",
      [self] {
        if (FbController* c = self.get()) c->InitCallback();
      },
      [self](bool shown) {
        if (FbController* c = self.get()) c->OnHideUnity(shown);
      });
}

void FbController::InitCallback() {
  if (provider && provider->IsInitialized()) provider->ActivateApp();
}

void FbController::OnHideUnity(bool isGameShown) { zv::Time::timeScale = isGameShown ? 1.0f : 0.0f; }
