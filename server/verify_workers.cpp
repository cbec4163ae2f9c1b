// Verifier worker threads (see verify_workers.h).
#include "verify_workers.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "run_record_reader.h"

namespace scores {

// Runs a pool of threads that pull runs from a queue, have each replayed in a child process and
// settle the outcome in the queue and the score store. Start makes a temporary folder with one
// subfolder per thread, so no two threads write the same record file. Each thread loops in Work,
// which takes a job and hands it to Decide. Stop raises a shared flag and joins, and the
// destructor removes the folder only after that.
VerifyWorkers::VerifyWorkers(ScoreStore& store, RunQueue& queue, VerifierSetup setup, std::string name)
    : store_(store), queue_(queue), setup_(std::move(setup)), name_(std::move(name)) {}

VerifyWorkers::~VerifyWorkers() {
  Stop();
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

bool VerifyWorkers::Start(int count, std::string& problem) {
  std::error_code ec;
  // mkdtemp replaces the six X in place, so base has to be a writable string and holds the real
  // path afterwards.
  std::string base = (std::filesystem::temp_directory_path(ec) / "zorvane-scores-verify-XXXXXX").string();
  if (ec || !mkdtemp(base.data())) {
    problem = "no folder could be made for the verifier's records";
    return false;
  }
  folder_ = base;
  for (int i = 0; i < count; ++i) {
    std::filesystem::create_directory(folder_ + "/" + std::to_string(i), ec);
    threads_.emplace_back([this, i] { Work(i); });
  }
  return true;
}

// A thread checks the flag between jobs, so the join can last as long as a replay in progress.
// Clearing the list leaves a second call, such as the destructor's, nothing to join.
void VerifyWorkers::Stop() {
  stop_ = true;
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

void VerifyWorkers::Work(int index) {
  const std::string folder = folder_ + "/" + std::to_string(index);
  const std::string worker = name_ + "-" + std::to_string(index);
  while (!stop_) {
    try {
      std::optional<RunJob> job = queue_.Take(worker, 0.5);
      if (job) Decide(*job, folder);
    } catch (const std::exception& e) {
      // The store is away for a moment; the run stays taken and is taken again later.
      std::fprintf(stderr, "zorvane-scores: verifier %s: %s\n", worker.c_str(), e.what());
      usleep(500000);
    }
  }
}

// A record that cannot be parsed is refused before any child is spawned. Otherwise the verdict
// picks between Finish, which settles the run, and Release, which hands it back for another
// attempt.
void VerifyWorkers::Decide(const RunJob& job, const std::string& folder) {
  RecordedRun run;
  std::string error;
  if (!ReadRunRecord(job.record, run, error)) {
    queue_.Finish(job, RunState::refused, error);
    return;
  }
  Verdict v = VerifyRecord(setup_, folder, job.record);
  switch (v.kind) {
    case Verdict::match:
      // The best moves before the run is marked done: a worker that dies between
      // the two leaves the run to another, and posting the same best twice is harmless.
      store_.PostScore(job.player, job.score);
      queue_.Finish(job, RunState::verified, "");
      return;
    case Verdict::differ:
      queue_.Finish(job, RunState::refused, "the replay parts from the record: " + v.output);
      return;
    case Verdict::unreadable:
      queue_.Finish(job, RunState::refused, "the verifier cannot play the record: " + v.output);
      return;
    case Verdict::timedOut:
    case Verdict::failed: {
      const std::string what = v.kind == Verdict::timedOut
                                   ? "the replay took longer than " + std::to_string(setup_.seconds) + " s"
                                   : "the verifier failed: " + v.output;
      std::fprintf(stderr, "zorvane-scores: run %s, attempt %d: %s\n", job.run.c_str(), job.attempts, what.c_str());
      // With kAttempts at 3, attempts 1 and 2 give the run back and attempt 3 refuses it with the
      // last reason.
      if (job.attempts >= kAttempts) queue_.Finish(job, RunState::refused, what);
      else queue_.Release(job);
      return;
    }
  }
}

}  // namespace scores
