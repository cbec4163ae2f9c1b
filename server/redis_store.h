// The score store in Redis, so that many service copies share one set of boards
// and the service itself keeps no state: one sorted set per board (zv:board:world,
// zv:board:DE, ...; member = player id, score = best), a hash per player
// (zv:player:ID), token hash -> id (zv:token:HASH), friend code -> id (zv:code:CODE)
// and each player's recent posts as an expiring sorted set (zv:rate:ID).
// Every change is one Lua script, so concurrent copies never see half of one.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "store.h"

struct redisContext;
struct redisReply;

namespace scores {

class RedisStore : public ScoreStore {
 public:
  // Connects once to check the address; throws StoreError naming it when Redis does not answer.
  RedisStore(std::string host, int port);
  ~RedisStore() override;
  RedisStore(const RedisStore&) = delete;
  RedisStore& operator=(const RedisStore&) = delete;

  bool AddPlayer(const NewPlayer& player) override;
  std::optional<std::string> PlayerForToken(const std::string& tokenHash) override;
  void UpdatePlayer(const std::string& id, const ProfileChange& change) override;
  bool TakePostSlot(const std::string& id, int limit, int windowSeconds) override;
  PostResult PostScore(const std::string& id, std::int64_t score) override;
  std::vector<Entry> Top(const std::string& board, int n) override;
  std::vector<Entry> Above(const std::string& board, std::int64_t score, int n) override;
  std::vector<Entry> Friends(const std::vector<std::string>& codes) override;

 private:
  struct ReplyDeleter {
    void operator()(redisReply* r) const;
  };
  using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

  // One command, its arguments passed as they are (never formatted into a command line).
  Reply Command(const std::vector<std::string>& args);
  redisContext* Borrow();
  void GiveBack(redisContext* context);

  std::string host_;
  int port_;
  std::mutex mutex_;
  std::vector<redisContext*> idle_;  // connections not in use, one per concurrent request at most
};

}  // namespace scores
