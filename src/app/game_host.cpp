// The headless game host for scripts and the autopilot.
#include "app/game_host.h"

#include "services/ads_controller.h"
#include "services/house_ads.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

#include "app/autopilot.h"
#include "app/run_check.h"
#include "localisation/all_languages.h"
#include "meta/page_main_game.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/object/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/widgets.h"
#include "platform/render/renderer.h"
#include "platform/store/kv_store.h"
#include "platform/time/startup_times.h"
#include "platform/window/frame_stats.h"
#include "platform/core/screen.h"
#include "platform/window/window.h"
#include "pursuer/score_service.h"
#include "runner/hero_controller.h"
#include "scenes/dialog_animation.h"
#include "scenes/game_scenes.h"
#include "services/message_setting_system.h"
#include "startup/loading.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "platform/device/device.h"
#include "runflow/ads_link.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace {

// Script coordinates are given in this area: Tap refuses points outside it, and Swipe and
// DoubleTap start at (240, 300) within it. ToScreen turns such a point into window pixels, so a
// change here moves what existing scripts hit.
constexpr zv::Vec2 kReference{480, 800};
// Game time the loading scene is given to bring up the main scene (it needs about
// three seconds).
constexpr double kLoadingSeconds = 10;

// Gives the text Dump writes under "statusGame". A new StatusGame value needs its own case here,
// or Dump reports it as "?".
const char* StatusName(StatusGame s) {
  switch (s) {
    case StatusGame::menu: return "menu";
    case StatusGame::start: return "start";
    case StatusGame::play: return "play";
    case StatusGame::pause: return "pause";
    case StatusGame::flyScene: return "flyScene";
    case StatusGame::over: return "over";
    case StatusGame::bonusEffect: return "bonusEffect";
    case StatusGame::stop: return "stop";
  }
  return "?";
}

// Screen pixels per reference pixel: the UI canvas's fit of the 480 x 800 area.
float ReferenceScale() {
  return zv::Canvas::FitScale({static_cast<float>(zv::Screen::width), static_cast<float>(zv::Screen::height)},
                              kReference);
}

// Depth-first search that stops at the first usable button with the name. An inactive object cuts
// off its whole subtree, and since found is shared between calls, Click can run it over several
// roots and keep the first hit.
void FindButtons(zv::GameObject* object, const std::string& name, zv::Button*& found) {
  if (found || !object->activeInHierarchy()) return;
  if (object->name == name)
    if (auto* b = object->GetComponent<zv::Button>(); b && b->enabled() && b->interactable) {
      found = b;
      return;
    }
  for (zv::Transform* child : object->transform.children()) FindButtons(child->gameObject(), name, found);
}

}  // namespace

// dt is the game time of one frame in seconds. It has to be above zero, because WaitForMainScene
// divides by it to get its frame budget.
GameHost::GameHost(double dt) : dt_(dt) {}

// The clock function given to the device holds a pointer to this host, so it has to be taken out
// before the host is gone. A host that set no clock leaves the device's clock alone.
GameHost::~GameHost() {
  if (clockSet_) zv::Device::SetClock(nullptr);
}

// Replaces the device's clock by one that moves only with the frames this host runs. The time is
// the base plus the whole seconds of game time since the call: base 1000 after 2.9 seconds of
// frames reads 1002. A second call starts again from its new base.
std::string GameHost::SetClock(long long calendarSeconds) {
  clockSet_ = true;
  clockBase_ = calendarSeconds;
  clockRun_ = 0;
  zv::Device::SetClock([this] { return zv::FromCalendarSeconds(clockBase_ + static_cast<long long>(clockRun_)); });
  return "";
}

// Shifts the base and keeps the game time already counted: base 1000 with 5.5 seconds run reads
// 1005, and after a move of 60 reads 1065. A negative value moves the clock back.
std::string GameHost::MoveClock(long long seconds) {
  // Without a clock of its own the host first takes over the device's present time. From then on
  // the time follows the frames, not the wall clock.
  if (!clockSet_) SetClock(zv::CalendarSeconds(zv::Device::Now()));
  clockBase_ += seconds;
  return "";
}

// Like the other script commands, it returns an empty text for success and a message for failure.
// The menu has to be up before the run and again after it; the result of PlayWholeRun itself is
// not looked at, only where the game ended up.
std::string GameHost::Autopilot(double seconds) {
  if (MainPage() == nullptr || ActivePage() != "ContainMainGame" || Modules::statusGame != StatusGame::menu)
    return "the autopilot starts from the menu";
  PlayWholeRun(*this, seconds);
  if (ActivePage() != "ContainMainGame" || Modules::statusGame != StatusGame::menu)
    return "the run did not come back to the menu";
  return "";
}

// Acts out closing and reopening the game within one process: the profile is written out, engine
// and game state are reset, the same file is opened again and Boot runs from the start. A clock
// set by SetClock is not reset here, so its time carries on and the frames of the new start-up add
// to it.
std::string GameHost::Restart() {
  zv::KeyValueStore& store = zv::KeyValueStore::Main();
  // The path is taken before the store is closed, as it is needed to open the file again. A store
  // without a file has an empty path, and the reopening is then skipped.
  const std::string file = store.path();
  store.Flush();
  zv::Engine::ResetForTests();
  Modules::ResetForTests();
  SaveLoadData::ResetForTests();
  AdsLink::Install(nullptr);
  store.Close();
  if (!file.empty() && !store.Open(file)) return "the profile '" + file + "' could not be opened again";
  std::string error;
  if (!Boot(error)) return error;
  return "";
}

// The canvas spans the window around the fitted area, so the area sits in its
// middle: a script's taps and swipes land on the same spot of the window's centred
// content at every window shape.
zv::Vec2 GameHost::ToScreen(zv::Vec2 reference) {
  // The margin is half of what the window has beyond the fitted area, in reference units. For a
  // 1200 x 1600 window at a scale of 2 it is ((600 - 480) / 2, 0) = (60, 0), so the point (240,
  // 300) lands on pixel (600, 600).
  zv::Vec2 screen{static_cast<float>(zv::Screen::width), static_cast<float>(zv::Screen::height)};
  float scale = ReferenceScale();
  zv::Vec2 margin = (screen / scale - kReference) * 0.5f;
  return (reference + margin) * scale;
}

// Brings the game from nothing to the main scene, or returns false with the reason in error. The
// languages are loaded only once per process, so a Restart skips them. The scenes have to be
// registered before the loading scene is asked for, and a consent answer already in the profile is
// kept.
bool GameHost::Boot(std::string& error) {
  zv::Input::EnsureSystem();
  zv::UISystem::EnsureSystem();
  if (!AllLanguages::loaded() && !AllLanguages::Load(error)) return false;
  if (!scenes::LoadDialogAnimation(error)) return false;
  scenes::RegisterGameScenes();
  // Answering yes ahead keeps the start-up's frames exactly those of a later launch.
  if (answerConsent && !zv::KeyValueStore::Main().HasKey("consent")) zv::KeyValueStore::Main().SetInt("consent", 1);
  zv::Engine::Get().LoadScene(scenes::kLoadingScene);
  return WaitForMainScene(error);
}

bool GameHost::WaitForMainScene(std::string& error) {
  // The loading scene waits for the pool and the background load, then a tap. The
  // pool grows by one segment per fixed step, so what it needs is game time: short
  // frames take more of them.
  const int frames = static_cast<int>(std::ceil(kLoadingSeconds / dt_));
  for (int i = 0; i < frames; ++i) {
    Frames(1);
    if (zv::GameObject* consent = zv::Engine::Get().activeScene().Find("AdsConsent");
        consent && consent->activeInHierarchy()) {
      // With the answer left to the script, the dialog being up counts as a finished boot,
      // although the loading scene is still active.
      if (!answerConsent) return true;
      Click("ButtonConsentYes");
    }
    // The scene's name alone is not enough: the page must also have started, so that a script's
    // first command meets a menu that is set up.
    if (zv::Engine::Get().activeScene().name == scenes::kMainScene && MainPage() &&
        MainPage()->started())
      return true;
    zv::GameObject* loader = zv::Engine::Get().activeScene().Find("LoadController");
    auto* load = loader ? loader->GetComponent<LoadController>() : nullptr;
    // Stands in for the player's tap. The key is queued here and seen by the frame at the top of
    // the next pass; it is pressed again on each pass while the loader still reports ready.
    if (load && load->readyForTap()) zv::Input::PressKey(zv::Key::Space);
  }
  error = "the main scene did not come up";
  return false;
}

// One engine step of the caller's own length, without the polling, swapping, pacing and timing
// that Frames does. The clock moves first, so the game code in this step already reads the new
// time.
void GameHost::Tick(double seconds) {
  if (clockSet_) clockRun_ += seconds;
  zv::Engine::Get().Tick(seconds);
}

// Runs count steps of dt_ each. The game time per frame is the same in both branches and at any
// pace; real time only decides how long the host sleeps between frames and what the statistics
// show.
void GameHost::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    if (realTime) {
      const auto now = std::chrono::steady_clock::now();
      if (nextFrame_ < now - std::chrono::milliseconds(100)) nextFrame_ = now;  // fell behind: no catching up
      std::this_thread::sleep_until(nextFrame_);
      // The next start is counted from the planned one, not from when the sleep ended, so small
      // oversleeps do not add up. At a dt of 0.02, a host 60 ms late runs the next frames without
      // sleeping until it is back on plan; beyond 100 ms the plan starts afresh.
      nextFrame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dt_));
    }
    if (clockSet_) clockRun_ += dt_;
    // The plain path, for when nothing asks for timings: it reads no clock for costs and does not
    // call FinishCommands.
    if (!frameCosts && !stats && !(overlay && overlay->shown())) {
      if (window) window->PollEvents();
      zv::Engine::Get().Tick(dt_);
      if (window) window->SwapBuffers();
      // Lets F3 open the overlay from the plain path. No cost was measured for this frame, so it
      // gets the nominal step and zero; once the overlay is shown, the following frames take the
      // timed path below.
      if (overlay && zv::Input::GetKeyDown(zv::Key::F3)) overlay->Frame(true, TimedPage(), dt_, 0);
      continue;
    }
    auto t0 = std::chrono::steady_clock::now();
    if (window) window->PollEvents();
    zv::Engine::Get().Tick(dt_);
    if (window) window->SwapBuffers();
    // Comes before the second clock reading, so that finishing the frame's render commands counts
    // towards its cost.
    zv::Renderer::Get().FinishCommands();
    zv::startup::MarkFirstFrame();
    const double cost = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // This list is in milliseconds, while the statistics and the overlay below are given seconds.
    if (frameCosts) frameCosts->push_back(cost * 1000.0);
    // Frames at full speed never wait: the interval is the work. At the wall
    // clock's pace, or shown in a window, it runs from the previous frame's start.
    const bool paced = (realTime || window) && lastStart_ != std::chrono::steady_clock::time_point{};
    // For two paced frames that start 20 ms apart with 5 ms of work each, the interval is 0.020
    // and the cost 0.005. The first paced frame has no earlier start to measure from and uses its
    // cost for both.
    const double interval = paced ? std::chrono::duration<double>(t0 - lastStart_).count() : cost;
    lastStart_ = t0;
    if (stats) stats->Record(TimedPage(), interval, cost);
    if (overlay) overlay->Frame(zv::Input::GetKeyDown(zv::Key::F3), TimedPage(), interval, cost);
  }
}

// Drags 160 reference units from (240, 300) over three frames: press, halfway, then end and
// release. A swipe to the right goes through x = 240, 320 and 400. Up adds to y, so y grows
// upwards here. An unknown direction returns before any input is pushed, so no pointer is left
// held down.
std::string GameHost::Swipe(const std::string& direction) {
  zv::Vec2 from = ToScreen({240, 300}), to = from;
  float d = 160 * ReferenceScale();
  if (direction == "left") to.x -= d;
  else if (direction == "right") to.x += d;
  else if (direction == "up") to.y += d;
  else if (direction == "down") to.y -= d;
  else return "unknown swipe direction '" + direction + "'";
  zv::Input::PushPointerDown(from);
  Frames(1);
  zv::Input::PushPointerMove((from + to) * 0.5f);
  Frames(1);
  zv::Input::PushPointerMove(to);
  // The end position is sent as a move before the release in the same frame, so the drag covers
  // its full length before it ends.
  zv::Input::PushPointerUp(to);
  Frames(1);
  return "";
}

// Takes six frames: one with the pointer down and two after the release, twice over. The presses
// are three frames apart, which is 0.06 seconds of game time at a dt of 0.02, so a larger step
// spreads them further.
std::string GameHost::DoubleTap() {
  zv::Vec2 at = ToScreen({240, 300});
  for (int i = 0; i < 2; ++i) {
    zv::Input::PushPointerDown(at);
    Frames(1);
    zv::Input::PushPointerUp(at);
    Frames(2);
  }
  return "";
}

std::string GameHost::Tap(float x, float y) {
  // The edges belong to the area, so 0, 480 and 800 are accepted. A refused tap runs no frame.
  if (x < 0 || y < 0 || x > 480 || y > 800) return "tap outside the 480 x 800 reference area";
  zv::Vec2 at = ToScreen({x, y});
  zv::Input::PushPointerDown(at);
  Frames(1);
  zv::Input::PushPointerUp(at);
  Frames(1);
  return "";
}

// Matches the whole name, in lower case only, and runs two frames after the press. An unknown name
// presses nothing and runs no frame.
std::string GameHost::Key(const std::string& name) {
  static const std::pair<const char*, zv::Key> keys[] = {{"escape", zv::Key::Escape}, {"left", zv::Key::Left},
                                                         {"right", zv::Key::Right},   {"up", zv::Key::Up},
                                                         {"down", zv::Key::Down},     {"space", zv::Key::Space},
                                                         {"backspace", zv::Key::Backspace}, {"enter", zv::Key::Return},
                                                         {"f3", zv::Key::F3}};
  for (const auto& [keyName, key] : keys)
    if (name == keyName) {
      zv::Input::PressKey(key);
      Frames(2);
      return "";
    }
  return "unknown key '" + name + "'";
}

// Calls the button directly instead of sending a pointer, so its place on the screen and anything
// drawn over it do not matter; Tap is the way to go through real input. The frame afterwards lets
// the click take effect before the script's next command.
std::string GameHost::Click(const std::string& objectName) {
  std::vector<zv::GameObject*> roots;
  zv::Engine::Get().activeScene().GetRootObjects(roots);
  zv::Engine::Get().persistentScene().GetRootObjects(roots);
  zv::Button* found = nullptr;
  for (zv::GameObject* root : roots) FindButtons(root, objectName, found);
  if (!found) return "no active button named '" + objectName + "'";
  found->Click();
  Frames(1);
  return "";
}

// The first active page in this order wins; before the main page exists, or with none of its pages
// active, the name of the active scene stands in. The result refers to the name inside a live
// object, so copy it if it must outlast further frames.
const std::string& GameHost::ActivePage() {
  if (PageMainGame* page = MainPage()) {
    for (const auto* c : {&page->containMainGame, &page->containHighScore, &page->containOpenBox,
                          &page->containAchievement, &page->containHeroConstruct, &page->containShopItem})
      if (*c && (*c)->activeSelf()) return (*c)->name;
  }
  return zv::Engine::Get().activeScene().name;
}

// Splits the main game page by status for the timings: the menu keeps the page's name, over
// becomes "Crash", and everything else, pause included, counts as "Run". The two names are static
// because a reference to them is returned.
const std::string& GameHost::TimedPage() {
  static const std::string kRun = "Run", kCrash = "Crash";
  const std::string& page = ActivePage();
  if (page != "ContainMainGame" || Modules::statusGame == StatusGame::menu) return page;
  return Modules::statusGame == StatusGame::over ? kCrash : kRun;
}

// Reads the state as it stands and runs no frame, so two dumps in a row describe the same moment
// of the game.
nlohmann::json GameHost::Dump() {
  nlohmann::json j;
  j["statusGame"] = StatusName(Modules::statusGame);
  j["scorePlayer"] = Modules::scorePlayer;
  j["coinPlayer"] = Modules::coinPlayer;
  j["totalCoin"] = Modules::totalCoin;
  j["totalKey"] = Modules::totalKey;
  j["totalSkis"] = Modules::totalSkis;
  j["totalScore"] = Modules::totalScore;
  j["distanceEnemy"] = Modules::distanceEnemy;
  j["speedGame"] = Modules::speedGame;
  j["speedAddMoreUse"] = Modules::speedAddMoreUse;
  j["xPointPlayer"] = Modules::xPointPlayer;
  j["timeSaveMe"] = Modules::timeSaveMe;
  j["totalMysteryBox"] = Modules::totalMysteryBox;
  j["bonusFirst"] = Modules::bonusFirst;
  j["timeScale"] = zv::Time::timeScale;
  j["useSkis"] = Modules::useSkis;
  j["usePower"] = Modules::usePower;
  j["useMagnet"] = Modules::useMagnet;
  j["useRocket"] = Modules::useRocket;
  j["useJumper"] = Modules::useJumper;
  j["useXPoint"] = Modules::useXPoint;
  j["useCable"] = Modules::useCable;
  j["useBonus"] = Modules::useBonus;
  nlohmann::json hero = nlohmann::json::object();
  if (zv::GameObject* h = Modules::mainCharacter.get()) {
    zv::Vec3 p = h->transform.position();
    hero["x"] = p.x;
    hero["y"] = p.y;
    hero["z"] = p.z;
    // The lane comes from the runner's position, not from the lane being steered to: x = 3.1 gives
    // 1, and exactly 2.5 or -2.5 still gives 0. During a change it switches as the runner crosses
    // that line.
    hero["lane"] = p.x < -2.5f ? -1 : (p.x > 2.5f ? 1 : 0);
    // What stands under the runner: how far down the ground is (-1: nothing).
    zv::RaycastHit hit;
    // The ray starts 2 units above the runner so that it does not begin inside the ground, and
    // those 2 come off the result. A runner 1.5 above the road gets a hit at 3.5 and reports 1.5.
    // The ray is 50 long, so it reaches 48 below the runner.
    hero["groundBelow"] = zv::Physics::Raycast(p + zv::Vec3{0, 2, 0}, {0, -1, 0}, hit, 50.0f) ? hit.distance - 2 : -1.0f;
    hero["groundName"] = hit.collider ? hit.gameObject()->name : "";
  }
  j["hero"] = hero;
  static const char* const kHeroStates[] = {"idle", "run", "jump", "down", "left", "right", "fall", "fallA", "fallB", "fallC"};
  const HeroController* runner = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
  // Without a runner the state is -1, which the range test turns into an empty text. The test's
  // limit of 10 is the length of kHeroStates, and the two have to change together, in the order of
  // the statusHero values.
  int heroState = runner ? static_cast<int>(runner->statusHero) : -1;
  j["statusHero"] = heroState >= 0 && heroState < 10 ? kHeroStates[heroState] : "";
  j["mesAniRunNow"] = runner ? static_cast<int>(runner->mesAniRunNow) : -1;
  j["page"] = ActivePage();
  nlohmann::json dialogs = nlohmann::json::array();
  if (PageMainGame* page = MainPage())
    for (const auto* d : page->Dialogs())
      if (*d && (*d)->activeSelf()) dialogs.push_back((*d)->name);
  j["dialogs"] = dialogs;
  if (zv::GameObject* consent = zv::Engine::Get().activeScene().Find("AdsConsent");
      consent && consent->activeInHierarchy())
    dialogs.push_back(consent->name);
  // One name for scripts that care about a single dialog: the first open one in the order of
  // Dialogs(). The consent dialog was added last, so it is named here only when no page dialog is
  // open.
  j["dialog"] = dialogs.empty() ? std::string("none") : dialogs[0].get<std::string>();
  j["ad"] = HouseAdNetwork::Instance ? HouseAdNetwork::Instance->Showing() : std::string("none");
  j["consent"] = ADSController::Instance ? ADSController::Instance->consent : std::string("");
  // -1 means that there is no ads controller yet, which keeps that case apart from the values of a
  // real request.
  j["npa"] = ADSController::Instance ? ADSController::Instance->adRequest.npa : -1;
  // The meta-game: the day's missions and challenges, purchases, boosts and the clock.
  auto joined = [](const std::vector<std::string>& letters) {
    std::string out;
    for (const std::string& l : letters) out += l;
    return out;
  };
  // There is no separate flag for running missions: "active" is true when the list in use is not
  // empty. The challenge below works the same way.
  j["missions"] = {{"active", !Modules::dataMissionsUse.empty()}, {"use", Modules::dataMissionsUse},
                   {"offer", Modules::dataMissionsNew},          {"old", Modules::dataMissionsOld},
                   {"taken", Modules::runItemMissions},          {"total", Modules::totalItemMissions}};
  j["challenge"] = {{"active", !Modules::dataChallengeUse.empty()}, {"use", Modules::dataChallengeUse},
                    {"offer", Modules::dataChallengeNew},          {"old", Modules::dataChallengeOld},
                    {"letters", joined(Modules::listTextColect)},   {"word", joined(Modules::listTextRequire)}};
  j["upgrades"] = {{"power", Modules::levelUpgradePower},   {"magnet", Modules::levelUpgradeMagnet},
                   {"rocket", Modules::levelUpgradeRocket}, {"xpoint", Modules::levelUpgradeXPoint},
                   {"cable", Modules::levelUpgradeCable},   {"skis", Modules::levelUpgradeSkis}};
  j["heroesUnlocked"] = Modules::listHeroUnlock.size();
  j["boardsUnlocked"] = Modules::listSkisUnlock.size();
  j["codeHeroUse"] = Modules::codeHeroUse;
  j["codeSkisUse"] = Modules::codeSkisUse;
  j["totalHeadStart"] = Modules::totalHeadStart;
  j["totalScoreBooster"] = Modules::totalScoreBooster;
  // Follows SetClock and MoveClock, as they replace the function behind the device's time. A
  // four-digit year gives 19 characters, which fit the buffer with the closing zero.
  const zv::LocalDateTime now = zv::Device::Now();
  char clock[32];
  std::snprintf(clock, sizeof clock, "%04d-%02d-%02dT%02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  j["clock"] = clock;
  j["indexLanguage"] = Modules::indexLanguage;
  // The score service: whether it is configured, the account and the boards (never the token).
  const ScoreService& scores = ScoreService::Get();
  static const char* const kBoardStates[] = {"idle", "loading", "ready", "offline"};
  nlohmann::json boards;
  static const char* const kBoards[] = {"friends", "country", "world", "rivals"};
  // Goes over the kinds by number, so kBoards needs one name per kind in the order of BoardKind,
  // and kBoardStates one per state. A kind added without a name would read past the end of the
  // table.
  for (int k = 0; k < static_cast<int>(BoardKind::Count); ++k) {
    const ScoreBoard& b = scores.board(static_cast<BoardKind>(k));
    boards[kBoards[k]] = {{"state", kBoardStates[static_cast<int>(b.state)]}, {"entries", b.entries.size()}};
  }
  j["scores"] = {{"online", scores.online()},
                 {"registered", scores.registered()},
                 {"friendCode", scores.friendCode()},
                 {"lastPost", {{"ok", scores.lastPost().ok}, {"best", scores.lastPost().best},
                               {"worldRank", scores.lastPost().worldRank}}},
                 {"boards", boards}};
  return j;
}

namespace {
int RunHeadlessGameIn(GameHost& host, const AppOptions& options);

// --record FILE: the last run that ended, written as the program ends.
void WriteRecordIfAsked(const AppOptions& options) {
  std::string error;
  // A record that cannot be written is reported on stderr only; the program's exit status stays
  // what the run made it.
  if (!options.record.empty() && !WriteLastRecord(options.record, error))
    std::fprintf(stderr, "zorvane: --record %s: %s\n", options.record.c_str(), error.c_str());
}

// The `--stats` lines: frame timing by page, then the start-up milestones.
void PrintStats(const zv::FrameStats& stats) {
  std::printf("%s\n", stats.Summary().c_str());
  const std::string startup = zv::startup::Summary();
  if (!startup.empty()) std::printf("%s\n", startup.c_str());
}
}  // namespace

// The scenes are torn down before the process exits, while the object table
// they release into still exists.
int RunHeadlessGame(const AppOptions& options) {
  // The host is declared before the statistics, so the statistics are destroyed first; its pointer
  // to them is cleared once the run is over. The record is written and the output flushed before
  // the engine is reset.
  GameHost host(options.dt);
  zv::FrameStats stats;
  if (options.stats) host.stats = &stats;
  host.realTime = options.realTime;
  host.answerConsent = !options.askConsent;
  int status = RunHeadlessGameIn(host, options);
  host.stats = nullptr;
  if (options.stats) PrintStats(stats);
  WriteRecordIfAsked(options);
  std::fflush(stdout);
  zv::Engine::ResetForTests();
  return status;
}

namespace {
// Returns 2 when the game does not boot or the script cannot be read, otherwise the script's own
// status. Without a script the autopilot plays and the result is 0, however its runs end.
int RunHeadlessGameIn(GameHost& host, const AppOptions& options) {
  // No window sets the screen size here, so it is set by hand to the reference area, before Boot
  // builds any scene that reads it.
  zv::Screen::width = 480;
  zv::Screen::height = 800;
  std::string error;
  if (!host.Boot(error)) {
    std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    return 2;
  }
  if (!options.script.empty()) {
    if (options.script == "-") return RunScript(std::cin, "stdin", host);
    std::ifstream in(options.script);
    if (!in) {
      std::fprintf(stderr, "zorvane: cannot read script '%s'\n", options.script.c_str());
      return 2;
    }
    return RunScript(in, options.script, host);
  }
  // ZORVANE_RECORD names a file that receives the runs as a replayable script;
  // ZORVANE_RUNS asks for several runs in a row.
  const char* record = std::getenv("ZORVANE_RECORD");
  const char* runsText = std::getenv("ZORVANE_RUNS");
  // Text that is not a number reads as 0 and is raised to 1, as is a negative count, so at least
  // one run is played.
  int runs = runsText ? std::max(1, std::atoi(runsText)) : 1;
  std::vector<std::string> script;
  // ZORVANE_RECORD goes before --record in the choice of how to play: with it set, each run goes
  // through RunAutopilot, which adds its moves to the one script list. Only --record on its own
  // uses PlayWholeRun.
  for (int i = 0; i < runs; ++i) {
    // A limit of 3 seconds or less is replaced by two minutes: 2 becomes 120, while 45 stays 45.
    const double steer = options.seconds > 3.0 ? options.seconds : 120.0;
    // A run to record plays on to its end (no more steering after the limit).
    AutopilotResult r = !options.record.empty() && !record ? PlayWholeRun(host, steer)
                                                           : RunAutopilot(host, steer, record ? &script : nullptr);
    std::printf("autopilot run: score %.0f, coins %d, distance %.0f m, %.1f s, keys owned %d, %d revives, ended: %s\n",
                r.score, r.coins, r.distance, r.seconds, Modules::totalKey, r.revives, r.ending.c_str());
    if (record) script.push_back("# end of run " + std::to_string(i + 1));
  }
  if (record) {
    std::ofstream out(record);
    for (const std::string& line : script) out << line << "\n";
  }
  return 0;
}
}  // namespace

namespace {
// A script run against the game drawn in a window: hidden for a screenshot (saved
// at the end), or shown and swapped every frame.
int RunScriptInWindow(const AppOptions& options, bool shown) {
  // Declared outside the block below so that the window outlives the host, which points to it, and
  // is still there when the engine is reset at the end.
  zv::Window window;
  if (!window.Open(options.width, options.height, "Zorvane", !shown)) {
    std::fprintf(stderr, shown ? "zorvane: no window could be opened; --headless plays a script without one\n"
                               : "zorvane: no window could be opened for the screenshot (try SDL_VIDEODRIVER=offscreen)\n");
    return 2;
  }
  // The host keeps the pace itself (or none): a swap that waited for the display
  // would count as busy.
  if (shown) window.DisableVsync();
  zv::Renderer::Get().EnsureSystem();
  int status = 0;
  {
    GameHost host(options.dt);
    host.realTime = shown ? !options.noPace : options.realTime;
    // Only a shown window is handed to the host. For a hidden one the host neither polls events
    // nor swaps buffers, and the picture is read by SaveScreenshot instead.
    if (shown) host.window = &window;
    zv::FrameStats stats;
    if (options.stats) host.stats = &stats;
    zv::FrameOverlay overlay;  // a script's "key f3" shows it in the picture
    host.overlay = &overlay;
    host.answerConsent = !options.askConsent;
    std::string error;
    if (!host.Boot(error)) {
      std::fprintf(stderr, "zorvane: %s\n", error.c_str());
      status = 2;
    } else if (options.script == "-") {
      status = RunScript(std::cin, "stdin", host);
    } else if (!options.script.empty()) {
      std::ifstream in(options.script);
      if (!in) {
        std::fprintf(stderr, "zorvane: cannot read script '%s'\n", options.script.c_str());
        status = 2;
      } else {
        status = RunScript(in, options.script, host);
      }
    }
    // A script that failed leaves no picture. The extra frame draws the state left by the last
    // command; without a script the picture shows the game as Boot left it.
    if (status == 0 && !shown) {
      host.Frames(1);
      if (!zv::Renderer::Get().SaveScreenshot(options.screenshot)) {
        std::fprintf(stderr, "zorvane: could not write '%s'\n", options.screenshot.c_str());
        status = 2;
      }
    }
    // The statistics and the overlay are declared after the host and so destroyed before it;
    // clearing the pointers keeps the host from holding on to dead objects.
    host.stats = nullptr;
    host.overlay = nullptr;
    host.window = nullptr;
    if (options.stats) PrintStats(stats);
    WriteRecordIfAsked(options);
  }
  std::fflush(stdout);
  zv::Engine::ResetForTests();
  return status;
}
}  // namespace

int ScreenshotGame(const AppOptions& options) { return RunScriptInWindow(options, false); }

int PlayScriptInWindow(const AppOptions& options) { return RunScriptInWindow(options, true); }

// Play by a person: no GameHost is made, so the main loop drives the engine, and the consent
// dialog and the loading tap are left to the player. It repeats the set-up steps of Boot, without
// the consent answer and the wait, so a new step there is likely needed here too.
int PlayGameWindowed(const AppOptions& options) {
#ifdef __EMSCRIPTEN__
  // The page's loop goes on after this function's stack is gone (RunBrowserLoop).
  static zv::Window window;
  static zv::FrameStats stats;
#else
  zv::Window window;
  zv::FrameStats stats;
#endif
  // Has to be set before Open. A size given by the user is kept as it is.
  window.fitToDisplay = !options.sizeGiven;
  if (!window.Open(options.width, options.height, "Zorvane", false)) {
    std::fprintf(stderr, "zorvane: no window could be opened; --headless plays without one\n");
    return 2;
  }
  if (options.fullscreen) window.SetFullscreen(true);
  zv::Input::EnsureSystem();
  zv::UISystem::EnsureSystem();
  std::string error;
  if ((!AllLanguages::loaded() && !AllLanguages::Load(error)) || !scenes::LoadDialogAnimation(error)) {
    std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    return 2;
  }
  scenes::RegisterGameScenes();
  zv::Engine::Get().LoadScene(scenes::kLoadingScene);
  zv::LoopOptions loop;
  // Without a time given, the loop keeps its own default limit, not the value in options.seconds.
  if (options.secondsGiven) loop.maxSeconds = options.seconds;
  // Pages by name for --stats and the F3 overlay.
  loop.pageName = []() -> std::string_view { return GameHost::TimedPage(); };
  if (options.stats) loop.stats = &stats;
  loop.pace = !options.noPace;
  // The settings dialog's quit button ends the loop like closing the window.
  setting_system::quitApplication = [] { zv::Window::RequestQuit(); };
#ifdef __EMSCRIPTEN__
  // The page speaks the game's language once the profile has chosen it (the
  // menu is up), and again whenever the player picks another.
  loop.beforeTick = [] {
    // Remembers the language last told to the page, so the browser is called only on a change. It
    // is static because the loop calls this function after the code around it has returned, and -1
    // matches no language, so the first one is told.
    static int told = -1;
    if (MainPage() == nullptr || Modules::indexLanguage == told) return;
    told = Modules::indexLanguage;
    zv::web::SetPageLanguage(AllLanguages::LanguageTag(told));
  };
#endif
  zv::RunMainLoop(window, loop);
  if (options.stats) PrintStats(stats);
  WriteRecordIfAsked(options);
  // Every save flushes at once; this makes sure a write left pending by any other
  // path is on disk too when the window closes.
  zv::KeyValueStore::Main().Flush();
  // Comes last, after the record and the profile have been written, since it clears the engine
  // they were filled from.
  zv::Engine::ResetForTests();
  return 0;
}
