// The run queue as tables in the service's SQLite file: `runs` (each run posted
// for replay: waiting, taken, verified or refused, with its record until decided;
// refused ones keep theirs for inspection), `played` (runs and seconds played
// per player) and `run_owners` (each run identity ever queued and the player who
// posted it first, kept for good: a record can be posted again at any time). The service's own worker threads take runs from it; a run taken
// when the service stopped waits again at the next start.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "run_queue.h"
#include "sqlite_connection.h"

namespace scores {

struct RunKeeping {
  int verifiedSeconds = 3600;        // a decided run's verdict stays readable this long
  int refusedSeconds = 7 * 24 * 3600;  // a refused run and its record stay for inspection this long
};

class SqliteRunQueue : public RunQueue {
 public:
  // Opens the file a SqliteStore has already made ready; throws StoreError.
  SqliteRunQueue(const std::string& path, RunKeeping keeping = {});
  ~SqliteRunQueue() override;

  std::optional<std::int64_t> VerifiedBest(const std::string& player) override;
  void CountRun(const std::string& player, double seconds) override;
  Added Add(const RunJob& job, int limit) override;
  std::optional<RunStatus> Status(const std::string& player, const std::string& run) override;
  std::optional<RunJob> Take(const std::string& worker, double waitSeconds) override;
  void Finish(const RunJob& job, RunState state, const std::string& reason) override;
  void Release(const RunJob& job) override;

 private:
  void Prune();
  std::mutex mutex_;  // one connection, used by one thread at a time
  std::condition_variable added_;
  std::unique_ptr<SqliteConnection> db_;
  RunKeeping keeping_;
  std::chrono::steady_clock::time_point lastPrune_{};
};

}  // namespace scores
