// The gesture recogniser and the desktop keys (see swipe_recogniser.h).
#include "runner/swipe_recogniser.h"

#include <cmath>

#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "runner/hero_controller.h"
#include "state/modules.h"
#include "state/run_recorder.h"

using zv::Vec2;

// Registers the method under the name that InputButtonDown passes to Invoke. The two strings must
// stay equal, or the delayed call has nothing to find.
SwipeRecogniser::SwipeRecogniser() { Method("ResetDoubleTap", &SwipeRecogniser::ResetDoubleTap); }

// Keeps a copy of the thresholds as they stand at wake-up, so later changes to minSwipeDistX and
// minSwipeDistY leave these two alone.
void SwipeRecogniser::Awake() {
  originSwipeDistX = minSwipeDistX;
  originSwipeDistY = minSwipeDistY;
}

HeroController* SwipeRecogniser::Hero() const {
  zv::GameObject* g = Modules::mainCharacter.get();
  return g ? g->GetComponent<HeroController>() : nullptr;
}

// Swipes, double taps, keys and replayed commands all go out through here. Without a runner the
// command is dropped before it reaches the record, so the record holds just what a runner was
// given.
void SwipeRecogniser::Send(uint8_t command) {
  HeroController* hero = Hero();
  if (!hero) return;
  RunRecorder::RunnerCommand(command);
  // The byte carries a move code plus the kQueued bit, so the bit is read first and then masked
  // off for the switch.
  const bool queue = command & runner_command::kQueued;
  switch (command & ~runner_command::kQueued) {
    case runner_command::kLeft: hero->MoveLeft(queue); break;
    case runner_command::kRight: hero->MoveRight(queue); break;
    case runner_command::kUp: hero->MoveUp(queue); break;
    case runner_command::kDown: hero->MoveDown(queue); break;
    default: hero->UseSkis(); break;
  }
}

namespace {
// Screen pixels per reference pixel: the UI canvas's own fit, the same along both
// axes, so a swipe needs the same travel in every direction on any window shape.
float ReferenceScale() {
  // Worked out again on each call, so the thresholds follow the screen size that the device
  // reports at that moment.
  zv::Vec2 screen{static_cast<float>(zv::Device::screenWidth), static_cast<float>(zv::Device::screenHeight)};
  return zv::Canvas::FitScale(screen, Modules::KTCScenes);
}
}  // namespace

// A press within 10 reference pixels of the waiting tap is a double tap; at a scale of 2 that is
// 20 screen pixels. An oldTap of (-1000, -1000) means no tap is waiting, so clearing it after the
// board call makes a third quick tap start a new pair. Either kind of press also arms a swipe from
// this point.
void SwipeRecogniser::InputButtonDown() {
  Vec2 p = pointer;
  if ((p - oldTap).Length() <= ReferenceScale() * 10.0f) {
    Send(runner_command::kBoard);
    oldTap = Vec2(-1000, -1000);
  } else {
    oldTap = p;
    Invoke("ResetDoubleTap", 0.25f);
  }
  startPos = p;
  firstSwipe = true;
}

// The longer axis picks the direction, and a tie counts as vertical. With a threshold of 50 and a
// scale of 2, a drag of (120, -30) passes 100 along x and sends right, while (90, -30) sends
// nothing yet and stays armed.
void SwipeRecogniser::InputButtonStay() {
  if (!firstSwipe) return;
  Vec2 p = pointer;
  float dx = p.x - startPos.x, dy = p.y - startPos.y;
  const char* direction = nullptr;
  if (std::fabs(dx) > std::fabs(dy)) {
    if (std::fabs(dx) <= minSwipeDistX * ReferenceScale()) return;
    direction = dx > 0 ? "right" : "left";
  } else {
    if (std::fabs(dy) <= minSwipeDistY * ReferenceScale()) return;
    direction = dy > 0 ? "up" : "down";
  }
  // InputButtonUp empties oldSwipe, so the first swipe after a release is queued. If a page calls
  // InputButtonDown again with no release between, the next swipe goes out without the flag.
  bool queue = oldSwipe.empty();
  oldSwipe = direction;
  const uint8_t flag = queue ? runner_command::kQueued : 0;
  switch (direction[0]) {
    case 'r': Send(runner_command::kRight | flag); break;
    case 'l': Send(runner_command::kLeft | flag); break;
    case 'u': Send(runner_command::kUp | flag); break;
    default: Send(runner_command::kDown | flag); break;
  }
  firstSwipe = false;
}

void SwipeRecogniser::InputButtonUp() {
  firstSwipe = false;
  oldSwipe.clear();
}

void SwipeRecogniser::ResetDoubleTap() { oldTap = Vec2(-1000, -1000); }

// An unset reference counts as closed, and so does a dialog whose parent is hidden, because
// activeInHierarchy looks at the whole chain of parents.
bool SwipeRecogniser::CheckNoMessageShow() const {
  const zv::Ref<zv::GameObject>* dialogs[] = {
      &mesSetting, &mesPauseGame, &mesSaveMeBox, &mesNotEnoughKey, &getSkisBox, &getKeysBox,
      &missionsBox, &challengeBox, &listLanguageBox, &mesCountTime, &rateBox, &shareFBBox,
      &inviteFBBox, &networkBox, &roomBox, &findOpponentsBox, &bonusFirstBox, &resultOnlineBox};
  for (const auto* d : dialogs)
    if (d->get() && (*d)->activeInHierarchy()) return false;
  return true;
}

void SwipeRecogniser::Update() {
  if (zv::Time::timeScale == 0) {
    // Disarms the swipe, so a finger held through the pause sends nothing afterwards until it is
    // lifted and pressed again. The return also keeps the back key unread while paused.
    InputButtonUp();
    return;
  }
  // A replay sends the recorded commands instead of reading the player's.
  if (RunRecorder::replaying()) {
    RunRecorder::ForEachRunnerCommand([this](uint8_t command) { Send(command); });
    HandleBackKey();
    return;
  }
  if (readPointerEvents) {
    for (const zv::PointerEvent& e : zv::Input::pointerEvents()) {
      if (e.id > 1) continue;  // the primary touch (or the mouse) only
      pointer = e.position;
      // Events are taken in their order, so a press, a long enough move and a release inside one
      // frame still make a swipe.
      if (e.phase == zv::PointerPhase::Down) InputButtonDown();
      else if (e.phase == zv::PointerPhase::Move) InputButtonStay();
      else InputButtonUp();
    }
    // Checks a held pointer once more at its current position, even in a frame that brought no
    // move event. If the swipe has already been sent, firstSwipe is false and this does nothing.
    if (zv::Input::pointerHeld()) {
      pointer = zv::Input::pointerPosition();
      InputButtonStay();
    }
  }
  HandleBackKey();
  if (readKeys) HandleKeys();
}

void SwipeRecogniser::HandleBackKey() {
  if (!zv::Input::backKeyDown() || !CheckNoMessageShow()) return;
  if (Modules::statusGame == StatusGame::play) {
    // Calling an empty std::function throws, so an unset button is skipped.
    if (buttonPauseGameClick) buttonPauseGameClick();
  } else if (Modules::statusGame == StatusGame::menu) {
    if (buttonSettingClick) buttonSettingClick();
  }
}

void SwipeRecogniser::HandleKeys() {
  using zv::Input;
  using zv::Key;
  using zv::PadButton;
  if (!Hero()) return;
  // Keys are swipes: always sent with checkMoreMove true, as a first swipe is.
  constexpr uint8_t q = runner_command::kQueued;
  if (Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::A) || Input::GetPadButtonDown(PadButton::DPadLeft))
    Send(runner_command::kLeft | q);
  if (Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::D) || Input::GetPadButtonDown(PadButton::DPadRight))
    Send(runner_command::kRight | q);
  if (Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::W) || Input::GetPadButtonDown(PadButton::DPadUp))
    Send(runner_command::kUp | q);
  if (Input::GetKeyDown(Key::Down) || Input::GetKeyDown(Key::S) || Input::GetPadButtonDown(PadButton::DPadDown))
    Send(runner_command::kDown | q);
  bool boardPress = Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Shift) ||
                    Input::GetPadButtonDown(PadButton::A) || Input::GetPadButtonDown(PadButton::B);
  if (boardPress) {
    // Unscaled time keeps the window in real seconds. Presses at 10.0, 10.2 and 10.4 call the
    // board once: the second is 0.2 after the first, and resetting to -1000 makes the third a new
    // first press.
    float now = zv::Time::unscaledTime;
    if (now - lastBoardPress_ <= doublePressTime) {
      Send(runner_command::kBoard);
      lastBoardPress_ = -1000.0f;
    } else {
      lastBoardPress_ = now;
    }
  }
}
