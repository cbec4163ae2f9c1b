// The SQLite store's writes, committed in groups: one thread owns the writer's
// connection and runs every write waiting at that moment in one transaction,
// each in a savepoint of its own, then commits once and answers them all. A
// commit costs the same for one write as for thirty, so under load the writes
// share it; a caller is answered only after its write is committed (or told it
// failed), and writes are taken in the order they came.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace scores {

class SqliteConnection;

class WriteQueue {
 public:
  explicit WriteQueue(SqliteConnection& writer);
  ~WriteQueue();
  WriteQueue(const WriteQueue&) = delete;
  WriteQueue& operator=(const WriteQueue&) = delete;

  // Runs `work` on the writer inside a write transaction and returns once that is committed;
  // rethrows what `work` threw (its changes undone), or a StoreError when the commit failed.
  void Run(const std::function<void(SqliteConnection&)>& work);

 private:
  struct Pending {
    const std::function<void(SqliteConnection&)>* work;
    std::exception_ptr failure;
    bool done = false;
  };
  void Serve();
  void RunGroup(std::deque<Pending*>& group);

  SqliteConnection& writer_;
  std::mutex mutex_;
  std::condition_variable arrived_, finished_;
  std::deque<Pending*> waiting_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace scores
