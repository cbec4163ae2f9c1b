// SQLite run queue (see sqlite_run_queue.h). Records are kept as base64 text.
#include "sqlite_run_queue.h"

#include "base64.h"

namespace scores {
namespace {

// Keeps a queue of runs in a SQLite table, where a row moves from waiting to taken and then to
// verified or refused, or back to waiting when released. Add inserts the row and signals a
// condition variable on which Take sleeps; Finish or Release then settles what Take returned. One
// mutex guards the single connection, and changes of several steps run in a write transaction.
// Finished rows are deleted after a set time, while run_owners rows stay, so a claim on an
// identity outlives its run.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS runs(
  id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL,
  score INTEGER NOT NULL,
  played_ms INTEGER NOT NULL,
  record TEXT,
  state TEXT NOT NULL,
  reason TEXT NOT NULL DEFAULT '',
  attempts INTEGER NOT NULL DEFAULT 0,
  at_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS runs_state ON runs(state, at_ms);
CREATE TABLE IF NOT EXISTS played(player_id TEXT PRIMARY KEY, runs INTEGER NOT NULL, played_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS run_owners(identity TEXT PRIMARY KEY, player_id TEXT NOT NULL) WITHOUT ROWID;
)sql";

// Wall-clock time, because at_ms is stored and must still compare correctly after a restart;
// waiting and pruning intervals use the steady clock instead.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The file is opened without the create flag, so it must already exist.
SqliteRunQueue::SqliteRunQueue(const std::string& path, RunKeeping keeping)
    : db_(std::make_unique<SqliteConnection>(path, false)), keeping_(keeping) {
  Transaction t(*db_, Transaction::kWrite);
  db_->Exec(kSchema);
  // Runs a worker had taken when the service last stopped are replayed again.
  db_->Exec("UPDATE runs SET state = 'waiting' WHERE state = 'taken'");
  t.Commit();
}

SqliteRunQueue::~SqliteRunQueue() = default;

// Reads the players table, which kSchema does not create, so it must already be in the same file.
// An unknown player and a null best both give nullopt.
std::optional<std::int64_t> SqliteRunQueue::VerifiedBest(const std::string& player) {
  std::lock_guard lock(mutex_);
  Statement s(*db_, "SELECT best FROM players WHERE id = ?");
  s.Bind(1, player);
  if (!s.Step() || s.IsNull(0)) return std::nullopt;
  return s.Int(0);
}

void SqliteRunQueue::CountRun(const std::string& player, double seconds) {
  std::lock_guard lock(mutex_);
  Statement s(*db_,
              "INSERT INTO played(player_id, runs, played_ms) VALUES(?1, 1, ?2) "
              "ON CONFLICT(player_id) DO UPDATE SET runs = runs + 1, played_ms = played_ms + ?2");
  // Stored as whole milliseconds, the fraction cut off: 12.3456 seconds adds 12345.
  s.Bind(1, player).Bind(2, static_cast<std::int64_t>(seconds * 1000));
  s.Run();
}

Added SqliteRunQueue::Add(const RunJob& job, int limit) {
  {
    std::lock_guard lock(mutex_);
    // Takes the write lock before counting, so no other connection can add a run between the count
    // and the insert.
    Transaction t(*db_, Transaction::kWrite);
    {
      Statement count(*db_, "SELECT count(*) FROM runs WHERE state IN ('waiting', 'taken')");
      count.Step();
      // Taken runs count too: with a limit of 100, 90 waiting and 10 taken make it full. Returning
      // here rolls back the transaction.
      if (count.Int(0) >= limit) return Added::full;
    }
    // Claimed in the transaction that queues the run: of two posts racing, one owns it.
    Statement(*db_, "INSERT INTO run_owners(identity, player_id) VALUES(?, ?) ON CONFLICT(identity) DO NOTHING")
        .Bind(1, job.identity)
        .Bind(2, job.player)
        .Run();
    {
      Statement owner(*db_, "SELECT player_id FROM run_owners WHERE identity = ?");
      owner.Bind(1, job.identity);
      // The insert above does nothing if the identity is already claimed, so the row read here
      // names the first owner. The same player posting the run again passes.
      if (!owner.Step() || owner.Text(0) != job.player) return Added::anotherPlayers;
    }
    Statement s(*db_,
                "INSERT INTO runs(id, player_id, score, played_ms, record, state, at_ms) "
                "VALUES(?, ?, ?, ?, ?, 'waiting', ?)");
    s.Bind(1, job.run).Bind(2, job.player).Bind(3, job.score);
    s.Bind(4, static_cast<std::int64_t>(job.seconds * 1000));
    s.Bind(5, EncodeBase64(job.record)).Bind(6, NowMs());
    // Run returns false on a constraint failure, here a repeated id; throwing also undoes the
    // ownership claim made above.
    if (!s.Run()) throw StoreError("a run id was drawn twice");
    t.Commit();
  }
  // Signalled after the commit and outside the lock, so a woken worker finds the row and need not
  // wait for the mutex.
  added_.notify_one();
  return Added::queued;
}

std::optional<RunStatus> SqliteRunQueue::Status(const std::string& player, const std::string& run) {
  std::lock_guard lock(mutex_);
  Statement s(*db_, "SELECT state, reason, score FROM runs WHERE id = ? AND player_id = ?");
  s.Bind(1, run).Bind(2, player);
  if (!s.Step()) return std::nullopt;
  RunStatus status;
  std::string state = s.Text(0);
  // Both 'waiting' and 'taken' are reported as pending.
  status.state = state == "verified" ? RunState::verified : state == "refused" ? RunState::refused : RunState::pending;
  status.reason = s.Text(1);
  status.score = s.Int(2);
  return status;
}

std::optional<RunJob> SqliteRunQueue::Take(const std::string&, double waitSeconds) {
  std::unique_lock lock(mutex_);
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  for (;;) {
    // Pruning rides on Take, at most about once a minute, and runs before the transaction opens.
    if (std::chrono::steady_clock::now() - lastPrune_ > std::chrono::minutes(1)) Prune();
    {
      // Selecting and marking share one write transaction, so two takers cannot get the same row.
      // With nothing waiting, it rolls back at the end of this block, before the sleep, and other
      // writers are not held up.
      Transaction t(*db_, Transaction::kWrite);
      RunJob job;
      {
        Statement s(*db_,
                    "SELECT id, player_id, score, played_ms, record, attempts FROM runs WHERE state = 'waiting' "
                    "ORDER BY at_ms LIMIT 1");
        if (s.Step()) {
          job.run = s.Text(0);
          job.player = s.Text(1);
          job.score = s.Int(2);
          job.seconds = static_cast<double>(s.Int(3)) / 1000;
          job.record = DecodeBase64(s.Text(4)).value_or(std::string());
          // Counts this attempt in advance, matching the UPDATE below: a new row holds 0 and the
          // job says 1.
          job.attempts = static_cast<int>(s.Int(5)) + 1;
        }
      }
      if (!job.run.empty()) {
        Statement(*db_, "UPDATE runs SET state = 'taken', attempts = attempts + 1 WHERE id = ?").Bind(1, job.run).Run();
        t.Commit();
        return job;
      }
    }
    // Releases the mutex while sleeping. Any wake-up, even a spurious one, leads to another look
    // at the table, and the deadline stays fixed across rounds.
    if (added_.wait_until(lock, until) == std::cv_status::timeout) return std::nullopt;
  }
}

void SqliteRunQueue::Finish(const RunJob& job, RunState state, const std::string& reason) {
  std::lock_guard lock(mutex_);
  // A verified run's record is no longer needed; a refused one's is kept for inspection.
  Statement s(*db_,
              state == RunState::verified
                  ? "UPDATE runs SET state = 'verified', reason = ?2, record = NULL, at_ms = ?3 WHERE id = ?1"
                  : "UPDATE runs SET state = 'refused', reason = ?2, at_ms = ?3 WHERE id = ?1");
  // at_ms becomes the time of the verdict, so the keeping period runs from here and not from the
  // post.
  s.Bind(1, job.run).Bind(2, reason).Bind(3, NowMs());
  s.Run();
}

void SqliteRunQueue::Release(const RunJob& job) {
  {
    std::lock_guard lock(mutex_);
    // at_ms is left alone, so the run returns to its old place in the order, and its attempts stay
    // counted.
    Statement(*db_, "UPDATE runs SET state = 'waiting' WHERE id = ?").Bind(1, job.run).Run();
  }
  added_.notify_one();
}

// The caller must hold mutex_. The cutoff is now minus the keeping time: with 60 seconds kept and
// now at 1000000, rows with at_ms below 940000 go.
void SqliteRunQueue::Prune() {
  lastPrune_ = std::chrono::steady_clock::now();
  std::int64_t now = NowMs();
  Statement(*db_, "DELETE FROM runs WHERE state = 'verified' AND at_ms < ?")
      .Bind(1, now - std::int64_t(keeping_.verifiedSeconds) * 1000)
      .Run();
  Statement(*db_, "DELETE FROM runs WHERE state = 'refused' AND at_ms < ?")
      .Bind(1, now - std::int64_t(keeping_.refusedSeconds) * 1000)
      .Run();
}

}  // namespace scores
