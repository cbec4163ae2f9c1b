// Scene objects the run operations and the dialogs reach that the game-state
// record does not carry: the main camera (track stream, camera, fog), the main
// page's object and its dialogs. The main page publishes them when it wakes.
#pragma once
#include "platform/object/game_object.h"

class PageMainGame;
class EnemyController;
class LoadListEnemy;

struct RunScene {
  static inline zv::Ref<zv::GameObject> myCamera;
  static inline zv::Ref<zv::GameObject> mainPage;  // carries PageMainGame
  static inline zv::Ref<zv::GameObject> mesPauseGame;
  static inline zv::Ref<zv::GameObject> mesCountTime;
  static inline zv::Ref<EnemyController> enemy;  // the pursuer, started with each run
  static inline zv::Ref<LoadListEnemy> rivals;    // told the end of each run

  static PageMainGame* Page();
  static void ResetForTests() {
    myCamera.reset();
    mainPage.reset();
    mesPauseGame.reset();
    mesCountTime.reset();
    enemy.reset();
    rivals.reset();
  }
};

// The device back key, taken once per frame: the first page or dialog that acts
// on it consumes it, so one press never moves through two pages.
bool TakeBackKey();
