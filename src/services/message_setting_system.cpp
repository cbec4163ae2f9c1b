// Starting desktop programs (browser, file handler, mail composer, the user's
// scheduler) and quitting; see message_setting_system.h. In a browser build the
// page opens links itself and no program can be started.
#include "services/message_setting_system.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/device/device.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace setting_system {

namespace {
#ifdef __EMSCRIPTEN__
// Already in a browser: the page opens the (checked) address in a new tab.
bool SpawnBrowser(const std::string& address) { return zv::web::OpenLink(address); }
#else
// Detached programs started earlier are reaped when the next one starts, so none
// lingers as a zombie.
std::vector<pid_t>& Detached() {
  // One list for the whole process, holding only programs from LaunchDetached. Those from
  // StartProgram stay out of it: ReapFinished could otherwise collect their exit status before
  // PollProgram sees it.
  static std::vector<pid_t> pids;
  return pids;
}

void ReapFinished() {
  std::vector<pid_t>& pids = Detached();
  for (size_t i = 0; i < pids.size();) {
    int status = 0;
    // With WNOHANG, 0 means still running. The pid (just ended) and -1 (no longer our child) both
    // drop the entry; i then stays put, because the next pid has moved into its place.
    if (waitpid(pids[i], &status, WNOHANG) != 0) {
      pids.erase(pids.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

pid_t Spawn(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty()) return -1;
  // The argument array needs writable char pointers, so it points into these copies, which must
  // stay alive and unchanged until the spawn call returns.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  argv.reserve(copies.size() + 1);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns an error number, not -1, so anything but 0 is a failure. Passing environ
  // gives the child the game's own environment.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Only a normal exit with code 0 succeeds; exit code 3 or death by a signal is a failure.
ProgramEnd EndOf(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ProgramEnd::Succeeded : ProgramEnd::Failed;
}

// True means that xdg-open was started, not that a page was shown.
bool SpawnBrowser(const std::string& address) { return LaunchDetached({"xdg-open", address}); }
#endif
}  // namespace

std::string PrivacyPolicyAddress() {
  const nlohmann::json& config = zv::Device::config();
  auto it = config.find("privacyPolicyUrl");
  return it != config.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool IsSafeAddress(const std::string& address) {
  if (address.size() > 2000) return false;
  size_t start = 0;
  if (address.rfind("https://", 0) == 0) start = 8;
  else if (address.rfind("http://", 0) == 0) start = 7;
  else return false;
  if (address.size() == start) return false;
  for (char ch : address) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up fail too, so a non-ASCII letter must arrive percent-encoded: é as %C3%A9.
    if (c <= 0x20 || c >= 0x7F) return false;
    if (c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
  }
  return true;
}

bool OpenAddress(const std::string& address, std::string& error) {
  if (!IsSafeAddress(address)) {
    error = "the address '" + address + "' is not an http(s) address; nothing was opened";
    return false;
  }
  bool started = launchBrowser ? launchBrowser(address) : SpawnBrowser(address);
  if (!started) error = "the browser could not be started for " + address;
  return started;
}

#ifdef __EMSCRIPTEN__
bool LaunchDetached(const std::vector<std::string>& argv) { return launchProgram ? launchProgram(argv) : false; }
int StartProgram(const std::vector<std::string>&) { return -1; }
// Failed rather than Running, so a caller that polls until the end does not wait forever.
ProgramEnd PollProgram(int) { return ProgramEnd::Failed; }
ProgramEnd WaitProgram(int) { return ProgramEnd::Failed; }
#else
bool LaunchDetached(const std::vector<std::string>& argv) {
  if (launchProgram) return launchProgram(argv);
  ReapFinished();
  const pid_t pid = Spawn(argv);
  if (pid < 0) return false;
  Detached().push_back(pid);
  return true;
}

// The caller must poll or wait until the end, since nothing else reaps this program.
int StartProgram(const std::vector<std::string>& argv) { return static_cast<int>(Spawn(argv)); }

ProgramEnd PollProgram(int id) {
  // A negative id must stop here: waitpid(-1) would collect any child, including a detached one.
  if (id < 0) return ProgramEnd::Failed;
  int status = 0;
  const pid_t done = waitpid(static_cast<pid_t>(id), &status, WNOHANG);
  if (done == 0) return ProgramEnd::Running;
  // An end can be reported only once. The child is reaped by then, so a further poll gets -1 from
  // waitpid and returns Failed.
  return done < 0 ? ProgramEnd::Failed : EndOf(status);
}

ProgramEnd WaitProgram(int id) {
  if (id < 0) return ProgramEnd::Failed;
  int status = 0;
  if (waitpid(static_cast<pid_t>(id), &status, 0) < 0) return ProgramEnd::Failed;
  return EndOf(status);
}
#endif

void QuitApplication() {
  // Set before the callback runs, so the request is already visible inside it.
  quitRequested = true;
  if (quitApplication) {
    quitApplication();
  } else {
    zv::LogInfo("quit requested: this program has no window loop to end");
  }
}

}  // namespace setting_system
