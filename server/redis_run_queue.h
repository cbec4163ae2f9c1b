// The run queue in Redis, shared by every copy of the service and by verifier
// processes on any number of machines: a Redis Stream of run ids (zv:runs) read
// by one consumer group (verifiers), each run's fields in a hash (zv:run:ID) and
// each player's runs and time played in another (zv:played:ID). A run is added
// together with its stream entry by one script, only while fewer than the bound
// are undecided (an entry leaves the stream when its run is decided), and only
// when its identity's owner (zv:run-owner:IDENTITY, set in that script if unset,
// never expiring) is its player. A worker
// takes new entries with XREADGROUP; an entry whose worker died stays pending
// and is claimed by another (XAUTOCLAIM) once it has been idle for the claim time.
// With Sentinel, each new connection asks for the primary, and one that meets a
// replica (READONLY) is dropped, so the queue follows a failover as the store does.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "redis_store.h"
#include "run_queue.h"
#include "sqlite_run_queue.h"

namespace scores {

class RedisRunQueue : public RunQueue {
 public:
  // Throws StoreError when Redis does not answer. `claimSeconds`: how long a taken
  // run may go without its verdict before another worker takes it over; longer
  // than one replay may take.
  // The primary is found as the store finds it (a fixed address, or through Sentinel);
  // a run is acknowledged only once `place.replicas` replicas have it too.
  RedisRunQueue(RedisPlace place, double claimSeconds, RunKeeping keeping = {});
  ~RedisRunQueue() override;

  std::optional<std::int64_t> VerifiedBest(const std::string& player) override;
  void CountRun(const std::string& player, double seconds) override;
  Added Add(const RunJob& job, int limit) override;
  std::optional<RunStatus> Status(const std::string& player, const std::string& run) override;
  std::optional<RunJob> Take(const std::string& worker, double waitSeconds) override;
  void Finish(const RunJob& job, RunState state, const std::string& reason) override;
  void Release(const RunJob& job) override;

 private:
  class Connection;
  std::unique_ptr<Connection> Borrow();
  void GiveBack(std::unique_ptr<Connection> c);
  std::optional<RunJob> Load(Connection& c, const std::string& entry, const std::string& run);

  RedisPlace place_;
  long long claimMs_;
  RunKeeping keeping_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace scores
