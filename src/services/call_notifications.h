// CallNotifications: the return reminder. While reminders are on (the settings
// dialog's switch, off by default), each start works out when to invite the
// player back: `minDate` days from today at the earliest, on a weekday whose
// entry allows a reminder, at that entry's time of day; and registers the
// reminder with id 1 in the player's language, replacing the earlier one.
// Switching reminders off removes it. The weekdays, times,
// `minDate` and `loopRemind` come from "reminders" in content/config.json.
//
// The day arithmetic keeps its original rule, with one mend: the entry it reads
// the time from (`SecondOnDate(n - 1)`) and the second scan of `CountToDate` may
// lie past the end of the week; they wrap into the week instead of reading past
// the list.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device/device.h"
#include "platform/object/component.h"
#include "services/reminder_scheduler.h"

struct DayOfWeek {
  std::string dayName;
  bool alowRemind = false;  // a reminder may fire on this day
  std::string time;         // time of day; an unreadable text counts as midnight
};

struct ReminderSettings {
  std::vector<DayOfWeek> dayOfWeek;  // Sunday first
  int minDate = 4;
  bool loopRemind = true;
  // "reminders" of the configuration; missing or wrong fields keep the defaults
  // (an empty week: no reminder is ever scheduled).
  static ReminderSettings FromConfig(const nlohmann::json& config);
};

namespace reminders {

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
};
// Leniently reads "19", "19:30", "19:30:15", "7:30 PM", "2026-01-01 19:30" or
// "2026-01-01T19:30:00"; anything else is midnight.
TimeOfDay ParseTimeOfDay(const std::string& text);
// Sunday = 0 ... Saturday = 6, for a date of the Gregorian calendar.
int DayOfWeekOf(int year, int month, int day);
// The date and time `seconds` after `from`, by the calendar (no time zone shifts).
zv::LocalDateTime AddSeconds(const zv::LocalDateTime& from, long long seconds);

// Whole days to add after the earliest day; see the header comment.
int CountToDate(const std::vector<DayOfWeek>& dayOfWeek, int v);
// Seconds from now's time of day to the time of entry `index` (wrapped into the week).
int SecondOnDate(const std::vector<DayOfWeek>& dayOfWeek, int index, const zv::LocalDateTime& now);
// Seconds from now until the reminder (`timeDelay`); at least one minute. -1 when
// the week is empty.
long long TimeDelay(const ReminderSettings& settings, const zv::LocalDateTime& now);

}  // namespace reminders

class CallNotifications : public zv::ComponentT<CallNotifications> {
 public:
  ReminderSettings settings;
  int timeDelay = 10;  // seconds until the reminder, worked out at start
  ReminderScheduler* scheduler = nullptr;  // set by the scene; outlives the component
  static inline CallNotifications* Instance = nullptr;  // for the settings dialog

  // The scheduler of the player's desktop, for the whole process.
  static ReminderScheduler& DesktopScheduler();

  void Awake() override { Instance = this; }
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  // Registers or removes reminder 1 as Modules::returnReminder says.
  void Reschedule();
  // The reminder as it would be registered now, in the player's language.
  Reminder Build(const zv::LocalDateTime& now) const;
};
