// The SQLite store's background checkpoints (see sqlite_checkpoints.h).
#include "sqlite_checkpoints.h"

#include <signal.h>
#include <sqlite3.h>

#include "sqlite_connection.h"

namespace scores {
namespace {

// SQLite's own threshold: a log of about 4 MB.
constexpr int kCheckpointPages = 1000;

}  // namespace

Checkpoints::Checkpoints(const std::string& path, SqliteConnection& writer)
    : connection_(std::make_unique<SqliteConnection>(path, false)) {
  sqlite3_wal_hook(writer.db(), &Checkpoints::OnCommit, this);
  // The thread takes no signals: the program's own threads decide what a stop signal does.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  thread_ = std::thread([this] { Run(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

Checkpoints::~Checkpoints() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

int Checkpoints::OnCommit(void* self, sqlite3*, const char*, int pages) {
  if (pages >= kCheckpointPages) {
    auto* me = static_cast<Checkpoints*>(self);
    {
      std::lock_guard lock(me->mutex_);
      me->due_ = true;
    }
    me->wake_.notify_one();
  }
  return SQLITE_OK;
}

void Checkpoints::Run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return due_ || stop_; });
      if (stop_) return;
      due_ = false;
    }
    // A checkpoint that cannot finish (a reader still on old pages) is simply tried again after the next commits.
    sqlite3_wal_checkpoint_v2(connection_->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
}

}  // namespace scores
