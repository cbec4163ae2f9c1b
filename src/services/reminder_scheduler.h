// ReminderScheduler: registers return reminders with the user's own scheduler,
// as a systemd user timer that runs notify-send. Reminder N is the pair of units
// "zorvane-reminder-N.timer" and ".service" in $XDG_CONFIG_HOME/systemd/user;
// registering N again replaces it, cancelling removes it. The systemctl calls run
// one after the other without blocking a frame (Poll once a frame). When the user
// has no systemd session (systemctl --user fails), the units are removed again
// and onUnavailable is called, once per process.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/device/device.h"

struct Reminder {
  int id = 1;
  std::string title, text;
  std::string iconPath;      // a PNG, or empty
  zv::LocalDateTime first;   // when it first fires, local time
  long long repeatSeconds = 0;  // 0: once
};

class ReminderScheduler {
 public:
  ReminderScheduler();
  // Where the units are written and which systemctl runs them; tests point both elsewhere.
  std::string unitFolder;
  std::vector<std::string> systemctl = {"systemctl", "--user"};
  std::function<void(const std::string& why)> onUnavailable;

  // Writes the units and starts them; false (with the reason) when they cannot be written.
  bool Schedule(const Reminder& reminder, std::string& error);
  // Stops and removes reminder `id` (nothing happens when there is none).
  void Cancel(int id);
  // Advances the systemctl calls; call once a frame.
  void Poll();
  bool Busy() const { return running_ >= 0 || !steps_.empty(); }
  // Runs every pending call to its end, blocking (tests, and the end of the process).
  void Finish();

  static std::string UnitName(int id);  // "zorvane-reminder-1"
  std::string UnitPath(int id, const char* suffix) const;
  static std::string TimerText(const Reminder& reminder);
  static std::string ServiceText(const Reminder& reminder);
  // One argument of a unit's command line, quoted so systemd passes it on as it is:
  // no specifier, variable or escape inside it is expanded.
  static std::string QuoteArgument(const std::string& text);
  // $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user.
  static std::string DefaultUnitFolder();

 private:
  struct Step {
    std::vector<std::string> argv;  // a systemctl call, or empty
    std::function<void()> action;   // run instead of a call, or after it succeeded
    bool mustSucceed = false;
    int reminderId = 0;
  };
  std::vector<Step> steps_;
  int running_ = -1;
  Step current_;
  static inline bool toldUnavailable_ = false;

  void Queue(std::vector<std::string> args, bool mustSucceed, int id);
  void StartNext();
  void Fail(int id);
  void RemoveUnits(int id);
};
