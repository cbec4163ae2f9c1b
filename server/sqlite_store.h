// The score store in one SQLite file (WAL): players with their best score in
// one table, recent posts for the rate limit in another. One connection behind
// a mutex serves all of the server's threads; every statement is prepared.
#pragma once

#include <mutex>
#include <string>

#include "store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace scores {

struct WindowTable;

class SqliteStore : public ScoreStore {
 public:
  // Opens or creates the file; throws StoreError with a message naming the file
  // when it is not a database of this service (a damaged file is left as it is).
  explicit SqliteStore(const std::string& path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool AddPlayer(const NewPlayer& player) override;
  std::optional<std::string> PlayerForToken(const std::string& tokenHash) override;
  void UpdatePlayer(const std::string& id, const ProfileChange& change) override;
  Slot TakePostSlot(const std::string& id, int limit, int windowSeconds) override;
  Slot TakeRegistrationSlot(const std::string& address, int limit, int windowSeconds) override;
  void ProbeWrite() override;
  PostResult PostScore(const std::string& id, std::int64_t score) override;
  std::vector<Entry> Top(const std::string& board, int n) override;
  std::vector<Entry> Above(const std::string& board, std::int64_t score, int n) override;
  std::vector<Entry> Friends(const std::vector<std::string>& codes) override;

 private:
  class Statement;
  void Exec(const char* sql);
  Slot TakeSlot(const WindowTable& table, const std::string& key, int limit, int windowSeconds);
  int RankOn(const std::string& country, std::int64_t best, const std::string& id);

  std::mutex mutex_;
  std::string path_;
  sqlite3* db_ = nullptr;
};

}  // namespace scores
