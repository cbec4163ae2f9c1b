// Redis run queue (see redis_run_queue.h). Every command goes with its arguments
// as they are (redisCommandArgv), never formatted into a command line.
#include "redis_run_queue.h"

#include <hiredis.h>

#include <cmath>
#include <cstring>

namespace scores {
namespace {

// Keeps runs waiting for a verdict in a Redis stream whose entries carry only a run id, with each
// run's data in a hash of its own. Add writes both in one script, Take assigns an entry to a
// worker and loads its hash, and then Finish records the verdict or Release offers the entry to
// others. An entry stays in the stream, and counts toward Add's limit, until Finish or Load
// deletes it. Public calls borrow a pooled connection, or open one, and give it back after their
// last command.
constexpr const char* kStream = "zv:runs";
constexpr const char* kGroup = "verifiers";

std::string RunKey(const std::string& run) { return "zv:run:" + run; }
// Keyed by the run's identity, not its id, so two posts with different ids but one identity meet
// at the same owner.
std::string OwnerKey(const std::string& identity) { return "zv:run-owner:" + identity; }

// KEYS: stream, run, the run identity's owner. ARGV: bound, player, score, ms, record, run id.
// 1 added, 0 the queue is full, 2 another player posted this run first.
constexpr const char* kAdd = R"lua(
if redis.call('XLEN', KEYS[1]) >= tonumber(ARGV[1]) then return 0 end
local owner = redis.call('GET', KEYS[3])
if owner and owner ~= ARGV[2] then return 2 end
if not owner then redis.call('SET', KEYS[3], ARGV[2]) end
redis.call('HSET', KEYS[2], 'player', ARGV[2], 'score', ARGV[3], 'ms', ARGV[4], 'record', ARGV[5],
           'state', 'pending', 'attempts', 0)
redis.call('XADD', KEYS[1], '*', 'run', ARGV[6])
return 1
)lua";

// KEYS: stream, run. ARGV: group, entry, state, reason, seconds to keep, 1 to drop the record.
constexpr const char* kFinish = R"lua(
redis.call('HSET', KEYS[2], 'state', ARGV[3], 'reason', ARGV[4])
if ARGV[6] == '1' then redis.call('HDEL', KEYS[2], 'record') end
redis.call('EXPIRE', KEYS[2], tonumber(ARGV[5]))
redis.call('XACK', KEYS[1], ARGV[1], ARGV[2])
redis.call('XDEL', KEYS[1], ARGV[2])
return 1
)lua";


// Copies by length, so a record containing zero bytes comes through whole. Nil and integer replies
// give "", which callers read as a missing field.
std::string Text(const redisReply* r) {
  return r && (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS || r->type == REDIS_REPLY_ERROR)
             ? std::string(r->str, r->len)
             : "";
}

// The primary's address as the first Sentinel that answers names it.
RedisAddress AskSentinels(const RedisPlace& place) {
  // Each Sentinel gets a second to connect and a second to answer; a failure, a nil answer or a
  // port that parses to 0 moves on to the next.
  for (const RedisAddress& s : place.sentinels) {
    redisContext* c = redisConnectWithTimeout(s.host.c_str(), s.port, timeval{1, 0});
    RedisAddress found;
    if (c && !c->err) {
      redisSetTimeout(c, timeval{1, 0});
      const char* argv[] = {"SENTINEL", "get-master-addr-by-name", place.master.c_str()};
      Reply r(static_cast<redisReply*>(redisCommandArgv(c, 3, argv, nullptr)));
      if (r && r->type == REDIS_REPLY_ARRAY && r->elements == 2) {
        found.host = Text(r->element[0]);
        found.port = std::atoi(Text(r->element[1]).c_str());
      }
    }
    if (c) redisFree(c);
    if (!found.host.empty() && found.port > 0) return found;
  }
  throw StoreError("no Sentinel names a primary for " + place.master);
}

}  // namespace

// One connection, used by one borrower at a time, since replies are matched to commands only by
// order. Construction either yields a usable link or throws; after Sentinel named the address, it
// also confirms the server's role, because Sentinel can still name the old primary during a
// failover.
class RedisRunQueue::Connection {
 public:
  explicit Connection(const RedisPlace& place) {
    const RedisAddress a = place.sentinels.empty() ? place.primary : AskSentinels(place);
    timeval timeout{2, 0};
    c_ = redisConnectWithTimeout(a.host.c_str(), a.port, timeout);
    if (!c_ || c_->err) {
      std::string why = c_ ? c_->errstr : "no memory";
      if (c_) redisFree(c_);
      // The destructor does not run when a constructor throws, so the context is freed here by
      // hand.
      c_ = nullptr;
      throw StoreError("cannot reach Redis at " + a.host + ":" + std::to_string(a.port) + " (" + why + ")");
    }
    if (!place.sentinels.empty()) {
      Reply role = Run({"ROLE"});
      if (role->type != REDIS_REPLY_ARRAY || role->elements == 0 || Text(role->element[0]) != "master") {
        redisFree(c_);
        c_ = nullptr;
        throw StoreError("the Redis Sentinel names is not a primary (yet)");
      }
    }
  }
  ~Connection() {
    if (c_) redisFree(c_);
  }
  // One command; throws StoreError on a broken connection or an error reply.
  Reply Run(const std::vector<std::string>& args, double seconds = 2) {
    // Splits seconds into whole and micro parts: 2.5 becomes 2 s and 500000 µs. A command that
    // blocks on the server needs a longer limit than its own wait, or the socket gives up first.
    timeval timeout{static_cast<time_t>(seconds), static_cast<suseconds_t>(std::fmod(seconds, 1.0) * 1e6)};
    redisSetTimeout(c_, timeout);
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const std::string& a : args) {
      argv.push_back(a.data());
      lengths.push_back(a.size());
    }
    // argv points into args, which outlives the call; the explicit lengths let binary arguments
    // through.
    Reply r(static_cast<redisReply*>(redisCommandArgv(c_, static_cast<int>(args.size()), argv.data(), lengths.data())));
    if (!r) {
      // After a timeout the answer could still arrive and be taken for the next command's, so this
      // connection must not be reused.
      broken = true;
      throw StoreError(std::string("Redis: ") + c_->errstr);
    }
    if (r->type == REDIS_REPLY_ERROR) {
      // A primary turned replica by a failover: the next connection asks Sentinel again.
      if (Text(r.get()).rfind("READONLY", 0) == 0) broken = true;
      throw StoreError("Redis: " + Text(r.get()) + " (" + args[0] + ")");
    }
    return r;
  }
  bool broken = false;

 private:
  redisContext* c_ = nullptr;
};

RedisRunQueue::RedisRunQueue(RedisPlace place, double claimSeconds, RunKeeping keeping)
    : place_(std::move(place)), claimMs_(static_cast<long long>(claimSeconds * 1000)), keeping_(keeping) {
  auto c = Borrow();
  try {
    // Starting at "0" makes the group deliver entries already in the stream before it existed, and
    // MKSTREAM creates the stream if there is none.
    c->Run({"XGROUP", "CREATE", kStream, kGroup, "0", "MKSTREAM"});
  } catch (const StoreError& e) {
    if (std::strstr(e.what(), "BUSYGROUP") == nullptr) throw;  // made by another copy already
  }
  GiveBack(std::move(c));
}

RedisRunQueue::~RedisRunQueue() = default;

// The lock covers only the pool, not the slow connect, so other callers are not held up. If an
// exception leaves a borrower before GiveBack, its connection is closed instead of pooled.
std::unique_ptr<RedisRunQueue::Connection> RedisRunQueue::Borrow() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto c = std::move(idle_.back());
      idle_.pop_back();
      return c;
    }
  }
  return std::make_unique<Connection>(place_);
}

void RedisRunQueue::GiveBack(std::unique_ptr<Connection> c) {
  // Returning without storing c destroys it, which closes the connection.
  if (c->broken) return;
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(c));
}

std::optional<std::int64_t> RedisRunQueue::VerifiedBest(const std::string& player) {
  auto c = Borrow();
  Reply r = c->Run({"ZSCORE", "zv:board:world", player});
  GiveBack(std::move(c));
  // Nil means the player is not on the board. The reply owns its memory, so reading it after the
  // connection went back is fine.
  if (r->type == REDIS_REPLY_NIL) return std::nullopt;
  return std::llround(std::stod(Text(r.get())));
}

void RedisRunQueue::CountRun(const std::string& player, double seconds) {
  auto c = Borrow();
  c->Run({"HINCRBY", "zv:played:" + player, "runs", "1"});
  // Whole milliseconds are added, the rest cut off: 1.2345 s adds 1234.
  c->Run({"HINCRBY", "zv:played:" + player, "ms", std::to_string(static_cast<long long>(seconds * 1000))});
  GiveBack(std::move(c));
}

// The script tests the limit before touching the owner key, so a run turned away by a full queue
// claims no identity. The same player may post an identity again.
Added RedisRunQueue::Add(const RunJob& job, int limit) {
  auto c = Borrow();
  Reply r = c->Run({"EVAL", kAdd, "3", kStream, RunKey(job.run), OwnerKey(job.identity), std::to_string(limit), job.player,
                    std::to_string(job.score), std::to_string(static_cast<long long>(job.seconds * 1000)), job.record,
                    job.run});
  // WAIT covers the writes made on its own connection, so it has to run on c before c is given
  // back.
  if (r->type == REDIS_REPLY_INTEGER && r->integer == 1 && place_.replicas > 0) {
    // Acknowledged only once the replicas have it, so a failover keeps every run answered 202.
    Reply copies = c->Run({"WAIT", std::to_string(place_.replicas), std::to_string(place_.replicaWaitMs)},
                          place_.replicaWaitMs / 1000.0 + 2);
    // The run is already queued at this point: the exception means unconfirmed, not absent.
    if (copies->type != REDIS_REPLY_INTEGER || copies->integer < place_.replicas)
      throw StoreError("fewer than " + std::to_string(place_.replicas) + " replicas confirmed a run");
  }
  GiveBack(std::move(c));
  if (r->type != REDIS_REPLY_INTEGER) throw StoreError("Redis: an unexpected answer to a run's add");
  return r->integer == 1 ? Added::queued : r->integer == 2 ? Added::anotherPlayers : Added::full;
}

std::optional<RunStatus> RedisRunQueue::Status(const std::string& player, const std::string& run) {
  auto c = Borrow();
  Reply r = c->Run({"HMGET", RunKey(run), "player", "state", "reason", "score"});
  GiveBack(std::move(c));
  // A missing run and another player's run give the same answer, so a caller cannot tell them
  // apart.
  if (r->type != REDIS_REPLY_ARRAY || r->elements != 4 || Text(r->element[0]) != player) return std::nullopt;
  RunStatus s;
  std::string state = Text(r->element[1]);
  // Any state other than the two verdicts, even an absent one, reads as pending.
  s.state = state == "verified" ? RunState::verified : state == "refused" ? RunState::refused : RunState::pending;
  s.reason = Text(r->element[2]);
  s.score = std::atoll(Text(r->element[3]).c_str());
  return s;
}

std::optional<RunJob> RedisRunQueue::Load(Connection& c, const std::string& entry, const std::string& run) {
  Reply r = c.Run({"HMGET", RunKey(run), "player", "score", "ms", "record"});
  // HMGET answers a missing hash with four nils rather than an error, so an empty player is the
  // sign that the run is gone.
  if (r->type != REDIS_REPLY_ARRAY || r->elements != 4 || Text(r->element[0]).empty()) {
    // Its run is gone (kept past its time): nothing to replay.
    c.Run({"XACK", kStream, kGroup, entry});
    c.Run({"XDEL", kStream, entry});
    return std::nullopt;
  }
  RunJob job;
  job.run = run;
  job.ticket = entry;
  job.player = Text(r->element[0]);
  job.score = std::atoll(Text(r->element[1]).c_str());
  job.seconds = static_cast<double>(std::atoll(Text(r->element[2]).c_str())) / 1000;
  job.record = Text(r->element[3]);
  // Must follow the check above, since HINCRBY would create a missing hash. Add stores 0, so the
  // first delivery counts as 1 and a delivery after a release as 2.
  Reply attempts = c.Run({"HINCRBY", RunKey(run), "attempts", "1"});
  job.attempts = static_cast<int>(attempts->integer);
  return job;
}

// The run id of a stream entry [id, [field, value, ...]].
static bool EntryRun(const redisReply* e, std::string& id, std::string& run) {
  if (!e || e->type != REDIS_REPLY_ARRAY || e->elements != 2) return false;
  id = Text(e->element[0]);
  const redisReply* fields = e->element[1];
  if (!fields || fields->type != REDIS_REPLY_ARRAY) return false;
  for (std::size_t i = 0; i + 1 < fields->elements; i += 2)
    if (Text(fields->element[i]) == "run") run = Text(fields->element[i + 1]);
  // An entry without a run field still returns true, with run left empty.
  return !id.empty();
}

// Empty does not always mean the wait ran out: an entry whose hash is gone also ends the call with
// no job. The claim time must exceed the longest replay, or a run still being worked on goes to a
// second worker.
std::optional<RunJob> RedisRunQueue::Take(const std::string& worker, double waitSeconds) {
  auto c = Borrow();
  std::optional<RunJob> job;
  std::string id, run;
  // First a run whose worker went quiet for the claim time (it died, or its machine did).
  Reply claimed = c->Run({"XAUTOCLAIM", kStream, kGroup, worker, std::to_string(claimMs_), "0-0", "COUNT", "1"});
  if (claimed->type == REDIS_REPLY_ARRAY && claimed->elements >= 2 && claimed->element[1]->type == REDIS_REPLY_ARRAY &&
      claimed->element[1]->elements > 0 && EntryRun(claimed->element[1]->element[0], id, run)) {
    job = Load(*c, id, run);
  } else {
    // Keep waitSeconds at 0.001 or more, as Redis takes BLOCK 0 to mean no time limit.
    const long long blockMs = static_cast<long long>(waitSeconds * 1000);
    Reply fresh = c->Run({"XREADGROUP", "GROUP", kGroup, worker, "COUNT", "1", "BLOCK", std::to_string(blockMs),
                          "STREAMS", kStream, ">"},
                         waitSeconds + 2);
    // [[stream, [[id, fields]]]], or nil when nothing came within the wait.
    if (fresh->type == REDIS_REPLY_ARRAY && fresh->elements == 1) {
      const redisReply* stream = fresh->element[0];
      if (stream->type == REDIS_REPLY_ARRAY && stream->elements == 2 && stream->element[1]->type == REDIS_REPLY_ARRAY &&
          stream->element[1]->elements > 0 && EntryRun(stream->element[1]->element[0], id, run))
        job = Load(*c, id, run);
    }
  }
  GiveBack(std::move(c));
  return job;
}

// Any state but verified is stored as refused. Verdict, expiry and removal of the entry happen in
// one script, so no other client sees half of it. A verified run loses its record at once; a
// refused one keeps it until the hash expires.
void RedisRunQueue::Finish(const RunJob& job, RunState state, const std::string& reason) {
  const bool verified = state == RunState::verified;
  auto c = Borrow();
  c->Run({"EVAL", kFinish, "2", kStream, RunKey(job.run), kGroup, job.ticket, verified ? "verified" : "refused", reason,
          std::to_string(verified ? keeping_.verifiedSeconds : keeping_.refusedSeconds), verified ? "1" : "0"});
  GiveBack(std::move(c));
}

void RedisRunQueue::Release(const RunJob& job) {
  // Marked idle for longer than the claim time: the next worker to look takes it over.
  auto c = Borrow();
  // With a claim time of 60 s the entry becomes 61000 ms idle, past the 60000 that Take asks for.
  // The "0" is the least idle time required, so a freshly delivered entry qualifies too.
  c->Run({"XCLAIM", kStream, kGroup, "released", "0", job.ticket, "IDLE", std::to_string(claimMs_ + 1000)});
  GiveBack(std::move(c));
}

}  // namespace scores
