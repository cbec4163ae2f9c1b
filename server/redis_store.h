// The score store in Redis, so that many service copies share one set of boards
// and the service itself keeps no state: one sorted set per board (zv:board:world,
// zv:board:DE, ...; member = player id, score = best), a hash per player
// (zv:player:ID) and each player's list entry in one hash (zv:entries, so a
// board of 20 is one read), token hash -> id (zv:token:HASH), friend code -> id (zv:code:CODE)
// and each player's recent posts as an expiring sorted set (zv:rate:ID).
// Every change is one Lua script, so concurrent copies never see half of one, and
// so is every list, so a request waits for one answer only. All of a copy's
// requests share a few connections; a write that waits for replicas has one of
// its own, so its WAIT holds up no reads.
// The primary is a fixed address or found through Sentinel, asked again whenever
// a connection breaks or finds itself on a replica, so the store follows a failover.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "redis_pipe.h"
#include "store.h"

namespace scores {

// The least the service accepts of Redis's own persistence (see README.md).
enum class RedisDurability {
  always,     // appendonly yes, appendfsync always: nothing acknowledged is lost
  everysec,   // also appendfsync everysec: a power failure may lose the last second or two
  unchecked,  // anything (tests, or a store that keeps its data some other way)
};

struct RedisAddress {
  std::string host;
  int port = 0;
};

// Where the primary is: one fixed address, or whatever Sentinel names for a master.
struct RedisPlace {
  RedisAddress primary;                 // used when no sentinels are given
  std::vector<RedisAddress> sentinels;  // asked in turn for `master`'s address
  std::string master;
  // A write is acknowledged only once this many replicas have it (WAIT); 0 waits for none.
  int replicas = 0;
  int replicaWaitMs = 1000;
};

class RedisStore : public ScoreStore {
 public:
  // Connects once to check the address; throws StoreError naming it when Redis does not answer.
  RedisStore(std::string host, int port);
  explicit RedisStore(RedisPlace place);
  ~RedisStore() override;
  // Reads appendonly and appendfsync; throws StoreError saying what is set, what is
  // accepted and why, when Redis could forget what the service acknowledges.
  void RequireDurability(RedisDurability least);
  RedisStore(const RedisStore&) = delete;
  RedisStore& operator=(const RedisStore&) = delete;

  bool AddPlayer(const NewPlayer& player) override;
  std::optional<std::string> PlayerForToken(const std::string& tokenHash) override;
  void UpdatePlayer(const std::string& id, const ProfileChange& change) override;
  Slot TakePostSlot(const std::string& id, int limit, int windowSeconds) override;
  Slot TakeRegistrationSlot(const std::string& address, int limit, int windowSeconds) override;
  void ProbeWrite() override;
  PostResult PostScore(const std::string& id, std::int64_t score) override;
  // The slot and the post in one script, so a post waits for one answer (and one sync of the log).
  LimitedPost PostWithinLimit(const std::string& id, int limit, int windowSeconds, std::int64_t score,
                              bool store) override;
  std::vector<Entry> Top(const std::string& board, int n) override;
  std::vector<Entry> Above(const std::string& board, std::int64_t score, int n) override;
  std::vector<Entry> Friends(const std::vector<std::string>& codes) override;
  void Import(const std::vector<ImportedPlayer>& players) override;

 private:
  // One command, its arguments passed as they are (never formatted into a command line).
  // A kept write is followed by WAIT on the same connection, in the same round trip,
  // and fails unless enough replicas confirm it; kKeepWhenStored only when its answer
  // says it stored a score (an array of more than one element).
  enum Keep { kMayLose, kKeep, kKeepWhenStored };
  Reply Command(const std::vector<std::string>& args, Keep keep = kMayLose);
  Reply Send(const std::vector<std::string>& args, Keep keep);
  // The replies to commands sent together over a shared connection, errors thrown.
  std::vector<Reply> Together(const std::vector<Words>& commands);
  std::shared_ptr<RedisPipe> Pipe();
  redisContext* ConnectToPrimary();
  RedisAddress Primary();
  std::string Where() const;
  Slot TakeSlot(const std::string& key, int limit, int windowSeconds);
  redisContext* Borrow();
  void GiveBack(redisContext* context);

  RedisPlace place_;
  std::mutex mutex_;
  std::vector<redisContext*> idle_;  // for writes that wait for replicas: one per such write at a time, at most
  std::vector<std::shared_ptr<RedisPipe>> pipes_;  // shared by everything else; empty slots opened when needed
  std::unordered_map<std::string, std::string> scriptShas_;  // script text -> its SHA-1 in Redis
};

}  // namespace scores
