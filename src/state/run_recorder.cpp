// The run recorder and its replay (see run_recorder.h).
#include "state/run_recorder.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/object/engine.h"
#include "platform/object/game_object.h"
#include "platform/object/scene.h"
#include "platform/store/kv_store.h"
#include "platform/time/time.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/widgets.h"
#include "state/modules.h"
#include "state/save_load_data.h"

// Records a run as a byte stream of frame lengths and inputs, then plays it back and reports where
// the two part. While recording, a menu reset captures the starting state, frame and input
// callbacks append tokens, and the run's end swaps the finished record into place. In replay,
// NextFrame performs the inputs between frames and hands the driver a length; OnFrameBegin then
// marks out that frame's inputs, which InputPhase and ForEachRunnerCommand carry out. Both
// directions share one state object, so a replay must be opened with BeginReplay and closed with
// EndReplay.
struct RecorderState {
  uint64_t content = 0;
  std::string build = "desktop";
  RunRecord current, last;  // both streams keep their reserved room
  bool haveLast = false;
  zv::Random::State road;
  double frameLength = 0;   // the frame running now
  double lastWritten = 0;   // the length the stream last named
  long frame = 0;           // frames of the record so far
  float seconds = 0;
  // The engine reset count at which InputPhase was last registered; -1 makes the first EnsureHooks
  // call register it.
  int systemResetCount = -1;
  int recordsBegun = 0;
  std::string path;         // a clicked button's path, reused

  // Replay
  RunRecorder::ReplayHooks hooks;
  // Holds a pointer into replayStream, so that vector must not change while the reader is in use.
  StreamReader* reader = nullptr;
  std::vector<uint8_t> replayStream;
  // Byte offsets into replayStream, end exclusive. Equal offsets mean the frame has no inputs to
  // carry out.
  size_t frameBegin = 0, frameEnd = 0;  // this frame's inputs in the stream
  // The back key was pressed for a replayed frame, and its release is owed at the start of the
  // next one.
  bool pendingBackUp = false;
  RunRecorder::ReplayOutcome outcome;
  bool frameDue = false;  // the driver took a frame from the record
  bool resetDue = false;  // the next menu reset is the record's
  bool running = false;   // the run has begun (the record began at the menu)
};

namespace {

// Built on first use, so a callback that arrives early still finds it constructed.
RecorderState& S() {
  static RecorderState s;
  return s;
}

// Checks no bound itself: callers ask Room for the whole token first, so a stream that hits the
// limit stops between tokens and never inside one.
void Put(uint8_t b) {
  RunRecord& r = S().current;
  if (!r.verifiable) return;
  r.stream.push_back(b);
}

// Room for `bytes` more, else the run is no longer verifiable.
bool Room(size_t bytes) {
  RunRecord& r = S().current;
  if (!r.verifiable) return false;
  // Once cleared, the flag stays false until Begin sets it again. Later, smaller tokens are
  // therefore refused too, and the stream is an unbroken beginning of the run rather than one with
  // gaps.
  if (r.stream.size() + bytes > RunRecord::kMaxStreamBytes) {
    r.verifiable = false;
    return false;
  }
  return true;
}

void PutFrame(double length) {
  RecorderState& s = S();
  // Covers the longest form, 9 bytes for an exact length; the microsecond form takes at most 6.
  if (!Room(12)) return;
  // Begin sets lastWritten to 0, so the first frame of a record is written out in full and a
  // reader never meets a "same" token with nothing before it.
  if (length == s.lastWritten && length > 0) {
    Put(record_token::kFrameSame);
    return;
  }
  s.lastWritten = length;
  const double us = std::round(length * 1e6);
  // Microseconds are used only if dividing back gives the identical double, since a replay needs
  // the exact length. 0.016667 s gives 16667 and passes; 1/60 s also rounds to 16667 but does not
  // divide back to itself, so it takes the exact form.
  if (us >= 1 && us < 4e9 && us / 1e6 == length) {
    Put(record_token::kFrameMicros);
    uint64_t v = static_cast<uint64_t>(us);
    // Seven bits a byte, lowest first, with the top bit set on all but the last: 16667 becomes 9B
    // 82 01.
    while (v >= 0x80) {
      Put(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    Put(static_cast<uint8_t>(v));
    return;
  }
  Put(record_token::kFrameExact);
  uint64_t bits = 0;
  std::memcpy(&bits, &length, sizeof bits);
  // Shifting the bits out lowest byte first keeps the stored order the same whatever the machine's
  // own byte order.
  for (int i = 0; i < 8; ++i) Put(static_cast<uint8_t>(bits >> (8 * i)));
}

void PutText(uint8_t token, const std::string& text) {
  // The 4 spare bytes cover the token and the length, which takes at most two bytes for 4096. An
  // empty or overlong text is dropped whole, without marking the record unverifiable.
  if (text.empty() || text.size() > RunRecord::kMaxText || !Room(text.size() + 4)) return;
  Put(token);
  size_t v = text.size();
  while (v >= 0x80) {
    Put(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  Put(static_cast<uint8_t>(v));
  for (char c : text) Put(static_cast<uint8_t>(c));
}

// A digest of what the run has come to: score, coins, distance, state, runner.
uint32_t Digest() {
  // A 32-bit FNV-1a hash over the raw bytes, so a float that differs in its last bit changes the
  // digest. The order and choice of fields are part of the record's meaning: change either and
  // digests in existing records no longer match.
  uint32_t h = 2166136261u;
  auto mix = [&h](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 16777619u;
    }
  };
  const int status = static_cast<int>(Modules::statusGame);
  mix(&Modules::scorePlayer, sizeof Modules::scorePlayer);
  mix(&Modules::coinPlayer, sizeof Modules::coinPlayer);
  mix(&status, sizeof status);
  mix(&Modules::speedGame, sizeof Modules::speedGame);
  const float distance = RunRecorder::distance();
  mix(&distance, sizeof distance);
  // Without a hero the position is left out, so a hero present on one side only also changes the
  // digest.
  if (const zv::GameObject* hero = Modules::mainCharacter.get()) {
    const zv::Vec3 p = hero->transform.position();
    mix(&p, sizeof p);
  }
  return h;
}

// The button's place: names from its root down, "#n" for the n-th of a name among siblings.
void AppendSegment(std::string& out, const zv::GameObject* object, const std::vector<zv::Transform*>* siblings) {
  // Counts only the siblings ahead of this object that share its name. Of three children Coin,
  // Play, Coin, the last becomes "Coin#1" and the first stays plain "Coin". A root has no sibling
  // list and gets no number.
  int same = 0;
  if (siblings)
    for (const zv::Transform* t : *siblings) {
      if (t == &object->transform) break;
      if (t->gameObject()->name == object->name) ++same;
    }
  out += object->name;
  if (same > 0) {
    out += '#';
    out += std::to_string(same);
  }
}

void ButtonPath(const zv::GameObject* object, std::string& out) {
  const zv::Transform* parent = object->transform.parent();
  if (parent) {
    // The recursion writes the ancestors first, so the text reads from the root down, as in
    // "Canvas/Panel/Play#1".
    ButtonPath(parent->gameObject(), out);
    out += '/';
  }
  AppendSegment(out, object, parent ? &parent->children() : nullptr);
}

// Rebuilds the object's segment with the same code that recorded it, so the two cannot drift
// apart. The length must agree as well, which keeps "Coin" from matching "Coin#1".
bool Matches(const zv::GameObject* object, const zv::Transform* parent, const char* segment, size_t n) {
  std::string mine;
  AppendSegment(mine, object, parent ? &parent->children() : nullptr);
  return mine.size() == n && std::memcmp(mine.data(), segment, n) == 0;
}

// Matches the first segment against this object and passes the rest to its children. The path is
// not terminated, so the length n travels along and bounds each search.
zv::GameObject* FindPath(zv::GameObject* object, const char* path, size_t n) {
  const char* slash = static_cast<const char*>(std::memchr(path, '/', n));
  const size_t head = slash ? static_cast<size_t>(slash - path) : n;
  if (!Matches(object, object->transform.parent(), path, head)) return nullptr;
  if (!slash) return object;
  for (zv::Transform* child : object->transform.children())
    if (zv::GameObject* found = FindPath(child->gameObject(), slash + 1, n - head - 1)) return found;
  return nullptr;
}

// Clicks the button at a recorded path, as the player's tap did.
void ClickPath(const char* path, size_t n) {
  std::vector<zv::GameObject*> roots;
  zv::Engine::Get().activeScene().GetRootObjects(roots);
  zv::Engine::Get().persistentScene().GetRootObjects(roots);
  // A root whose path matches but holds no Button does not end the search. If no button is found
  // nothing is clicked, and the effect shows only in a later digest or the result.
  for (zv::GameObject* root : roots)
    if (zv::GameObject* found = FindPath(root, path, n))
      if (auto* button = found->GetComponent<zv::Button>()) {
        button->Click();
        return;
      }
}

void OnClicked(const zv::Button& button) {
  RecorderState& s = S();
  if (!RunRecorder::recording()) return;
  s.path.clear();
  ButtonPath(button.gameObject(), s.path);
  // The token tells the replay when to click: inside the tick through InputPhase, or before the
  // next frame through NextFrame.
  PutText(zv::Engine::Get().ticking() ? record_token::kClickInFrame : record_token::kClickBetween, s.path);
}

void Differ(const std::string& why) {
  RecorderState& s = S();
  // Only the first difference is kept, as later ones usually follow from it. A negative frame
  // number means none has been found.
  if (s.outcome.firstDifferentFrame >= 0) return;
  s.outcome.firstDifferentFrame = s.frame;
  s.outcome.why = why;
}

void OnFrameBegin(double length) {
  RecorderState& s = S();
  s.frameLength = length;
  const auto status = Modules::statusGame;
  const bool inPlay = status == StatusGame::play || status == StatusGame::flyScene || status == StatusGame::bonusEffect;
  if (RunRecorder::replaying()) {
    // Emptied for frames outside the record too, so that the previous frame's inputs are not
    // carried out twice.
    s.frameBegin = s.frameEnd = 0;
    // Only the frames the driver took from the record are the record's.
    if (!s.frameDue) return;
    s.frameDue = false;
    ++s.frame;
    if (RunRecorder::onRecordFrame) RunRecorder::onRecordFrame(s.frame, 1);
    if (s.running && inPlay) s.seconds += zv::Time::deltaTime;
    // The release goes in before this frame's inputs are read, so back presses recorded in two
    // successive frames arrive as two separate presses.
    if (s.pendingBackUp) {
      zv::Input::PushKey(zv::Key::Escape, false);
      s.pendingBackUp = false;
    }
    // This frame's inputs run to the next frame or the next input between frames.
    s.frameBegin = s.reader->offset();
    StreamItem item;
    for (;;) {
      // Reads ahead on a copy and adopts it only when the token belongs to this frame. The token
      // that ends the frame thus stays unread for NextFrame.
      StreamReader peek = *s.reader;
      if (!peek.Next(item) || item.token <= record_token::kFrameExact || item.token == record_token::kClickBetween ||
          item.token == record_token::kStartBetween || item.token == record_token::kResetBetween)
        break;
      *s.reader = peek;
      // The digest is compared at the same point where the recording took it, at the frame's
      // start, before this frame's clicks and runner commands are carried out.
      if (item.token == record_token::kCheck && item.check != Digest()) Differ("the run's state");
      if (item.token == record_token::kBackKey) {
        // Pushed now rather than in InputPhase, which runs after the input system has already had
        // its turn.
        zv::Input::PushKey(zv::Key::Escape, true);
        s.pendingBackUp = true;
      }
    }
    s.frameEnd = s.reader->offset();
    return;
  }
  if (!RunRecorder::active()) return;
  ++s.frame;
  if (RunRecorder::onRecordFrame) RunRecorder::onRecordFrame(s.frame, s.recordsBegun);
  if (s.running && inPlay) s.seconds += zv::Time::deltaTime;
  PutFrame(length);
  // Taken on frames 30, 60 and so on, right after the frame's own token; five bytes are the token
  // and the digest.
  if (s.frame % RunRecord::kCheckEvery == 0 && Room(5)) {
    const uint32_t d = Digest();
    Put(record_token::kCheck);
    for (int i = 0; i < 4; ++i) Put(static_cast<uint8_t>(d >> (8 * i)));
  }
}

// Runs in the input phase, after the input and the UI have had theirs: the back
// key and the clicks of this frame.
void InputPhase() {
  RecorderState& s = S();
  if (RunRecorder::recording()) {
    if (zv::Input::backKeyDown() && Room(1)) Put(record_token::kBackKey);
    return;
  }
  if (!RunRecorder::replaying() || s.frameEnd <= s.frameBegin) return;
  // A separate reader over this frame's slice leaves the main reader's place alone. Runner
  // commands in the slice are passed over here and fetched through ForEachRunnerCommand.
  StreamReader in(s.replayStream.data() + s.frameBegin, s.frameEnd - s.frameBegin);
  StreamItem item;
  while (in.Next(item)) {
    if (item.token == record_token::kClickInFrame) ClickPath(item.text, item.textSize);
    if (item.token == record_token::kStartInFrame && s.hooks.start) s.hooks.start(static_cast<RunStartKind>(item.arg));
    if (item.token == record_token::kResetInFrame && s.hooks.reset) {
      s.resetDue = true;
      s.hooks.reset();
    }
  }
}

void EnsureHooks() {
  RecorderState& s = S();
  zv::Engine::onFrameBegin = OnFrameBegin;
  zv::Button::onClicked = OnClicked;
  // Without this test each call would add InputPhase again, and a replayed click would be carried
  // out several times in one frame.
  if (s.systemResetCount == zv::Engine::resetCount()) return;
  s.systemResetCount = zv::Engine::resetCount();
  // After the input's and the UI's own systems, whose results it reads and follows.
  zv::Input::EnsureSystem();
  zv::UISystem::EnsureSystem();
  zv::Engine::Get().AddSystem(zv::Phase::Input, InputPhase);
}

// The saved values a run starts from, as the game reads them, without the score
// service's account.
void SnapshotProfile(std::vector<RecordedValue>& out) {
  out.clear();
  const zv::KeyValueStore& store = zv::KeyValueStore::Main();
  const std::string companion = "mh";
  store.ForEach([&](const std::string& key, bool isInt, int i, const std::string& text) {
    // A prefix test: keys that begin with "Scores" stay out of the record.
    if (key.rfind("Scores", 0) == 0) return;
    // A key counts as a companion only if its base key exists: "Goldmh" is skipped beside "Gold"
    // but kept as a value of its own without it.
    const bool isCompanion = key.size() > 2 && key.compare(key.size() - 2, 2, companion) == 0 &&
                             store.HasKey(key.substr(0, key.size() - 2));
    if (isCompanion) return;
    if (isInt) {
      out.push_back({key, RecordedValue::Int, i, std::string()});
    } else if (store.HasKey(key + companion)) {
      // The check passes when the checked load gives back the stored text. An empty text is
      // recorded as failed.
      const bool passes = !text.empty() && SaveLoadData::LoadData(key, true) == text;
      out.push_back({key, passes ? RecordedValue::Checked : RecordedValue::CheckFailed, 0, text});
    } else {
      out.push_back({key, RecordedValue::Text, 0, text});
    }
  });
}

}  // namespace

void RunRecorder::SetIdentity(uint64_t content, const std::string& build) {
  S().content = content;
  S().build = build;
  EnsureHooks();
}

uint64_t RunRecorder::contentIdentity() { return S().content; }

namespace {

// A new record begins at the menu's reset: the state the road is laid from.
void Begin() {
  RecorderState& s = S();
  RunRecord& r = s.current;
  // Both streams are reserved because RunEnds swaps them. With the room set aside, appending
  // during play does not reallocate.
  if (r.stream.capacity() < RunRecord::kMaxStreamBytes) {
    r.stream.reserve(RunRecord::kMaxStreamBytes);
    s.last.stream.reserve(RunRecord::kMaxStreamBytes);
  }
  r.stream.clear();
  ++s.recordsBegun;
  r.build = s.build;
  r.content = s.content;
  // Read before the road is laid, so MenuReset has to be called ahead of the draws that lay it.
  const zv::Random::State road = zv::Random::state();
  r.roadSeed = road.seed;
  r.roadDraws = road.draws;
  r.runSeed = r.runDraws = 0;
  r.clock = zv::CalendarSeconds(zv::Device::Now());
  const zv::Engine::Clock c = zv::Engine::Get().clock();
  r.time = c.time;
  r.unscaledTime = c.unscaledTime;
  r.fixedTime = c.fixedTime;
  r.fixedLeftover = c.fixedLeftover;
  r.frames = c.frames;
  r.fixedSteps = c.fixedSteps;
  SnapshotProfile(r.profile);
  r.trackScene = Modules::indexTypeTerrain;
  r.trackSegment = Modules::indexRunTerrain;
  r.trackPoint = Modules::pointRunTerrain;
  r.trackHeroHeight = Modules::pointHeroTerrain;
  r.trackCodes = Modules::listCodeTerrain;
  r.result = {};
  r.ended = false;
  r.verifiable = true;
  s.lastWritten = 0;
  s.frame = 0;
  s.seconds = 0;
  s.running = false;
  RunRecorder::ZeroDistance();
  const bool inFrame = zv::Engine::Get().ticking();
  // Begun inside a frame: that frame is the record's first.
  if (inFrame) {
    // The frame's start has already passed, so its token is written here, ahead of the reset. A
    // replay then counts it as frame 1 as well, and the frame numbers agree.
    s.frame = 1;
    PutFrame(s.frameLength);
  }
  Put(inFrame ? record_token::kResetInFrame : record_token::kResetBetween);
}

}  // namespace

void RunRecorder::MenuReset() {
  RecorderState& s = S();
  EnsureHooks();
  if (replay_) {
    // The boot's own reset is not the record's: that one comes from the record.
    if (!s.resetDue) return;
    s.resetDue = false;
    // Generator, road position and engine clocks go back to their recorded values before the
    // caller lays the road.
    zv::Random::Restore({replay_->roadSeed, replay_->roadDraws});
    Modules::indexTypeTerrain = replay_->trackScene;
    Modules::indexRunTerrain = replay_->trackSegment;
    Modules::pointRunTerrain = replay_->trackPoint;
    Modules::pointHeroTerrain = replay_->trackHeroHeight;
    Modules::listCodeTerrain = replay_->trackCodes;
    zv::Engine::Get().SetClock({replay_->time, replay_->unscaledTime, replay_->fixedTime, replay_->fixedLeftover,
                                replay_->frames, replay_->fixedSteps});
    active_ = true;
    s.running = false;
    return;
  }
  if (!enabled) return;
  active_ = true;
  // A further reset before the run ends starts over and discards what was gathered, so a record
  // begins at the last reset before its run.
  Begin();
}

void RunRecorder::RunStarts(RunStartKind how) {
  RecorderState& s = S();
  EnsureHooks();
  if (replay_) {
    if (!active_) return;
    // Puts the generator where the recorded run began, whatever was drawn between the menu and the
    // start.
    zv::Random::Restore({replay_->runSeed, replay_->runDraws});
    s.running = true;
    distance_ = 0;
    s.seconds = 0;
    return;
  }
  if (!enabled) return;
  // A start without a menu reset before it (a test's own scene) begins here.
  if (!active_) {
    active_ = true;
    Begin();
  }
  RunRecord& r = s.current;
  const zv::Random::State now = zv::Random::state();
  r.runSeed = now.seed;
  r.runDraws = now.draws;
  s.running = true;
  s.seconds = 0;
  distance_ = 0;
  // When the stream is full the start token is left out, but the run still counts as running and
  // RunEnds still stores its result.
  if (!Room(2)) return;
  Put(zv::Engine::Get().ticking() ? record_token::kStartInFrame : record_token::kStartBetween);
  Put(static_cast<uint8_t>(how));
}

void RunRecorder::RunEnds() {
  RecorderState& s = S();
  // A second call, or a call without a started run, changes nothing.
  if (!active_ || !s.running) return;
  active_ = false;
  s.running = false;
  const RunResult result{Modules::scorePlayer, Modules::coinPlayer, distance_, s.seconds};
  if (replay_) {
    s.outcome.ended = true;
    s.outcome.result = result;
    // The recorded run ended with its last frame: a replay ending sooner parts there.
    StreamReader rest = *s.reader;
    StreamItem item;
    bool more = false;
    while (rest.Next(item))
      if (item.token <= record_token::kFrameExact) more = true;
    if (more) Differ("the run ended sooner");
    return;
  }
  s.current.result = result;
  s.current.ended = true;
  // Swapping avoids copying the stream and hands its reserved buffer on. The older record lands in
  // current, where the next Begin overwrites it.
  std::swap(s.current, s.last);
  s.haveLast = true;
}

void RunRecorder::RunnerCommand(uint8_t command) {
  // The byte is stored as given: a queued move right, 0x10 | 1, is written as 10 11.
  if (!recording() || !Room(2)) return;
  Put(record_token::kRunner);
  Put(command);
}

// The address stays the same from run to run, but the next recorded run to end replaces what it
// points to.
const RunRecord* RunRecorder::LastRecord() { return S().haveLast ? &S().last : nullptr; }

void RunRecorder::BeginReplay(const RunRecord& record, ReplayHooks hooks) {
  RecorderState& s = S();
  EnsureHooks();
  active_ = false;
  // Only the pointer is kept, so the record must outlive the replay, up to EndReplay. The stream
  // is copied, but the starting state and result are read from the record itself.
  replay_ = &record;
  s.hooks = std::move(hooks);
  s.replayStream = record.stream;
  delete s.reader;
  s.reader = new StreamReader(s.replayStream.data(), s.replayStream.size());
  s.frameBegin = s.frameEnd = 0;
  s.outcome = {};
  s.resetDue = false;
  s.running = false;
  s.pendingBackUp = false;
  s.frameDue = false;
  s.frame = 0;
}

bool RunRecorder::NextFrame(double& length) {
  RecorderState& s = S();
  if (!replay_ || !s.reader) return false;
  StreamItem item;
  // Inputs between frames are carried out here in recorded order, before the length is returned,
  // so the driver must run that frame before calling again. False means the stream has ended or is
  // malformed, and length is then left unchanged.
  while (s.reader->Next(item)) {
    switch (item.token) {
      case record_token::kClickBetween:
        ClickPath(item.text, item.textSize);
        break;
      case record_token::kStartBetween:
        if (s.hooks.start) s.hooks.start(static_cast<RunStartKind>(item.arg));
        break;
      case record_token::kResetBetween:
        s.resetDue = true;
        if (s.hooks.reset) s.hooks.reset();
        break;
      case record_token::kFrameSame:
      case record_token::kFrameMicros:
      case record_token::kFrameExact:
        length = item.length;
        ++s.outcome.frames;
        // Tells OnFrameBegin that the coming frame belongs to the record; frames the engine runs
        // without this are not counted.
        s.frameDue = true;
        return true;
      default:
        break;  // inputs of a frame are taken within it
    }
  }
  return false;
}

void RunRecorder::ForEachRunnerCommand(const std::function<void(uint8_t)>& send) {
  RecorderState& s = S();
  // The slice is set at the frame's start, so this gives commands only during a replayed frame, in
  // the order they were recorded.
  if (!replay_ || s.frameEnd <= s.frameBegin) return;
  StreamReader in(s.replayStream.data() + s.frameBegin, s.frameEnd - s.frameBegin);
  StreamItem item;
  while (in.Next(item))
    if (item.token == record_token::kRunner) send(item.arg);
}

const RunRecorder::ReplayOutcome& RunRecorder::outcome() { return S().outcome; }

void RunRecorder::EndReplay() {
  RecorderState& s = S();
  if (replay_ && s.outcome.firstDifferentFrame < 0) {
    if (!s.outcome.ended) Differ("the replayed run did not end");
    else if (!(s.outcome.result == replay_->result)) Differ("the result");
  }
  replay_ = nullptr;
  active_ = false;
  delete s.reader;
  s.reader = nullptr;
}

void RunRecorder::ResetForTests() {
  RecorderState& s = S();
  active_ = false;
  replay_ = nullptr;
  delete s.reader;
  s.reader = nullptr;
  // Hides the last record without freeing its buffers. The current one needs no clearing, because
  // Begin resets it.
  s.haveLast = false;
  s.outcome = {};
}
