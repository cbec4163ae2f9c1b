// Privacy-policy page and quitting, for the settings dialog.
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
// Browsers started earlier are reaped when the next one starts, so none lingers as a zombie.
std::vector<pid_t>& Started() {
  static std::vector<pid_t> pids;
  return pids;
}

void ReapFinished() {
  std::vector<pid_t>& pids = Started();
  for (size_t i = 0; i < pids.size();) {
    int status = 0;
    if (waitpid(pids[i], &status, WNOHANG) != 0) {
      pids.erase(pids.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

bool SpawnBrowser(const std::string& address) {
  ReapFinished();
  std::string program = "xdg-open";
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  Started().push_back(pid);
  return true;
}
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
    if (c <= 0x20 || c >= 0x7F) return false;
    if (c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
  }
  return true;
}

bool OpenAddress(const std::string& address, std::string& error) {
  if (!IsSafeAddress(address)) {
    error = "the privacy-policy address '" + address + "' is not an http(s) address; nothing was opened";
    return false;
  }
  bool started = launchBrowser ? launchBrowser(address) : SpawnBrowser(address);
  if (!started) error = "the browser could not be started for " + address;
  return started;
}

void QuitApplication() {
  quitRequested = true;
  if (quitApplication) {
    quitApplication();
  } else {
    zv::LogInfo("quit requested: this program has no window loop to end");
  }
}

}  // namespace setting_system
