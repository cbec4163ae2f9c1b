// The return reminder: the day arithmetic and its registration (see call_notifications.h).
#include "services/call_notifications.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "art/icons.h"
#include "localisation/all_languages.h"
#include "widgets/ui_access.h"
#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"
#include "state/modules.h"

// Turns the reminder settings and the local clock into one scheduled notification. FromConfig
// reads the settings, skipping fields of the wrong type. TimeDelay then adds today's weekday to
// minDate, takes extra days from CountToDate and a time-of-day correction from SecondOnDate, and
// AddSeconds turns the resulting delay into a date. Reschedule runs that chain on one reading of
// the clock and hands the result to the scheduler, which the component does not own. With the
// switch off or an empty week it cancels instead.
ReminderSettings ReminderSettings::FromConfig(const nlohmann::json& config) {
  ReminderSettings s;
  auto it = config.is_object() ? config.find("reminders") : config.end();
  if (it == config.end() || !it->is_object()) return s;
  const nlohmann::json& r = *it;
  if (auto m = r.find("minDate"); m != r.end() && m->is_number_integer())
    s.minDate = std::clamp(m->get<int>(), 0, 365);
  if (auto l = r.find("loopRemind"); l != r.end() && l->is_boolean()) s.loopRemind = l->get<bool>();
  if (auto days = r.find("dayOfWeek"); days != r.end() && days->is_array()) {
    for (const nlohmann::json& d : *days) {
      if (!d.is_object()) continue;
      DayOfWeek day;
      if (auto n = d.find("dayName"); n != d.end() && n->is_string()) day.dayName = n->get<std::string>();
      if (auto a = d.find("alowRemind"); a != d.end() && a->is_boolean()) day.alowRemind = a->get<bool>();
      if (auto t = d.find("time"); t != d.end() && t->is_string()) day.time = t->get<std::string>();
      // An entry's position is its weekday; dayName is not consulted by the arithmetic. An object
      // with missing fields is still added, so it holds its place as a day without a reminder.
      s.dayOfWeek.push_back(day);
    }
  }
  return s;
}

namespace reminders {

namespace {
// Reads a whole number of 1 to `maxDigits` digits at `i`.
bool Number(const std::string& t, size_t& i, int maxDigits, int& out) {
  int digits = 0;
  out = 0;
  // Stopping at maxDigits leaves further digits unread: "193" read with two digits gives 19 and
  // leaves "3" for the caller to reject.
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && digits < maxDigits) {
    out = out * 10 + (t[i] - '0');
    ++i;
    ++digits;
  }
  return digits > 0;
}

void SkipSpaces(const std::string& t, size_t& i) {
  while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
}

// Days since 1970-01-01. Years are counted from March, so a leap day falls at the end of its year
// and needs no special case. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306, doe 135080,
// and 584388 + 135080 - 719468 = 0.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil. Here mp counts months from March as 0, so 10 and 11 are January
// and February, which belong to the next calendar year.
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

// The % operator keeps the sign of the dividend, so the second step lifts negatives: -1 of 7 gives
// 6. count must not be 0; callers return early on an empty list.
int Wrap(int index, int count) { return ((index % count) + count) % count; }
}  // namespace

TimeOfDay ParseTimeOfDay(const std::string& text) {
  const TimeOfDay midnight;
  size_t i = 0;
  SkipSpaces(text, i);
  // A leading date (YYYY-MM-DD, then a space or 'T') is passed over.
  if (text.size() >= i + 10 && text[i + 4] == '-' && text[i + 7] == '-') {
    // The date is read through a copy of the position, so text that only resembles a date is
    // parsed again from its start as a time.
    size_t j = i;
    int y = 0, m = 0, d = 0;
    if (Number(text, j, 4, y) && j == i + 4 && text[j] == '-' && Number(text, ++j, 2, m) && text[j] == '-' &&
        Number(text, ++j, 2, d)) {
      i = j;
      if (i < text.size() && (text[i] == 'T' || text[i] == 't')) ++i;
      SkipSpaces(text, i);
      if (i == text.size()) return midnight;
    }
  }
  TimeOfDay t;
  if (!Number(text, i, 2, t.hour)) return midnight;
  if (i < text.size() && text[i] == ':') {
    if (!Number(text, ++i, 2, t.minute)) return midnight;
    if (i < text.size() && text[i] == ':' && !Number(text, ++i, 2, t.second)) return midnight;
  }
  SkipSpaces(text, i);
  std::string rest;
  for (; i < text.size(); ++i) rest += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  if (rest == "am" || rest == "pm") {
    if (t.hour < 1 || t.hour > 12) return midnight;
    // Taking the hour modulo 12 first handles noon and midnight: 12 am gives 0, 12 pm gives 12,
    // and 7 pm gives 19.
    t.hour = t.hour % 12 + (rest == "pm" ? 12 : 0);
  } else if (!rest.empty()) {
    return midnight;
  }
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return midnight;
  return t;
}

int DayOfWeekOf(int year, int month, int day) {
  // Day 0 gives 11 % 7 = 4, Thursday. Adding 11 rather than 4 keeps the result from going negative
  // for dates before 1970.
  const long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days % 7) + 11) % 7);
}

zv::LocalDateTime AddSeconds(const zv::LocalDateTime& from, long long seconds) {
  long long total = DaysFromCivil(from.year, static_cast<unsigned>(from.month), static_cast<unsigned>(from.day)) *
                        86400LL +
                    from.hour * 3600LL + from.minute * 60LL + from.second + seconds;
  // Rounds down for negative totals too, so the remainder stays within 0 to 86399: a total of -1
  // becomes day -1 at 23:59:59.
  long long days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
  long long within = total - days * 86400;
  zv::LocalDateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(within / 3600);
  t.minute = static_cast<int>(within / 60 % 60);
  t.second = static_cast<int>(within % 60);
  return t;
}

int CountToDate(const std::vector<DayOfWeek>& dayOfWeek, int v) {
  const int count = static_cast<int>(dayOfWeek.size());
  if (count == 0) return 0;
  // A large minDate can leave s beyond the list even after a week is taken off, so the scan checks
  // its bounds before reading an entry.
  const int s = v < 8 ? v : v - 7;
  // From index s - 1 on, to the first day that allows a reminder.
  int stop = s - 1;
  while (stop >= 0 && stop < count && !dayOfWeek[stop].alowRemind) ++stop;
  const int j = stop - s;
  if (j != -1) return j + 1;
  if (s - 1 < 1) return 0;
  // The first allowed day from the start of the week; past the end of a short
  // list the scan wraps into the week.
  for (int i = 0; i <= s - 2; ++i)
    if (dayOfWeek[Wrap(i, count)].alowRemind) return i;
  return s - 1;
}

int SecondOnDate(const std::vector<DayOfWeek>& dayOfWeek, int index, const zv::LocalDateTime& now) {
  const int count = static_cast<int>(dayOfWeek.size());
  if (count == 0) return 0;
  const TimeOfDay t = ParseTimeOfDay(dayOfWeek[Wrap(index, count)].time);
  // Negative when the entry's time is earlier than now: 19:30 seen from 20:00 gives -1800.
  return (t.hour - now.hour) * 3600 + (t.minute - now.minute) * 60 + (t.second - now.second);
}

long long TimeDelay(const ReminderSettings& settings, const zv::LocalDateTime& now) {
  if (settings.dayOfWeek.empty()) return -1;
  const int d = settings.minDate + DayOfWeekOf(now.year, now.month, now.day);
  const int r = CountToDate(settings.dayOfWeek, d);
  const int n = r + settings.minDate;
  // With n = 4 and an entry at 19:30 seen from 20:00, this is 345600 - 1800 = 343800 seconds.
  const long long delay = n * 86400LL + SecondOnDate(settings.dayOfWeek, n - 1, now);
  // With minDate 0 the chosen time may already have passed today.
  constexpr long long kSoonest = 60;
  return std::max(delay, kSoonest);
}

}  // namespace reminders

ReminderScheduler& CallNotifications::DesktopScheduler() {
  // Created on first use and kept until the process ends, so a component may hold a plain pointer
  // to it.
  static ReminderScheduler scheduler;
  return scheduler;
}

// A reminder switched off was removed when it was switched off; with the
// setting on, the next reminder replaces the last one from today's date.
void CallNotifications::Start() {
  if (Modules::returnReminder == 1) Reschedule();
}

void CallNotifications::OnDestroy() {
  // Another component may have taken Instance in its Awake; only the current holder clears it.
  if (Instance == this) Instance = nullptr;
  // The last systemctl calls end here rather than being left half done.
  if (scheduler) scheduler->Finish();
}

void CallNotifications::Update() {
  if (scheduler) scheduler->Poll();
}

Reminder CallNotifications::Build(const zv::LocalDateTime& now) const {
  Reminder r;
  r.id = 1;
  r.title = ui::Lang(AllLanguages::notifiTitle);
  r.text = ui::Lang(AllLanguages::notifiContent);
  const long long delay = reminders::TimeDelay(settings, now);
  // An empty week gives a delay of -1, raised to 0 here, so calling Build directly then yields a
  // reminder for now with no repeat.
  r.first = reminders::AddSeconds(now, std::max(delay, 0LL));
  r.repeatSeconds = settings.loopRemind ? std::max(delay, 0LL) : 0;
  return r;
}

void CallNotifications::Reschedule() {
  if (!scheduler) return;
  const zv::LocalDateTime now = zv::Device::Now();
  const long long delay = reminders::TimeDelay(settings, now);
  // A negative delay means only an empty week, since TimeDelay raises every other result to at
  // least 60. The id cancelled must match the one Build sets.
  if (Modules::returnReminder != 1 || delay < 0) {
    scheduler->Cancel(1);
    return;
  }
  // The cap keeps the 64-bit delay within the range of int.
  timeDelay = static_cast<int>(std::min<long long>(delay, 1LL << 30));
  Reminder reminder = Build(now);
  // The notification shows the game's icon, kept beside the profile.
  const std::string icon = zv::Device::dataFolder() + "/app_icon.png";
  if (const zv::Sprite* sprite = art::GetIcon("app_icon"); sprite && zv::Renderer::WritePng(icon, *sprite))
    reminder.iconPath = icon;
  std::string error;
  // A failed registration is not retried here; the message goes to onUnavailable when a handler is
  // set.
  if (!scheduler->Schedule(reminder, error) && scheduler->onUnavailable) scheduler->onUnavailable(error);
}
