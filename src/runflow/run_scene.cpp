// Scene references of the run flow and the once-per-frame back key.
#include "runflow/run_scene.h"

#include "meta/page_main_game.h"
#include "platform/time/time.h"

PageMainGame* RunScene::Page() { return mainPage ? mainPage->GetComponent<PageMainGame>() : nullptr; }

bool TakeBackKey() {
  static int takenFrame = -1;
  if (!ui::BackKeyDown() || takenFrame == zv::Time::frameCount) return false;
  takenFrame = zv::Time::frameCount;
  return true;
}
