// FbController: brings up the social sign-in when its object wakes: initialises
// the provider once (with a callback that marks the application active when it
// is ready, and one that stops the game clock while the provider's own screens
// cover the game), or tells an initialised provider the application is active.
// No social network offers a sign-in for the desktop, so no provider is
// installed unless one is given; buttons that need a signed-in account ask
// SignInAvailable and stay hidden without one.
#pragma once
#include <functional>
#include <string>

#include "platform/object/component.h"

class SocialSignIn {
 public:
  virtual ~SocialSignIn() = default;
  virtual bool IsInitialized() const = 0;
  // onInit: the provider is ready; onHideUnity(shown): the game is visible again or covered.
  virtual void Init(const std::string& locale, std::function<void()> onInit, std::function<void(bool)> onHideUnity) = 0;
  virtual void ActivateApp() = 0;
};

class FbController : public zv::ComponentT<FbController> {
 public:
  static inline SocialSignIn* provider = nullptr;  // none on the desktop

  void Awake() override;
  // True when a sign-in provider is installed.
  static bool SignInAvailable() { return provider != nullptr; }
  void InitCallback();
  void OnHideUnity(bool isGameShown);
};
