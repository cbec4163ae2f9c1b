// What the game asks of the desktop: opening an address in the browser, handing
// a file to the desktop, running the user's scheduler, ending the program. Every
// program the game starts is started here, through the runtime's programs
// service (directly, no shell, each argument passed as it is); and only an
// address that passes IsSafeAddress is ever handed to the browser.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/device/programs.h"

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

// Starts a desktop program and forgets it (it is reaped later); false when it
// could not be started. argv[0] is looked up on PATH.
bool LaunchDetached(const std::vector<std::string>& argv);
// Tests replace the detached launcher (it then also receives the browser's argv
// when launchBrowser is not set).
inline std::function<bool(const std::vector<std::string>&)> launchProgram;

// A program whose end the caller waits for without blocking a frame: started,
// then polled once a frame until it has ended.
using ProgramEnd = zv::programs::End;
// The program's id, or -1 when it could not be started.
int StartProgram(const std::vector<std::string>& argv);
ProgramEnd PollProgram(int id);
// Blocks until the program has ended (tests, and the end of the process).
ProgramEnd WaitProgram(int id);

// The program installs how it ends (the windowed loop stops after this frame);
// without one the request is only recorded.
inline std::function<void()> quitApplication;
inline bool quitRequested = false;
void QuitApplication();

}  // namespace setting_system
