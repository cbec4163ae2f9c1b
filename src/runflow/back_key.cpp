// The once-per-frame back key (back_key.h).
#include "runflow/back_key.h"

#include "platform/object/engine.h"
#include "platform/time/time.h"
#include "widgets/ui_access.h"

// Frame numbers start again when the engine is reset (a game started anew in the
// same process), so the frame a key was taken on is told apart by the reset too.
bool TakeBackKey() {
  static int takenFrame = -1, takenReset = -1;
  const int reset = zv::Engine::resetCount();
  if (!ui::BackKeyDown() || (takenFrame == zv::Time::frameCount && takenReset == reset)) return false;
  takenFrame = zv::Time::frameCount;
  takenReset = reset;
  return true;
}
