// The score store in one SQLite file (WAL): players with their best score in
// one table, recent posts for the rate limit in another, and per-board prefix
// counts that make a rank a few key lookups (rank_counts.h). Writes go through
// one connection, committed in groups (sqlite_writes.h); reads take connections
// of their own from a pool, so WAL lets them read while a write is under way;
// the log is copied back into the file by a thread of its own. Every statement
// is prepared once per connection.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sqlite_connection.h"
#include "store.h"

namespace scores {

class Checkpoints;
class WriteQueue;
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
  void Import(const std::vector<ImportedPlayer>& players) override;

 private:
  // A reader connection borrowed from the pool for one request.
  class Reader;
  Slot TakeSlot(const WindowTable& table, const std::string& key, int limit, int windowSeconds);
  // The writes themselves, run on the writer inside a group's transaction.
  static Slot TakeSlotIn(SqliteConnection& db, const WindowTable& table, const std::string& key, int limit,
                         int windowSeconds);
  static void UpdateIn(SqliteConnection& db, const std::string& id, const ProfileChange& change);
  static PostResult PostIn(SqliteConnection& db, const std::string& id, std::int64_t score);
  static void ImportIn(SqliteConnection& db, const std::vector<ImportedPlayer>& players);

  std::string path_;
  std::unique_ptr<SqliteConnection> writer_;  // used by writes_ alone once serving
  std::unique_ptr<Checkpoints> checkpoints_;
  std::unique_ptr<WriteQueue> writes_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;
};

}  // namespace scores
