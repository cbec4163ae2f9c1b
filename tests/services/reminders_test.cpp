// Return reminders: the day arithmetic (including the reads past the end of the
// week that now wrap), the lenient time of day, and the systemd user units
// written, started and removed in a temporary folder by a real systemctl
// stand-in program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/call_notifications.h"
#include "services/reminder_scheduler.h"

namespace fs = std::filesystem;
using reminders::CountToDate;
using reminders::SecondOnDate;

namespace {

// A week, Sunday first, in which only the days listed allow a reminder; every
// day's time is its index in hours ("00:00" .. "06:00"), so a test can tell
// which entry a time came from.
std::vector<DayOfWeek> Week(std::initializer_list<int> allowed, int days = 7) {
  std::vector<DayOfWeek> week;
  for (int i = 0; i < days; ++i) week.push_back({"day" + std::to_string(i), false, "0" + std::to_string(i) + ":00"});
  for (int a : allowed) week[a].alowRemind = true;
  return week;
}

TEST(Reminders, CountToDateFollowsItsScansAndWrapsPastTheEndOfTheWeek) {
  struct Case {
    const char* name;
    std::vector<DayOfWeek> week;
    int v, expected;
  };
  const Case cases[] = {
      // Index 6 allows at once (j = -1); the second scan over 0..5 finds nothing: s - 1.
      {"Saturday only, v 7", Week({6}), 7, 6},
      // From index 0 the scan stops at 6: j = 6 - 1, so 6.
      {"Saturday only, v 8 (s 1)", Week({6}), 8, 6},
      {"every day, v 5: the second scan finds Sunday", Week({0, 1, 2, 3, 4, 5, 6}), 5, 0},
      {"every day, v 1: s - 1 below 1", Week({0, 1, 2, 3, 4, 5, 6}), 1, 0},
      {"v 0 (minDate 0 on a Sunday)", Week({3}), 0, 0},
      // From index 2 nothing allows up to the end: j = 7 - 3.
      {"Sunday only, v 10 (s 3) runs off the end", Week({0}), 10, 5},
      // Index 3 allows at once; nothing before it does: s - 1.
      {"Wednesday and Saturday, v 4", Week({3, 6}), 4, 3},
      // From index 2 the scan stops at 3: j = 0, so 1.
      {"Wednesday and Saturday, v 3", Week({3, 6}), 3, 1},
      // Three entries and s - 1 = 6 outside them: the second scan over 0..5 wraps.
      {"short list, one allowed", Week({2}, 3), 7, 2},
      {"short list, none allowed", Week({}, 3), 7, 6},
      {"no week at all", {}, 7, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CountToDate(c.week, c.v), c.expected) << c.name;
}

TEST(Reminders, SecondOnDateMayBeNegativeAndReadsTheWeekWrapped) {
  const std::vector<DayOfWeek> week = Week({6});
  const zv::LocalDateTime evening{2026, 12, 23, 20, 30, 15};
  struct Case {
    int index, expected;
  };
  const Case cases[] = {
      {3, (3 - 20) * 3600 - 30 * 60 - 15},  // earlier in the day than now: negative
      {9, (2 - 20) * 3600 - 30 * 60 - 15},  // past the end of the week: entry 2
      {-1, (6 - 20) * 3600 - 30 * 60 - 15}, // before the start: entry 6
  };
  for (const Case& c : cases) EXPECT_EQ(SecondOnDate(week, c.index, evening), c.expected) << c.index;
  const zv::LocalDateTime early{2026, 12, 23, 1, 0, 0};
  EXPECT_EQ(SecondOnDate(week, 5, early), 4 * 3600);
  EXPECT_EQ(SecondOnDate({}, 5, early), 0);
}

TEST(Reminders, TheDelayCountsWholeDaysAndTheChosenTimeOfDay) {
  ReminderSettings s;
  s.dayOfWeek = Week({6});
  s.minDate = 4;
  // 2026-12-23 is a Wednesday: v = 4 + 3 = 7, r = 6, n = 10, and the time is read
  // from entry 9, wrapped to entry 2 ("02:00", earlier than 20:30:15).
  const zv::LocalDateTime now{2026, 12, 23, 20, 30, 15};
  ASSERT_EQ(reminders::DayOfWeekOf(2026, 12, 23), 3);
  const long long delay = reminders::TimeDelay(s, now);
  EXPECT_EQ(delay, 10 * 86400LL + (2 - 20) * 3600 - 30 * 60 - 15);
  EXPECT_LT(delay, 10 * 86400LL) << "a time earlier than now shortens the delay below n whole days";
  const zv::LocalDateTime fires = reminders::AddSeconds(now, delay);
  EXPECT_EQ(fires.year, 2027);
  EXPECT_EQ(fires.month, 1);
  EXPECT_EQ(fires.day, 2);
  EXPECT_EQ(fires.hour, 2);
  EXPECT_EQ(fires.minute, 0);
  EXPECT_EQ(fires.second, 0);

  ReminderSettings empty;
  EXPECT_EQ(reminders::TimeDelay(empty, now), -1) << "no week: no reminder";
  ReminderSettings soon;
  soon.dayOfWeek = Week({0, 1, 2, 3, 4, 5, 6});
  soon.minDate = 0;  // today, at a time already gone
  EXPECT_EQ(reminders::TimeDelay(soon, {2026, 12, 20, 23, 0, 0}), 60);
}

TEST(Reminders, TimesOfDayAreReadLeniently) {
  struct Case {
    const char* text;
    int hour, minute, second;
  };
  const Case cases[] = {{"19", 19, 0, 0},          {"19:30", 19, 30, 0},       {" 7:05:09 ", 7, 5, 9},
                        {"7:30 PM", 19, 30, 0},    {"12:00 am", 0, 0, 0},      {"2026-01-01 18:45", 18, 45, 0},
                        {"2026-01-01T06:15:30", 6, 15, 30}, {"", 0, 0, 0},     {"soon", 0, 0, 0},
                        {"25:00", 0, 0, 0},        {"19:75", 0, 0, 0},         {"13 pm", 0, 0, 0},
                        {"19:30 tomorrow", 0, 0, 0}};
  for (const Case& c : cases) {
    const reminders::TimeOfDay t = reminders::ParseTimeOfDay(c.text);
    EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second, c.hour * 3600 + c.minute * 60 + c.second) << c.text;
  }
}

TEST(Reminders, TheWeekComesFromTheConfiguration) {
  const nlohmann::json config = nlohmann::json::parse(R"({"reminders": {"minDate": 2, "loopRemind": false,
      "dayOfWeek": [{"dayName": "Sunday", "alowRemind": true, "time": "10:00"}, 7, {"dayName": "Monday"}]}})");
  const ReminderSettings s = ReminderSettings::FromConfig(config);
  EXPECT_EQ(s.minDate, 2);
  EXPECT_FALSE(s.loopRemind);
  ASSERT_EQ(s.dayOfWeek.size(), 2u) << "an entry that is not an object is skipped";
  EXPECT_TRUE(s.dayOfWeek[0].alowRemind);
  EXPECT_EQ(s.dayOfWeek[0].time, "10:00");
  EXPECT_FALSE(s.dayOfWeek[1].alowRemind);
  const ReminderSettings fallback = ReminderSettings::FromConfig(nlohmann::json::parse(R"({"reminders": 3})"));
  EXPECT_EQ(fallback.minDate, 4);
  EXPECT_TRUE(fallback.dayOfWeek.empty());
}

class ReminderUnitsTest : public ::testing::Test {
 protected:
  fs::path dir;
  ReminderScheduler scheduler;
  void SetUp() override {
    char pattern[] = "/tmp/zv-reminders-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    scheduler.unitFolder = (dir / "systemd" / "user").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  // A systemctl that writes each call's arguments as one line, then answers `status`.
  void RecordingSystemctl(int status) {
    scheduler.systemctl = {"sh", "-c", "printf '%s\\n' \"$*\" >> \"$0\"; exit " + std::to_string(status),
                           (dir / "calls.log").string()};
  }
  std::string Calls() {
    std::ifstream in(dir / "calls.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static Reminder Sample() {
    Reminder r;
    r.title = "Zorvane";
    r.text = "You can be the best! 100% \"fun\" $HOME \\n\nagain";
    r.first = {2027, 1, 2, 2, 0, 0};
    r.repeatSeconds = 777600;
    r.iconPath = "/data/app icon.png";
    return r;
  }
};

TEST_F(ReminderUnitsTest, TheUnitsAreWrittenStartedAndRemovedById) {
  RecordingSystemctl(0);
  std::string error;
  ASSERT_TRUE(scheduler.Schedule(Sample(), error)) << error;
  scheduler.Finish();
  const std::string timer = scheduler.UnitPath(1, ".timer"), service = scheduler.UnitPath(1, ".service");
  ASSERT_TRUE(fs::exists(timer));
  ASSERT_TRUE(fs::exists(service));
  const std::string timerText = Read(timer);
  EXPECT_NE(timerText.find("OnCalendar=2027-01-02 02:00:00\n"), std::string::npos) << timerText;
  EXPECT_NE(timerText.find("OnUnitActiveSec=777600s\n"), std::string::npos) << timerText;
  EXPECT_NE(timerText.find("Unit=zorvane-reminder-1.service\n"), std::string::npos) << timerText;
  EXPECT_NE(timerText.find("WantedBy=timers.target"), std::string::npos);
  // Every text reaches notify-send as one argument, nothing in it expanded.
  EXPECT_NE(Read(service).find("ExecStart=notify-send --app-name=Zorvane --urgency=normal "
                               "--icon=\"/data/app icon.png\" \"Zorvane\" "
                               "\"You can be the best! 100%% \\\"fun\\\" $$HOME \\\\n again\"\n"),
            std::string::npos)
      << Read(service);
  EXPECT_EQ(Calls(), "disable --now zorvane-reminder-1.timer\ndaemon-reload\nenable --now zorvane-reminder-1.timer\n");

  // Scheduled again: the old one stops first and the units are replaced.
  Reminder once = Sample();
  once.repeatSeconds = 0;
  ASSERT_TRUE(scheduler.Schedule(once, error)) << error;
  scheduler.Finish();
  EXPECT_EQ(Read(timer).find("OnUnitActiveSec"), std::string::npos) << "a single reminder does not repeat";

  fs::remove(dir / "calls.log");
  scheduler.Cancel(1);
  scheduler.Finish();
  EXPECT_FALSE(fs::exists(timer));
  EXPECT_FALSE(fs::exists(service));
  EXPECT_EQ(Calls(), "disable --now zorvane-reminder-1.timer\ndaemon-reload\n");
  // Nothing left to cancel: no call at all.
  fs::remove(dir / "calls.log");
  scheduler.Cancel(1);
  scheduler.Finish();
  EXPECT_EQ(Calls(), "");
}

TEST_F(ReminderUnitsTest, WithoutAUserSchedulerNothingIsLeftAndTheGameIsTold) {
  struct Case {
    const char* name;
    std::vector<std::string> systemctl;
  };
  const Case cases[] = {{"systemctl --user fails", {"false"}},
                        {"no systemctl at all", {"/nonexistent/systemctl", "--user"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scheduler.systemctl = c.systemctl;
    int told = 0;
    scheduler.onUnavailable = [&](const std::string& why) {
      ++told;
      EXPECT_NE(why.find("systemd user session"), std::string::npos) << why;
    };
    std::string error;
    ASSERT_TRUE(scheduler.Schedule(Sample(), error)) << error;
    for (int i = 0; i < 100000 && scheduler.Busy(); ++i) scheduler.Poll();  // as the frames would
    scheduler.Finish();
    EXPECT_FALSE(scheduler.Busy());
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(fs::exists(scheduler.UnitPath(1, ".timer")));
    EXPECT_FALSE(fs::exists(scheduler.UnitPath(1, ".service")));
  }
}

TEST_F(ReminderUnitsTest, AFolderThatCannotBeMadeIsReported) {
  std::ofstream(dir / "file") << "x";
  scheduler.unitFolder = (dir / "file" / "systemd").string();
  scheduler.systemctl = {"true"};
  std::string error;
  EXPECT_FALSE(scheduler.Schedule(Sample(), error));
  EXPECT_NE(error.find(scheduler.unitFolder), std::string::npos) << error;
  scheduler.Finish();
}

}  // namespace
