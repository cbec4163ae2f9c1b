// The verifier workers: threads that take runs from the queue one at a time,
// replay each with the game's verify mode (one child process, bounded in time)
// and finish it. A verified run moves the player's best; a run that parts from
// its record, names other content or cannot be read is refused. A verifier that
// could not decide (it crashed, or ran past its time) gets the run again, twice
// more, before it is refused.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "run_queue.h"
#include "store.h"
#include "verifier_process.h"

namespace scores {

class VerifyWorkers {
 public:
  static constexpr int kAttempts = 3;

  // `name` tells this process's workers apart from other machines' (a stream consumer name).
  VerifyWorkers(ScoreStore& store, RunQueue& queue, VerifierSetup setup, std::string name);
  ~VerifyWorkers();  // stops and joins
  VerifyWorkers(const VerifyWorkers&) = delete;
  VerifyWorkers& operator=(const VerifyWorkers&) = delete;

  // Starts `count` threads; false with `problem` when their work folder cannot be made.
  bool Start(int count, std::string& problem);
  void Stop();
  // Runs one taken job to its verdict (the threads' body; also for a one-shot worker).
  void Decide(const RunJob& job, const std::string& folder);

 private:
  void Work(int index);
  ScoreStore& store_;
  RunQueue& queue_;
  VerifierSetup setup_;
  std::string name_;
  std::string folder_;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace scores
