// What the settings dialog asks of the system: opening the privacy-policy page in
// the desktop's browser and ending the program. The browser is started directly
// (no shell) with the address as its only argument, and only an address that
// passes IsSafeAddress is ever handed over.
#pragma once
#include <functional>
#include <string>

namespace setting_system {

// The privacy-policy address: "privacyPolicyUrl" of the configuration.
std::string PrivacyPolicyAddress();
// http:// or https://, then at least one character, all of them printable ASCII
// other than space, quotes, backslash and angle brackets; at most 2,000 characters.
bool IsSafeAddress(const std::string& address);
// Opens the address with xdg-open; false (and a message in `error`) when the
// address is refused or the browser could not be started.
bool OpenAddress(const std::string& address, std::string& error);
// Tests replace the launcher; it receives only addresses that passed the check.
inline std::function<bool(const std::string&)> launchBrowser;

// The program installs how it ends (the windowed loop stops after this frame);
// without one the request is only recorded.
inline std::function<void()> quitApplication;
inline bool quitRequested = false;
void QuitApplication();

}  // namespace setting_system
