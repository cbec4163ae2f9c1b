// Starting desktop programs (see programs.h).
#include "platform/device/programs.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
// Left null in both attribute slots of posix_spawnp below, so a started program gets this
// process's environment and inherits its open files.
extern char** environ;
#endif

namespace zv::programs {

#ifdef __EMSCRIPTEN__
bool LaunchDetached(const std::vector<std::string>&) { return false; }
int Start(const std::vector<std::string>&) { return -1; }
End Poll(int) { return End::Failed; }
End Wait(int) { return End::Failed; }
#else
namespace {
std::vector<pid_t>& Detached() {
  static std::vector<pid_t> pids;
  return pids;
}

// waitpid with WNOHANG gives 0 while the program runs, its pid once it has ended and -1 when there
// is no such child. Either of the last two drops the entry, and the index stays put because
// erasing moves the next entry into its place.
void ReapFinished() {
  std::vector<pid_t>& pids = Detached();
  for (size_t i = 0; i < pids.size();) {
    int status = 0;
    if (waitpid(pids[i], &status, WNOHANG) != 0) {
      pids.erase(pids.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

// Gives -1 for an empty list or an empty program name. The argument array needs writable strings
// and a closing null, hence the copies.
pid_t Spawn(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty()) return -1;
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  argv.reserve(copies.size() + 1);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

End EndOf(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? End::Succeeded : End::Failed; }
}  // namespace

bool LaunchDetached(const std::vector<std::string>& argv) {
  ReapFinished();
  const pid_t pid = Spawn(argv);
  if (pid < 0) return false;
  Detached().push_back(pid);
  return true;
}

int Start(const std::vector<std::string>& argv) { return static_cast<int>(Spawn(argv)); }

End Poll(int id) {
  if (id < 0) return End::Failed;
  int status = 0;
  // The answer that reports the end also reaps the process, so the caller must keep it: asking
  // again finds no child and reads as Failed.
  const pid_t done = waitpid(static_cast<pid_t>(id), &status, WNOHANG);
  if (done == 0) return End::Running;
  return done < 0 ? End::Failed : EndOf(status);
}

End Wait(int id) {
  if (id < 0) return End::Failed;
  int status = 0;
  if (waitpid(static_cast<pid_t>(id), &status, 0) < 0) return End::Failed;
  return EndOf(status);
}
#endif

}  // namespace zv::programs
