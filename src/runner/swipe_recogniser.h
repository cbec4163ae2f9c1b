// SwipeRecogniser: the main page's gesture recogniser. It turns pointer events
// into at most one runner command per touch (swipes left, right, up, down) and a
// quick double tap into the hoverboard call. Whether a command has an effect is
// the runner's decision; the recogniser works in every game state. While the game
// is paused (time scale 0) it only resets itself every frame.
//
// Desktop players also get keys: arrows and WASD send the four swipes (queued like
// a swipe), a quick double press of Space or Shift calls the hoverboard like a
// double tap; a gamepad's d-pad and its A / B buttons do the same.
//
// Every command sent goes into the run's record; a replay sends the recorded
// ones instead of reading the pointer and keys.
//
// The main page owns one of these. By default it reads the runtime's pointer
// events itself; a page that routes its touch area's events can clear
// readPointerEvents and call InputButtonDown / Stay / Up directly.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

class SwipeRecogniser : public zv::ComponentT<SwipeRecogniser> {
 public:
  zv::Vec2 startPos{0, 0};
  zv::Vec2 oldTap{-1000, -1000};
  float minSwipeDistX = 50.0f;
  float minSwipeDistY = 50.0f;
  float originSwipeDistX = 50.0f;
  float originSwipeDistY = 50.0f;
  bool firstSwipe = false;
  std::string oldSwipe;

  bool readPointerEvents = true;
  bool readKeys = true;
  // Seconds within which a second Space / Shift / pad press calls the hoverboard.
  float doublePressTime = 0.25f;

  // The page's dialogs: the back key is ignored while any of them is active.
  zv::Ref<zv::GameObject> mesSetting, mesPauseGame, mesSaveMeBox, mesNotEnoughKey, getSkisBox, getKeysBox,
      missionsBox, challengeBox, listLanguageBox, mesCountTime, rateBox, shareFBBox, inviteFBBox, networkBox,
      roomBox, findOpponentsBox, bonusFirstBox, resultOnlineBox;
  // The page's pause and settings buttons (ButtonPauseGameClick, ButtonSettingClick).
  std::function<void()> buttonPauseGameClick;
  std::function<void()> buttonSettingClick;

  SwipeRecogniser();
  void Awake() override;
  void Update() override;

  void InputButtonDown();
  void InputButtonStay();
  void InputButtonUp();
  void ResetDoubleTap();
  bool CheckNoMessageShow() const;

  // The pointer position the operations read (the runtime's primary pointer, or
  // what the page last handed in).
  zv::Vec2 pointer{0, 0};

 private:
  class HeroController* Hero() const;
  // Sends a runner command (runner_command) to the runner, noting it in the run's record.
  void Send(uint8_t command);
  void HandleKeys();
  void HandleBackKey();
  float lastBoardPress_ = -1000.0f;
};
