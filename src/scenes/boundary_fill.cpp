// The boundary table's entries (boundary_fill.h). Each entry is set here once;
// nothing else in src/ assigns them (tests/scenes/boundary_test.cpp checks both).
#include "scenes/boundary_fill.h"

#include "meta/button_item_buy.h"
#include "meta/missions_controller.h"
#include "meta/page_main_game.h"
#include "meta/reward_dialogs.h"
#include "runflow/message_save_me.h"
#include "runflow/modules_run.h"
#include "runflow/run_parts.h"
#include "runner/hero_controller.h"
#include "scenes/world.h"
#include "state/modules.h"
#include "track/barrier_controller.h"
#include "track/high_items_controller.h"
#include "track/item_information.h"
#include "track/magnet_controller.h"
#include "track/terrain_controller.h"

namespace scenes {

namespace {

// The track stream on the main camera.
TerrainController* Stream() { return Modules::myCamera ? Modules::myCamera->GetComponent<TerrainController>() : nullptr; }

// Finds a component on the main page's own object, or gives null when there is no page or it has
// no such component.
template <class T>
T* OnMainPage() {
  return Modules::mainPage ? Modules::mainPage->GetComponent<T>() : nullptr;
}

// The lambdas capture nothing. Each looks up its runner, page, camera or pool when it is called,
// so one table stays valid while those objects come and go. An entry that finds its target missing
// skips the call, so callers need not check first.
Boundary Fill() {
  Boundary b;
  // The runner asks the track and its pickups.
  b.readBarrier = ReadBarrier;
  b.resetBarrier = [](zv::GameObject* root) {
    if (auto* c = root ? root->GetComponent<BarrierController>() : nullptr) c->ResetBarrier();
  };
  // The result tells whether the object is a pickup at all, not whether it was hidden. Gates and
  // the tunnel's start and end answer true but stay active and are not reset; other kinds are
  // reset and switched off. An object without ItemInformation, or null, gives false.
  b.clearPickup = [](zv::GameObject* g) {
    auto* item = g ? g->GetComponent<ItemInformation>() : nullptr;
    if (!item) return false;
    TypeItems kind = item->typeItem;
    if (kind == TypeItems::nextGate || kind == TypeItems::startTunner || kind == TypeItems::endTunner) return true;
    item->ResetItem();
    g->SetActive(false);
    return true;
  };
  // The stream is a component of the main camera, so without a camera this request and the next
  // one do nothing.
  b.setBonusScene = [] {
    if (TerrainController* stream = Stream()) stream->SetBonusScene();
  };
  b.setNewScene = [](int index) {
    if (TerrainController* stream = Stream()) stream->SetNewScene(index);
  };

  // The runner's pickups.
  b.missionPickup = &Modules::TakeMissionsItem;
  // These entries need no lookup, so they point straight at the static functions.
  b.challengePickup = &Modules::TakeChallengeLetter;
  b.bonusMissionsChallenge = &Modules::BonusMissionsChallenge;

  // The runner asks the run flow, the pages and the dialogs.
  b.setAllowHoverbike = [](bool allow) { ModulesRun::SetAllowHoverbike(allow); };
  b.handleGameOver = [] { ModulesRun::HandleGameOver(); };
  b.resetHeightFog = [] { runparts::FogReset(); };
  b.showMissionsChallenge = [] {
    if (PageMainGame* page = MainPage()) page->ShowMissionsChallenge();
  };
  // The caller passes the dialog's object, and the prompt must sit on that object itself.
  b.startSaveMe = [](zv::GameObject* box) {
    if (auto* prompt = box ? box->GetComponent<MessageSaveMe>() : nullptr) prompt->StartShowMessage();
  };

  // The track asks the runner, the run flow and its sky pickups.
  b.groundNear = [] {
    // With no runner the answer is 0, which a caller cannot tell from real ground at height 0.
    HeroController* hero = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
    return hero ? hero->GetGroundNear() : 0.0f;
  };
  b.isMagnetPulled = [](zv::GameObject* pickup) { return MoveToMagnet::Pulling(pickup); };
  b.showMessageBonusRoad = [](int type) { ModulesRun::ShowMessageBonusRoad(type); };
  b.playEffectCoin = [](zv::GameObject* pickup) {
    // The coin effect belongs to the component on the shared pool object, not to the pickup, which
    // is only passed along.
    zv::GameObject* pool = Modules::poolOthers.get();
    if (HighItemsController* air = pool ? pool->GetComponent<HighItemsController>() : nullptr)
      air->PlayEffectCoin(pickup);
  };

  // The run flow and the state record ask the pages.
  b.resetMainPage = [] {
    if (PageMainGame* page = MainPage()) page->ResetGame();
  };
  b.startBuyKeys = [](zv::GameObject* box) {
    if (auto* keys = box ? box->GetComponent<MessageBuyKeys>() : nullptr) keys->StartShowMessage();
  };
  b.lockHeadStart = &ButtonItemBuy::LockHeadStart;
  // Missions and challenges are looked up separately, so either one still gets the flag when the
  // other is absent.
  b.missionsStartShowMessage = [](bool show) {
    if (auto* m = OnMainPage<MissionsController>()) m->StartShowMessage(show);
    if (auto* c = OnMainPage<ChallengeController>()) c->StartShowMessage(show);
  };
  b.missionsUpdateLanguage = [] {
    if (auto* m = OnMainPage<MissionsController>()) m->UpdateLanguage();
  };
  b.challengeUpdateLanguage = [] {
    if (auto* c = OnMainPage<ChallengeController>()) c->UpdateLanguage();
  };
  b.recreateItemButtons = [] {
    if (PageMainGame* page = MainPage()) page->ReCreateButtonItemBuys();
  };
  return b;
}

}  // namespace

// The local static is filled on the first call, and the language makes that initialisation
// thread-safe. Later calls return the same object, so the reference may be kept.
const Boundary& GameBoundary() {
  static const Boundary table = Fill();
  return table;
}

// Calling this again hands over the same table, so repeated installs are harmless to its entries.
void InstallBoundary() { Boundary::Install(GameBoundary()); }

}  // namespace scenes
