// Scene references of the run flow and the once-per-frame back key.
#include "runflow/run_scene.h"

#include "meta/page_main_game.h"
#include "platform/object/engine.h"
#include "platform/time/time.h"

PageMainGame* RunScene::Page() { return mainPage ? mainPage->GetComponent<PageMainGame>() : nullptr; }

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
