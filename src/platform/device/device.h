// Device queries: identifier, system language, local date and time, application
// identifier and configuration, data folder, screen size, sleep timeout, frame rate.
// The clock is injectable so tests and scripted runs get exact dates.
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace zv {

struct LocalDateTime {
  int year = 2026, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// Seconds since 1970-01-01 00:00 of a local date and time read as a plain calendar
// (no zones, no leap seconds), and back: for differences between two readings of
// the local clock.
long long CalendarSeconds(const LocalDateTime& t);
LocalDateTime FromCalendarSeconds(long long seconds);

class Device {
 public:
  // Where saved data lives: the --data-dir flag, else $ZORVANE_DATA_DIR, else
  // $XDG_DATA_HOME/zorvane, else ~/.local/share/zorvane.
  static std::string dataFolder();
  static void SetDataFolder(const std::string& folder);  // from the command line

  // Generated once (random) and kept in the data folder as "device-id".
  static std::string deviceUniqueIdentifier();

  // The system language as an English name ("French", "English", "Chinese
  // Simplified"...), read from LC_ALL / LC_MESSAGES / LANG; "Unknown" otherwise.
  static std::string systemLanguage();
  static std::string LanguageNameForLocale(const std::string& locale);

  static LocalDateTime Now();
  // Tests and scripted runs replace the clock; an empty function restores it.
  static void SetClock(std::function<LocalDateTime()> clock);

  // content/config.json (or the file $ZORVANE_CONFIG names), loaded once (a
  // missing file gives an empty object).
  static const nlohmann::json& config();
  static std::string configPath();
  // Empty when every known field of the configuration has the right type and the
  // store file name stays inside the data folder; else one line naming the file
  // and the field. The start stops on it.
  static std::string CheckConfig();
  static std::string CheckConfig(const nlohmann::json& cfg, const std::string& source);
  // A text field of a configuration, or the fallback when absent or not a text.
  static std::string ConfigText(const nlohmann::json& cfg, const char* field, const std::string& fallback);
  static std::string applicationIdentifier();
  // The profile's file name in the data folder (the default when refused).
  static std::string storeFileName();
  static constexpr const char* kDefaultStoreFileName = "profile.sqlite";
  // $ZORVANE_CONTENT_DIR, else the installed content beside an installed program,
  // else the content folder of the source tree. Every content loader reads from here.
  static std::string contentFolder();
  // $ZORVANE_MUSIC_DIR, else where the build rendered content/music/ into Ogg files.
  static std::string musicFolder();

  static int screenWidth, screenHeight;
  static int sleepTimeout;      // -1 never sleep, -2 system setting
  static int targetFrameRate;
  static int vSyncCount;

  static void ResetForTests();
};

}  // namespace zv
