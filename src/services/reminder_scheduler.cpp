// Return reminders as systemd user timers (see reminder_scheduler.h).
#include "services/reminder_scheduler.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "services/message_setting_system.h"

namespace fs = std::filesystem;

namespace {
std::string TwoDigits(int v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", v);
  return text;
}

// Month 3, day 9, 7:05:00 end up as "-03-09 07:05:00" after the year. As the year is fixed, this
// calendar time comes once; repeats need the separate line in TimerText.
std::string CalendarText(const zv::LocalDateTime& t) {
  return std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + " " + TwoDigits(t.hour) + ":" +
         TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

// Written to a temporary file first, so a unit is never seen half written.
bool WriteFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    // The inner block closes the stream before the rename, so the finished file is what gets
    // moved. The flush brings a write error, such as a full disk, to light while it can still be
    // returned.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}
}  // namespace

ReminderScheduler::ReminderScheduler() : unitFolder(DefaultUnitFolder()) {}

std::string ReminderScheduler::DefaultUnitFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored in favour of HOME; with neither usable, the folder lies
  // under the current directory.
  if (config && config[0] == '/') return std::string(config) + "/systemd/user";
  const char* home = std::getenv("HOME");
  return std::string(home && home[0] ? home : ".") + "/.config/systemd/user";
}

std::string ReminderScheduler::UnitName(int id) { return "zorvane-reminder-" + std::to_string(id); }

std::string ReminderScheduler::UnitPath(int id, const char* suffix) const {
  return unitFolder + "/" + UnitName(id) + suffix;
}

// For example, 50% "off" becomes "50%% \"off\"". The unsigned comparison lets bytes from 0x80 up
// through unchanged, so UTF-8 titles survive; as negative chars they would count as control
// characters and turn into spaces.
std::string ReminderScheduler::QuoteArgument(const std::string& text) {
  std::string quoted = "\"";
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '"') {
      quoted += '\\';
      quoted += ch;
    } else if (c == '%') {
      quoted += "%%";  // a specifier otherwise
    } else if (c == '$') {
      quoted += "$$";  // a variable otherwise
    } else if (c < 0x20 || c == 0x7F) {
      quoted += ' ';  // one line per setting: a line break or control character becomes a space
    } else {
      quoted += ch;
    }
  }
  return quoted + "\"";
}

std::string ReminderScheduler::TimerText(const Reminder& r) {
  std::string text = "# Written by Zorvane: its return reminder " + std::to_string(r.id) +
                     ". Switching reminders off in the game's settings removes it.\n"
                     "[Unit]\nDescription=Zorvane return reminder " + std::to_string(r.id) +
                     "\n\n[Timer]\nOnCalendar=" + CalendarText(r.first) + "\n";
  // Counted from the service's last activation: 86400 repeats a day after each run. With 0 the
  // line is left out and only the calendar time remains.
  if (r.repeatSeconds > 0) text += "OnUnitActiveSec=" + std::to_string(r.repeatSeconds) + "s\n";
  // Inexact timing is fine for an invitation; a reminder missed while the
  // computer was off comes when it is back.
  text += "AccuracySec=5min\nPersistent=true\nUnit=" + UnitName(r.id) +
          ".service\n\n[Install]\nWantedBy=timers.target\n";
  return text;
}

std::string ReminderScheduler::ServiceText(const Reminder& r) {
  std::string command = "notify-send --app-name=Zorvane --urgency=normal";
  if (!r.iconPath.empty()) command += " --icon=" + QuoteArgument(r.iconPath);
  command += " " + QuoteArgument(r.title) + " " + QuoteArgument(r.text);
  return "# Written by Zorvane: shows its return reminder " + std::to_string(r.id) +
         ".\n[Unit]\nDescription=Zorvane return reminder " + std::to_string(r.id) +
         "\n\n[Service]\nType=oneshot\nExecStart=" + command + "\n";
}

// Only appends; the caller starts the queue. With the default prefix, {"daemon-reload"} becomes
// "systemctl --user daemon-reload".
void ReminderScheduler::Queue(std::vector<std::string> args, bool mustSucceed, int id) {
  std::vector<std::string> argv = systemctl;
  argv.insert(argv.end(), args.begin(), args.end());
  steps_.push_back({std::move(argv), nullptr, mustSucceed, id});
}

// True means that the units are written and the calls queued, not that systemd accepted them; a
// later failure is reported through onUnavailable.
bool ReminderScheduler::Schedule(const Reminder& reminder, std::string& error) {
  std::error_code ec;
  fs::create_directories(unitFolder, ec);
  const std::string timer = UnitName(reminder.id) + ".timer";
  // The earlier reminder of this id stops first (it may not exist).
  Queue({"disable", "--now", timer}, false, reminder.id);
  // The service is written before the timer that names it, and a failed service write skips the
  // timer.
  if (ec || !WriteFile(UnitPath(reminder.id, ".service"), ServiceText(reminder)) ||
      !WriteFile(UnitPath(reminder.id, ".timer"), TimerText(reminder))) {
    error = "the reminder could not be written to " + unitFolder;
    RemoveUnits(reminder.id);
    return false;
  }
  // systemd has to reread its unit files before the enable step, or it would work from what it had
  // loaded earlier.
  Queue({"daemon-reload"}, true, reminder.id);
  Queue({"enable", "--now", timer}, true, reminder.id);
  // When a call is already running, Poll reaches the new steps after it ends.
  if (running_ < 0) StartNext();
  return true;
}

void ReminderScheduler::Cancel(int id) {
  // Either file is enough, so half a pair is cleaned up too.
  const bool present = fs::exists(UnitPath(id, ".timer")) || fs::exists(UnitPath(id, ".service"));
  if (!present) return;
  Queue({"disable", "--now", UnitName(id) + ".timer"}, false, id);
  // The files are deleted as a queued step because disable must run while the unit still exists.
  // The empty argv marks it as an action, which is why Queue, with its systemctl prefix, is not
  // used. The lambda holds this, so the scheduler must not move or die while steps are pending.
  steps_.push_back({{}, [this, id] { RemoveUnits(id); }, false, id});
  Queue({"daemon-reload"}, false, id);
  if (running_ < 0) StartNext();
}

void ReminderScheduler::RemoveUnits(int id) {
  // The error code is ignored: a file that is already gone is no problem.
  std::error_code ec;
  fs::remove(UnitPath(id, ".timer"), ec);
  fs::remove(UnitPath(id, ".service"), ec);
}

void ReminderScheduler::StartNext() {
  // Actions run on the spot and calls that cannot start are passed over, so the loop ends with one
  // program running or the queue empty.
  while (running_ < 0 && !steps_.empty()) {
    // Kept after leaving the queue, because Poll and Finish need its mustSucceed and reminderId
    // once the program ends.
    current_ = std::move(steps_.front());
    steps_.erase(steps_.begin());
    if (current_.argv.empty()) {
      if (current_.action) current_.action();
      continue;
    }
    running_ = setting_system::StartProgram(current_.argv);
    if (running_ < 0 && current_.mustSucceed) Fail(current_.reminderId);
  }
}

void ReminderScheduler::Fail(int id) {
  // Nothing more of this reminder is attempted, and nothing is left behind.
  std::vector<Step> rest;
  // If daemon-reload fails for reminder 1, its enable step is dropped, while the steps of reminder
  // 2 stay in order.
  for (Step& s : steps_)
    if (s.reminderId != id) rest.push_back(std::move(s));
  steps_ = std::move(rest);
  RemoveUnits(id);
  const std::string why = "return reminders need a systemd user session ('" + systemctl[0] +
                          (systemctl.size() > 1 ? " " + systemctl[1] : std::string()) +
                          "' failed); reminders stay off";
  // The flag is static and limits only the log line to once per process; onUnavailable is called
  // at each failure.
  if (!toldUnavailable_) {
    toldUnavailable_ = true;
    zv::LogWarning(why);
  }
  if (onUnavailable) onUnavailable(why);
}

void ReminderScheduler::Poll() {
  if (running_ < 0) return;
  const setting_system::ProgramEnd end = setting_system::PollProgram(running_);
  if (end == setting_system::ProgramEnd::Running) return;
  // Cleared before StartNext, which starts nothing while a program counts as running.
  running_ = -1;
  if (end == setting_system::ProgramEnd::Failed && current_.mustSucceed) Fail(current_.reminderId);
  StartNext();
}

void ReminderScheduler::Finish() {
  // StartNext sets running_ again while calls remain, so the loop drains the whole queue.
  while (running_ >= 0) {
    const setting_system::ProgramEnd end = setting_system::WaitProgram(running_);
    running_ = -1;
    if (end == setting_system::ProgramEnd::Failed && current_.mustSucceed) Fail(current_.reminderId);
    StartNext();
  }
}
