// Runs the verifier (see verifier_process.h). The child gets its own process group,
// an empty signal mask (the service's threads block SIGINT and SIGTERM) and its
// output on a pipe, read while waiting so a talkative child never blocks.
#include "verifier_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <vector>

// Plays one record through an external program and turns the way that child ends into a Verdict.
// The record goes to disk first, then the child is spawned with an edited environment and both
// output streams on one pipe. A loop alternates a non-blocking waitpid with a short poll of the
// pipe until the child exits or the deadline passes. After that the remaining output is drained
// and the child's process group is killed.
extern char** environ;

namespace scores {
namespace {

constexpr std::size_t kKeptOutput = 400;

// Cuts only once the text passes 1600 bytes, then back to the last 400, so a stream of small reads
// does not shift the string every time.
void KeepTail(std::string& out, const char* bytes, std::size_t n) {
  out.append(bytes, n);
  if (out.size() > 4 * kKeptOutput) out.erase(0, out.size() - kKeptOutput);
}

// Line ends are stripped before the cut, so trailing newlines do not use up the 400 bytes.
std::string LastWords(std::string out) {
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  if (out.size() > kKeptOutput) out.erase(0, out.size() - kKeptOutput);
  return out;
}

}  // namespace

Verdict VerifyRecord(const VerifierSetup& setup, const std::string& folder, const std::string& record) {
  Verdict v;
  const std::string file = folder + "/run.zvrr";
  {
    // The enclosing block closes the stream, and so flushes it, before the child opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(record.data(), static_cast<std::streamsize>(record.size()));
    if (!out) {
      v.output = "the record could not be written to " + file;
      return v;
    }
  }
  int pipeFds[2];
  // O_CLOEXEC keeps both ends out of children spawned by other threads; the dup2 copies made below
  // lack the flag and survive the exec.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    v.output = "no pipe for the verifier";
    return v;
  }
  std::vector<std::string> env;
  // Inherited ZORVANE_ variables are dropped, so the child sees just the content folder set below;
  // 8 is the length of the prefix.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ZORVANE_", 8) != 0) env.emplace_back(*e);
  env.push_back("ZORVANE_CONTENT_DIR=" + setup.contentDir);
  env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("ALSOFT_DRIVERS=null");
  // The pointers are taken once env has stopped growing, since a later push_back could move the
  // strings.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = setup.program, flag = "--verify", path = file;
  char* argv[] = {program.data(), flag.data(), path.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  // Group 0 means a new group whose id is the child's pid, which is what lets kill(-pid) reach the
  // processes it starts.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // While the parent held a write end, the pipe would never report end of file.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    v.output = "the verifier " + program + " could not be started: " + std::strerror(rc);
    return v;
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(setup.seconds);
  std::string output;
  bool open = true, late = false;
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      late = true;
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    if (open) {
      pollfd p{pipeFds[0], POLLIN, 0};
      // Each wait is at most 50 ms, so an exit that leaves the pipe open is still noticed soon;
      // with 30 ms left it waits 30.
      if (poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50))) > 0) {
        char chunk[4096];
        ssize_t n = read(pipeFds[0], chunk, sizeof chunk);
        if (n > 0) KeepTail(output, chunk, static_cast<std::size_t>(n));
        else open = false;
      }
    } else {
      // With the pipe at its end there is nothing to poll, so a short sleep keeps the wait for the
      // exit from spinning.
      usleep(2000);
    }
  }
  // What it wrote last, without waiting on anything it left running.
  fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  char chunk[4096];
  for (ssize_t n; (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;) KeepTail(output, chunk, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  kill(-pid, SIGKILL);  // nothing it started outlives it
  v.output = LastWords(output);
  if (late) {
    v.kind = Verdict::timedOut;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) <= 2) {
    v.kind = WEXITSTATUS(status) == 0 ? Verdict::match : WEXITSTATUS(status) == 1 ? Verdict::differ : Verdict::unreadable;
  } else {
    // An exit code above 2 or death by a signal lands here.
    v.kind = Verdict::failed;
  }
  return v;
}

}  // namespace scores
