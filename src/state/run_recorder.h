// RunRecorder: keeps the record of the run being played, and plays a record back.
//
// Recording: a record begins when the menu is reset before a run (the road is
// laid from there): the saved profile, the local clock, the engine's clocks and
// where the random generator stands are noted, and again the generator's place
// when the run begins, so a replay draws the same numbers at the same times. From the start
// to the end every frame's length is appended as given to the engine, with the
// inputs that reach the run where they reach it: the runner's commands where the
// gesture recogniser sends them, button clicks (within a frame or between two),
// the back key, and a digest of the run's state every few frames. The bytes go
// into room reserved at the first run; a run past the bound keeps playing and is
// marked not verifiable.
//
// Replaying: the record's profile and clock are set before the game boots; the
// record's first input resets the menu, which takes up the recorded clocks and
// lays the record's road, and the driver asks for each frame's length
// (NextFrame) while the recorder hands the inputs back at their places. A digest
// or a result that differs is noted with its frame.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "state/run_record.h"

class RunRecorder {
 public:
  // Once at start-up: the identity of the content the game plays, and the
  // program's name for the record.
  static void SetIdentity(uint64_t content, const std::string& build);
  static uint64_t contentIdentity();

  // The menu was reset (its road is laid next).
  static void MenuReset();
  // The run began / ended (called where the run flow does these).
  static void RunStarts(RunStartKind how);
  static void RunEnds();
  // The gesture recogniser sent this runner command (runner_command).
  static void RunnerCommand(uint8_t command);
  // The road moved this far past the runner.
  static void AddDistance(float step) {
    if (active_) distance_ += step;  // (zeroed when the run begins)
  }
  static float distance() { return distance_; }
  static void ZeroDistance() { distance_ = 0; }

  // The last record of a run that ended (nullptr before one has), as it stands.
  static const RunRecord* LastRecord();
  static bool recording() { return active_ && !replay_; }
  static bool active() { return active_; }

  // ---- replay
  struct ReplayHooks {
    std::function<void()> reset;              // reset the menu (the record's beginning)
    std::function<void(RunStartKind)> start;  // begin the run as the record did
  };
  // Plays `record` back from the next menu reset on. The record must outlive the replay.
  static void BeginReplay(const RunRecord& record, ReplayHooks hooks);
  static bool replaying() { return replay_ != nullptr; }
  // Runs the inputs due before the next frame; false when the record has no more
  // frames, else the next frame's length.
  static bool NextFrame(double& length);
  // The recorded runner commands of this frame, in order (the recogniser sends them).
  static void ForEachRunnerCommand(const std::function<void(uint8_t)>& send);
  struct ReplayOutcome {
    bool ended = false;       // the replayed run ended
    RunResult result;         // its result
    long firstDifferentFrame = -1;  // first frame whose digest or ending differs (-1: none)
    std::string why;          // what differed there first
    long frames = 0;          // frames replayed
  };
  static const ReplayOutcome& outcome();
  static void EndReplay();

  static void ResetForTests();
  // Measurements switch recording off to compare; the game always records.
  static inline bool enabled = true;
  // Told each frame of a record (recorded or replayed) with its number, and the
  // count of records begun so far: a tracer compares a run with its replay.
  static inline void (*onRecordFrame)(long frame, int record) = nullptr;

 private:
  static inline bool active_ = false;
  static inline float distance_ = 0;
  static inline const RunRecord* replay_ = nullptr;
  friend struct RecorderState;
};
