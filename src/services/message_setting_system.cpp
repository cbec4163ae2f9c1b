// Opening addresses, starting desktop programs (browser, file handler, mail
// composer, the user's scheduler) through the runtime, and quitting; see
// message_setting_system.h. In a browser build the page opens links itself and
// no program can be started.
#include "services/message_setting_system.h"

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/programs.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace setting_system {

namespace {
#ifdef __EMSCRIPTEN__
// Already in a browser: the page opens the (checked) address in a new tab.
bool SpawnBrowser(const std::string& address) { return zv::web::OpenLink(address); }
#else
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

bool LaunchDetached(const std::vector<std::string>& argv) {
  if (launchProgram) return launchProgram(argv);
  return zv::programs::LaunchDetached(argv);
}

int StartProgram(const std::vector<std::string>& argv) { return zv::programs::Start(argv); }
ProgramEnd PollProgram(int id) { return zv::programs::Poll(id); }
ProgramEnd WaitProgram(int id) { return zv::programs::Wait(id); }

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
