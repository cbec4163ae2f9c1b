// --record, --verify and --replay (see run_check.h).
#include "app/run_check.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/game_host.h"
#include "localisation/all_languages.h"
#include "meta/page_main_game.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/object/engine.h"
#include "platform/render/renderer.h"
#include "platform/store/kv_store.h"
#include "platform/ui/ui_event.h"
#include "platform/core/screen.h"
#include "platform/window/window.h"
#include "scenes/dialog_animation.h"
#include "scenes/game_scenes.h"
#include "startup/loading.h"
#include "state/run_recorder.h"
#include "state/save_load_data.h"

namespace {

// Used for the recorded and the replayed result alike, so the two printed lines can be compared by
// eye. Nine significant digits tell any two different floats apart, where six would hide a small
// drift.
std::string Describe(const RunResult& r) {
  char line[160];
  std::snprintf(line, sizeof line, "score %.9g, coins %d, distance %.9g m, %.9g s", r.score, r.coins, r.distance,
                r.seconds);
  return line;
}

// A fresh profile holding the record's starting values, in a folder of its own.
class ReplayProfile {
 public:
  // Points the whole process at a temporary folder. The data folder, the main store and the key
  // are global, so this has to happen before the game reads its profile. Both failures return
  // before anything global is changed.
  bool Open(const RunRecord& record, std::string& error) {
    std::error_code ec;
    std::string base = (std::filesystem::temp_directory_path(ec) / "zorvane-replay-XXXXXX").string();
    if (ec || !mkdtemp(base.data())) {
      error = "no folder could be made for the replay's profile";
      return false;
    }
    folder_ = base;
    zv::Device::SetDataFolder(folder_);
    zv::KeyValueStore& store = zv::KeyValueStore::Main();
    // Closed first, so that the values below land in the new folder's file and not in a store that
    // is already open.
    store.Close();
    store.Open(folder_ + "/" + zv::Device::storeFileName());
    // Checked values get this device's own companions, as its game writes them.
    SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(zv::Device::deviceUniqueIdentifier());
    for (const RecordedValue& v : record.profile) {
      // A Checked value is stored as a string here and then gets a second entry below: key k gives
      // both k and kmh.
      if (v.kind == RecordedValue::Int) store.SetInt(v.key, v.i);
      else store.SetString(v.key, v.s);
      if (v.kind == RecordedValue::Checked)
        store.SetString(v.key + "mh", SaveLoadData::MaHoaVigenere(v.s, SaveLoadData::CurrentKey()));
    }
    // Keeps a recorded consent value and writes 1 when the record holds none.
    store.SetInt("consent", store.GetInt("consent", 1));
    store.Flush();
    return true;
  }
  // The store is closed before its folder is removed. folder_ is still empty when Open found no
  // folder, so nothing is deleted then, and the error code overload keeps a failed removal from
  // throwing out of the destructor.
  ~ReplayProfile() {
    zv::KeyValueStore::Main().Close();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

 private:
  std::string folder_;
};

// Both hooks look the page up when they are called: they are handed to BeginReplay before the main
// scene is loaded, so there is no page to capture yet. Without a page they do nothing.
RunRecorder::ReplayHooks StartLikeTheRecord() {
  RunRecorder::ReplayHooks hooks;
  hooks.reset = [] {
    if (PageMainGame* page = MainPage()) page->ResetGame();
  };
  hooks.start = [](RunStartKind how) {
    PageMainGame* page = MainPage();
    if (!page) return;
    if (how == RunStartKind::Cut) page->CutIntoPlay();
    else page->ClickPlayGame(true);
  };
  return hooks;
}

// The record can be played by this game: same content, a run that ended.
int CheckPlayable(const RunRecord& record, const std::string& path) {
  if (record.content != RunRecorder::contentIdentity()) {
    std::fprintf(stderr, "zorvane: %s: the record names other content (%016llx; this game plays %016llx)\n",
                 path.c_str(), static_cast<unsigned long long>(record.content),
                 static_cast<unsigned long long>(RunRecorder::contentIdentity()));
    return 2;
  }
  if (!record.ended) {
    std::fprintf(stderr, "zorvane: %s: the recorded run never ended\n", path.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

bool ReadRecordFile(const std::string& path, RunRecord& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  std::vector<uint8_t> bytes;
  char chunk[65536];
  // A read that meets the end of the file fails but still delivers its bytes, so gcount is tested
  // too: a file of 70000 bytes comes as 65536 and then 4464. The limit is tested after each chunk,
  // so at most one chunk beyond it is held.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (bytes.size() > RunRecord::kMaxFileBytes) break;
  }
  return DecodeRunRecord(bytes.data(), bytes.size(), out, error);
}

bool WriteLastRecord(const std::string& path, std::string& error) {
  const RunRecord* last = RunRecorder::LastRecord();
  if (!last) {
    error = "no run ended, so there is no record to write";
    return false;
  }
  const std::vector<uint8_t> bytes = EncodeRunRecord(*last);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close, because buffered bytes may fail to reach the disk only then; a failed open
  // shows here as well. An empty encoding counts as a failure too, since writing zero bytes would
  // succeed.
  if (bytes.empty() || !out) {
    error = "could not be written";
    return false;
  }
  return true;
}

int VerifyRecordFile(const AppOptions& options) {
  RunRecord record;
  std::string error;
  if (!ReadRecordFile(options.verify, record, error)) {
    std::fprintf(stderr, "zorvane: %s: %s\n", options.verify.c_str(), error.c_str());
    return 2;
  }
  if (int bad = CheckPlayable(record, options.verify)) return bad;
  std::printf("recorded: %s%s\n", Describe(record.result).c_str(),
              record.verifiable ? "" : " (longer than a record holds: not verifiable)");
  // Leaves with 1 without replaying, before any profile or game is set up.
  if (!record.verifiable) return 1;
  // Declared outside the block below so that it outlives the host: the game goes first, then the
  // engine is reset, and the profile's folder is removed last.
  ReplayProfile profile;
  if (!profile.Open(record, error)) {
    std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    return 2;
  }
  int status = 0;
  {
    GameHost host;
    host.SetClock(record.clock);
    zv::Screen::width = 480;
    zv::Screen::height = 800;
    RunRecorder::BeginReplay(record, StartLikeTheRecord());
    if (!host.Boot(error)) {
      std::fprintf(stderr, "zorvane: %s\n", error.c_str());
      status = 2;
    } else {
      double length = 0;
      while (RunRecorder::NextFrame(length)) host.Tick(length);
      RunRecorder::EndReplay();
      const RunRecorder::ReplayOutcome& o = RunRecorder::outcome();
      std::printf("replayed: %s%s\n", o.ended ? Describe(o.result).c_str() : "the run did not end",
                  o.firstDifferentFrame < 0 ? "" : "");
      if (o.firstDifferentFrame >= 0) {
        std::printf("they part at frame %ld of %ld (%s)\n", o.firstDifferentFrame, o.frames, o.why.c_str());
        status = 1;
      } else {
        std::printf("the same run: %ld frames\n", o.frames);
      }
    }
  }
  std::fflush(stdout);
  zv::Engine::ResetForTests();
  return status;
}

int ReplayRecordFile(const AppOptions& options) {
  RunRecord record;
  std::string error;
  if (!ReadRecordFile(options.replay, record, error)) {
    std::fprintf(stderr, "zorvane: %s: %s\n", options.replay.c_str(), error.c_str());
    return 2;
  }
  if (int bad = CheckPlayable(record, options.replay)) return bad;
  ReplayProfile profile;
  if (!profile.Open(record, error)) {
    std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    return 2;
  }
  zv::Window window;
  window.fitToDisplay = !options.sizeGiven;
  if (!window.Open(options.width, options.height, "Zorvane", false)) {
    std::fprintf(stderr, "zorvane: no window could be opened for the replay\n");
    return 2;
  }
  zv::Input::EnsureSystem();
  zv::UISystem::EnsureSystem();
  if ((!AllLanguages::loaded() && !AllLanguages::Load(error)) || !scenes::LoadDialogAnimation(error)) {
    std::fprintf(stderr, "zorvane: %s\n", error.c_str());
    return 2;
  }
  // The clock stands still at the record's calendar second for the whole replay. The second is
  // copied into the function, which therefore does not depend on the local record.
  zv::Device::SetClock([at = record.clock] { return zv::FromCalendarSeconds(at); });
  scenes::RegisterGameScenes();
  RunRecorder::BeginReplay(record, StartLikeTheRecord());
  zv::Engine::Get().LoadScene(scenes::kLoadingScene);
  // The player watches: the window's input is not passed on.
  zv::Input::deviceMuted = true;
  enum class Stage { Loading, Playing, Done } stage = Stage::Loading;
  double afterEnd = 0;
  zv::LoopOptions loop;
  if (options.secondsGiven) loop.maxSeconds = options.seconds;
  // Brings the game from the loading screen to the run. The player's own input is muted, so Space
  // is pressed here whenever the loader is ready for a tap. Once the main page has started, the
  // frame lengths come from the replay.
  loop.beforeTick = [&] {
    if (stage != Stage::Loading) return;
    if (zv::Engine::Get().activeScene().name == scenes::kMainScene && MainPage() && MainPage()->started()) {
      stage = Stage::Playing;
      return;
    }
    zv::GameObject* loader = zv::Engine::Get().activeScene().Find("LoadController");
    auto* load = loader ? loader->GetComponent<LoadController>() : nullptr;
    if (load && load->readyForTap()) zv::Input::PressKey(zv::Key::Space);
  };
  // Picks the time step by stage: measured time while loading and after the end, replayed lengths
  // while playing. When those run out, the same call ends the replay, moves to Done and returns
  // the measured length.
  loop.frameLength = [&](double measured) {
    if (stage == Stage::Playing) {
      double length = 0;
      if (RunRecorder::NextFrame(length)) return length;
      RunRecorder::EndReplay();
      stage = Stage::Done;
    }
    // The end of the run stays on screen a moment, then the window closes.
    if (stage == Stage::Done && (afterEnd += measured) > 3.0) zv::Window::RequestQuit();
    return measured;
  };
  zv::RunMainLoop(window, loop);
  // The loop can stop in mid run, by a closed window or the time limit; the replay is then ended
  // here, before its outcome is read.
  if (stage == Stage::Playing) RunRecorder::EndReplay();
  zv::Input::deviceMuted = false;
  const RunRecorder::ReplayOutcome& o = RunRecorder::outcome();
  std::printf("recorded: %s\nreplayed: %s\n", Describe(record.result).c_str(),
              o.ended ? Describe(o.result).c_str() : "the run did not end");
  zv::Engine::ResetForTests();
  // A different result shows in the two printed lines but does not change the exit code, unlike
  // with --verify.
  return 0;
}
