// Checkpoints of the SQLite store's write-ahead log, off the write path: SQLite
// would otherwise copy the log back into the file (and sync it) inside whichever
// commit crossed its threshold, stalling that request and every write queued
// behind it. The writer's connection only signals; a thread of its own, on a
// connection of its own, copies what no reader still needs (PASSIVE), so
// neither readers nor the writer wait for it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace scores {

class SqliteConnection;

class Checkpoints {
 public:
  // Takes over the writer's checkpoints: `writer` checkpoints no more by itself.
  Checkpoints(const std::string& path, SqliteConnection& writer);
  ~Checkpoints();
  Checkpoints(const Checkpoints&) = delete;
  Checkpoints& operator=(const Checkpoints&) = delete;

 private:
  static int OnCommit(void* self, sqlite3* db, const char* name, int pages);
  void Run();

  std::unique_ptr<SqliteConnection> connection_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false, stop_ = false;
  std::thread thread_;
};

}  // namespace scores
