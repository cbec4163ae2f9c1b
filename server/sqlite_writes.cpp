// Group commits of the SQLite store's writes (see sqlite_writes.h).
#include "sqlite_writes.h"

#include <signal.h>
#include <sqlite3.h>

#include "sqlite_connection.h"
#include "store.h"

namespace scores {
namespace {

// Enough to share one commit among every request a full set of workers can have waiting.
constexpr std::size_t kLargestGroup = 128;

}  // namespace

WriteQueue::WriteQueue(SqliteConnection& writer) : writer_(writer) {
  // The thread takes no signals: the program's own threads decide what a stop signal does.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  thread_ = std::thread([this] { Serve(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

WriteQueue::~WriteQueue() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  arrived_.notify_one();
  thread_.join();
}

void WriteQueue::Run(const std::function<void(SqliteConnection&)>& work) {
  Pending me{&work, nullptr, false};
  {
    std::unique_lock lock(mutex_);
    waiting_.push_back(&me);
    arrived_.notify_one();
    finished_.wait(lock, [&] { return me.done; });
  }
  if (me.failure) std::rethrow_exception(me.failure);
}

void WriteQueue::Serve() {
  for (;;) {
    std::deque<Pending*> group;
    {
      std::unique_lock lock(mutex_);
      arrived_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
      if (waiting_.empty()) return;  // stopping, and nothing left to write
      while (!waiting_.empty() && group.size() < kLargestGroup) {
        group.push_back(waiting_.front());
        waiting_.pop_front();
      }
    }
    RunGroup(group);
    {
      std::lock_guard lock(mutex_);
      for (Pending* p : group) p->done = true;
    }
    finished_.notify_all();
  }
}

void WriteQueue::RunGroup(std::deque<Pending*>& group) {
  try {
    Transaction t(writer_, Transaction::kWrite);
    for (Pending* p : group) {
      // A write that fails is undone alone; the others in the group still commit.
      writer_.Exec("SAVEPOINT one_write");
      try {
        (*p->work)(writer_);
        writer_.Exec("RELEASE one_write");
      } catch (...) {
        p->failure = std::current_exception();
        // Some failures (a full disk) end the whole transaction: then the rest are not run
        // outside it, each would be committed alone while the group is told it failed.
        if (sqlite3_get_autocommit(writer_.db())) throw;
        sqlite3_exec(writer_.db(), "ROLLBACK TO one_write; RELEASE one_write", nullptr, nullptr, nullptr);
      }
    }
    t.Commit();
  } catch (...) {
    // No transaction, or no commit: nothing of the group is stored, and each of them hears so.
    for (Pending* p : group)
      if (!p->failure) p->failure = std::current_exception();
  }
}

}  // namespace scores
