// The runs waiting to be replayed before they may reach a board, and what became
// of them. A post that may beat the player's verified best is added here (and
// answered 202); verifier workers take runs one at a time, replay them and
// finish them as verified (the best moves) or refused (kept a while for
// inspection, never ranked). A run a worker took but never finished is taken
// again by another. A run belongs to the first player who posted it (by its
// identity, see RunIdentity): the same run from another account is not added, so
// one good record copied to many accounts ranks one of them. Two implementations: a table in the SQLite file, and a Redis
// Stream read by a consumer group.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store.h"

namespace scores {

struct RunJob {
  std::string run;     // 16 hex digits, named in the post's answer
  std::string player;
  std::int64_t score = 0;
  double seconds = 0;  // the record's seconds in play
  std::string record;  // the record file, as posted (decoded from base64)
  int attempts = 0;    // times a worker has taken it, this one included
  std::string ticket;  // the queue's own handle on the taken run (a stream entry)
  std::string identity;  // RunIdentity of its record: the same run always has the same
};

enum class Added { queued, full, anotherPlayers };

enum class RunState { pending, verified, refused };

struct RunStatus {
  RunState state = RunState::pending;
  std::string reason;  // refused: why
  std::int64_t score = 0;
};

class RunQueue {
 public:
  virtual ~RunQueue() = default;

  // The best that only verified runs have moved (none before the first).
  virtual std::optional<std::int64_t> VerifiedBest(const std::string& player) = 0;
  // Counts a run played and its length, whether or not it is replayed.
  virtual void CountRun(const std::string& player, double seconds) = 0;
  // Adds a run unless `limit` runs are waiting or being replayed already (full), or
  // another player posted a run of the same identity before (anotherPlayers). The
  // first player to add an identity owns it for good, decided atomically with the add.
  virtual Added Add(const RunJob& job, int limit) = 0;
  // A run of this player's (nothing for another's, or one long forgotten).
  virtual std::optional<RunStatus> Status(const std::string& player, const std::string& run) = 0;

  // A run to replay, waiting up to `waitSeconds` for one; `worker` names the taker.
  virtual std::optional<RunJob> Take(const std::string& worker, double waitSeconds) = 0;
  // The verdict on a run taken. Verified runs have moved the best before this.
  virtual void Finish(const RunJob& job, RunState state, const std::string& reason) = 0;
  // Gives back a run the worker could not decide (the verifier failed to run); it is taken again.
  virtual void Release(const RunJob& job) = 0;
};

}  // namespace scores
