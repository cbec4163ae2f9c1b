/*
 * Answers the program's questions about its surroundings: where its data, content and music lie,
 * which device and language it runs on, what time it is and what the configuration says.
 * Environment variables come before installed or built-in places, and missing answers fall back to
 * defaults. The device identifier, the configuration and the installed folders are worked out once
 * and then kept, so later changes to the configuration file are not seen. Tests and start-up code
 * can replace the data folder and the clock.
 */
#include "platform/device/device.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>
#include <vector>

#include "platform/core/list_bounds.h"
#include "platform/core/log.h"
#include "platform/store/private_files.h"

namespace zv {

namespace fs = std::filesystem;

int Device::screenWidth = 540;
int Device::screenHeight = 960;
int Device::sleepTimeout = -2;
int Device::targetFrameRate = -1;
int Device::vSyncCount = 1;

namespace {
std::string gDataFolder;
std::string gDeviceId;
std::function<LocalDateTime()> gClock;

// An unset variable and an empty one both give "", so callers treat them alike.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
}  // namespace

// Puts back the start values given above, which must be kept in step with these. The data folder,
// the screen size and the loaded configuration stay as they are.
void Device::ResetForTests() {
  gDeviceId.clear();
  gClock = nullptr;
  sleepTimeout = -2;
  targetFrameRate = -1;
  vSyncCount = 1;
}

void Device::SetDataFolder(const std::string& folder) {
  gDataFolder = folder;
  // The identifier belongs to the folder it is stored in, so the next request must read it again
  // from the new one.
  gDeviceId.clear();
}

// The first place that is set wins: the folder given in code, ZORVANE_DATA_DIR as it stands, then
// "zorvane" under XDG_DATA_HOME, then under .local/share in the home folder, or in the working
// folder when HOME is missing.
std::string Device::dataFolder() {
  if (!gDataFolder.empty()) return gDataFolder;
  if (std::string d = Env("ZORVANE_DATA_DIR"); !d.empty()) return d;
  if (std::string x = Env("XDG_DATA_HOME"); !x.empty()) return x + "/zorvane";
  std::string home = Env("HOME");
  return (home.empty() ? std::string(".") : home) + "/.local/share/zorvane";
}

std::string Device::deviceUniqueIdentifier() {
  if (!gDeviceId.empty()) return gDeviceId;
  const std::string folder = dataFolder();
  const std::string file = (fs::path(folder) / "device-id").string();
  std::ifstream in(file);
  std::string id;
  // A first line shorter than 16 characters counts as damaged, and a new identifier replaces it.
  if (in && std::getline(in, id) && id.size() >= 16) return gDeviceId = id;
  // A fresh random identifier of 32 lowercase hex digits.
  std::random_device rd;
  // Two 32-bit draws fill the high and low halves of the seed, and the clock is mixed in so that
  // the seed does not rest on random_device alone.
  std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd() ^
                      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  static const char* hex = "0123456789abcdef";
  id.clear();
  for (int i = 0; i < 32; ++i) id += hex[gen() & 15];
  std::string why;
  // When saving fails, the identifier still serves this run, but the next run will find no file
  // and make another.
  if (!MakePrivateFolder(folder, why) || !WriteFileAtomically(file, id + "\n", why))
    LogWarning("could not keep the device identifier in " + file + " (" + why + ")");
  return gDeviceId = id;
}

std::string Device::LanguageNameForLocale(const std::string& locale) {
  // "fr_FR.UTF-8" -> "fr"; "zh_TW" keeps the region for the two Chinese scripts.
  std::string lang = locale.substr(0, locale.find_first_of("_.@"));
  std::string region;
  if (size_t u = locale.find('_'); u != std::string::npos) region = locale.substr(u + 1, 2);
  static const std::pair<const char*, const char*> names[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"}, {"eu", "Basque"}, {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"}, {"cs", "Czech"}, {"da", "Danish"}, {"nl", "Dutch"}, {"en", "English"},
      {"et", "Estonian"}, {"fo", "Faroese"}, {"fi", "Finnish"}, {"fr", "French"}, {"de", "German"},
      {"el", "Greek"}, {"he", "Hebrew"}, {"hu", "Hungarian"}, {"is", "Icelandic"}, {"id", "Indonesian"},
      {"it", "Italian"}, {"ja", "Japanese"}, {"ko", "Korean"}, {"lv", "Latvian"}, {"lt", "Lithuanian"},
      {"nb", "Norwegian"}, {"nn", "Norwegian"}, {"no", "Norwegian"}, {"pl", "Polish"}, {"pt", "Portuguese"},
      {"ro", "Romanian"}, {"ru", "Russian"}, {"sh", "SerboCroatian"}, {"hr", "SerboCroatian"},
      {"sr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"es", "Spanish"}, {"sv", "Swedish"},
      {"th", "Thai"}, {"tr", "Turkish"}, {"uk", "Ukrainian"}, {"vi", "Vietnamese"}};
  // Chinese is settled before the table because its name depends on the region: "zh_HK" gives the
  // traditional script, while "zh_CN" and a plain "zh" give the simplified one.
  if (lang == "zh") return (region == "TW" || region == "HK" || region == "MO") ? "ChineseTraditional" : "ChineseSimplified";
  for (auto& [code, name] : names)
    if (lang == code) return name;
  return "Unknown";
}

std::string Device::systemLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string v = Env(var);
    // "C", "POSIX" and forms such as "C.UTF-8" name no language, so the search moves on to the
    // next variable.
    if (!v.empty() && v != "C" && v != "POSIX" && v.rfind("C.", 0) != 0) return LanguageNameForLocale(v);
  }
  return "Unknown";
}

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date, and back (the usual
// era-based conversions, exact for every year).
long long DaysFromCivil(long long y, int m, int d) {
  // Years are counted from March, which puts the leap day last; January and February therefore
  // belong to the year before.
  y -= m <= 2;
  // Division rounds towards zero, so negative years are shifted first to round down; an era is 400
  // years, or 146097 days.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // From March on, five months take 153 days, which this formula spreads in whole days: 1 March
  // gives 0 and 1 January gives 306.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  // The last number moves day 0 from 1 March of year 0 to 1970-01-01. That date has era 4, year
  // 369 and day 306: 584388 + 134774 + 306 - 719468 = 0.
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}
}  // namespace

// Counts calendar time as written, with no time zone or daylight saving, so the same wall-clock
// time on two neighbouring days is always 86400 apart.
long long CalendarSeconds(const LocalDateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
}

LocalDateTime FromCalendarSeconds(long long seconds) {
  long long days = seconds / 86400, rest = seconds % 86400;
  // Keeps the time of day positive before 1970: -1 second becomes day -1 with 86399 left, which is
  // 1969-12-31 23:59:59.
  if (rest < 0) rest += 86400, --days;
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  // Takes out the leap days before dividing by 365, with corrections for the centuries and for the
  // era's last day. For day 146096 this is (146096 - 100 + 4 - 1) / 365 = 399, where a plain
  // division would give 400.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  LocalDateTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Month 0 is March here, so 0 to 9 become March to December, and 10 and 11 become January and
  // February, which the next line moves into the following year.
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

// An empty function brings the system clock back.
void Device::SetClock(std::function<LocalDateTime()> clock) { gClock = std::move(clock); }

LocalDateTime Device::Now() {
  if (gClock) return gClock();
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The C library counts years from 1900 and months from 0, so 126 and 0 mean January 2026.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}


#if defined(ZV_CONTENT_BESIDE_PROGRAM) && defined(ZV_MUSIC_BESIDE_PROGRAM)
namespace {
// An installed program finds its folders at the same place relative to itself
// wherever the package was unpacked; one in the build tree finds none there.
std::string BesideProgram(const char* relative, const char* probe) {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string();
  // Resolves ".." in the text alone: a program in /opt/game/bin with "../share/game" gives
  // /opt/game/share/game.
  const fs::path folder = (program.parent_path() / relative).lexically_normal();
  // The folder counts only when it holds the probe file, so an unrelated folder of the same name
  // is passed over. Errors also give an empty result, which sends the caller to its built-in path.
  return fs::exists(folder / probe, ec) ? folder.string() : std::string();
}
}  // namespace
#endif

std::string Device::musicFolder() {
  if (std::string m = Env("ZORVANE_MUSIC_DIR"); !m.empty()) return m;
#ifdef ZV_MUSIC_BESIDE_PROGRAM
  // Looked up once, since the program's place is fixed while it runs; the variable above is read
  // at every call.
  static const std::string installed = BesideProgram(ZV_MUSIC_BESIDE_PROGRAM, "menu.ogg");
  if (!installed.empty()) return installed;
#endif
  return ZV_MUSIC_DIR;
}

std::string Device::contentFolder() {
  if (std::string c = Env("ZORVANE_CONTENT_DIR"); !c.empty()) return c;
#ifdef ZV_CONTENT_BESIDE_PROGRAM
  static const std::string installed = BesideProgram(ZV_CONTENT_BESIDE_PROGRAM, "config.json");
  if (!installed.empty()) return installed;
#endif
  return ZV_CONTENT_DIR;
}

const nlohmann::json& Device::config() {
  static nlohmann::json cfg = [] {
    std::string path = configPath();
    std::ifstream in(path);
    if (!in) {
      LogWarning("no configuration at " + path + "; using built-in defaults");
      return nlohmann::json::object();
    }
    // Parsing without exceptions turns broken text into a discarded value, which the next line
    // catches.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      LogWarning(path + " is not a JSON object; using built-in defaults");
      return nlohmann::json::object();
    }
    return j;
  }();
  return cfg;
}

// ZORVANE_CONFIG names the file itself, not its folder.
std::string Device::configPath() {
  if (std::string c = Env("ZORVANE_CONFIG"); !c.empty()) return c;
  return contentFolder() + "/config.json";
}

// Returns the first problem found, or an empty text when there is none. Missing fields are no
// problem, since readers have fallbacks; only those present with a wrong type or value are.
std::string Device::CheckConfig(const nlohmann::json& cfg, const std::string& source) {
  if (!cfg.is_object()) return source + ": expected an object";
  for (const char* field :
       {"applicationIdentifier", "gameName", "storeFileName", "saveKeyDefault", "privacyPolicyUrl", "storeListingLink"}) {
    auto it = cfg.find(field);
    if (it != cfg.end() && !it->is_string()) return source + ": " + field + ": expected a text";
  }
  // Outside services: the score service's address and the geocoding host and key.
  for (const auto& [group, fields] : {std::pair<const char*, std::vector<const char*>>{"scores", {"url"}},
                                      std::pair<const char*, std::vector<const char*>>{"geocode", {"host", "key"}}}) {
    auto it = cfg.find(group);
    if (it == cfg.end()) continue;
    if (!it->is_object()) return source + ": " + group + ": expected an object";
    for (const char* field : fields) {
      auto f = it->find(field);
      if (f != it->end() && !f->is_string()) return source + ": " + group + "." + field + ": expected a text";
    }
  }
  // Eight entries here would give "reminders.dayOfWeek: 8 entries, at most 7 (the days of a
  // week)".
  if (const LongList l = FindLongList(cfg, {{"reminders.dayOfWeek", 7, "the days of a week"}}))
    return source + ": " + l.field + ": " + l.what;
  // The profile stays inside the data folder: a bare file name, nothing that climbs out.
  const std::string store = ConfigText(cfg, "storeFileName", kDefaultStoreFileName);
  // A JSON text can contain a zero character, at which C file functions would end the name early.
  if (store.empty() || store == "." || store == ".." || store.find('/') != std::string::npos ||
      store.find('\0') != std::string::npos)
    return source + ": storeFileName: expected a file name inside the data folder, not \"" + store + "\"";
  return "";
}

std::string Device::CheckConfig() { return CheckConfig(config(), configPath()); }

// A field of the wrong type reads like a missing one, so callers get a text even from a
// configuration that fails CheckConfig.
std::string Device::ConfigText(const nlohmann::json& cfg, const char* field, const std::string& fallback) {
  auto it = cfg.is_object() ? cfg.find(field) : cfg.end();
  return it != cfg.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::string Device::applicationIdentifier() {
  return ConfigText(config(), "applicationIdentifier", "com.zorvane.runner");
}

std::string Device::storeFileName() {
  const nlohmann::json& cfg = config();
  // A problem anywhere in the configuration, even in another field, selects the default name, so
  // the stated name is used only when the whole check passes.
  return CheckConfig(cfg, configPath()).empty() ? ConfigText(cfg, "storeFileName", kDefaultStoreFileName)
                                                : std::string(kDefaultStoreFileName);
}

}  // namespace zv
