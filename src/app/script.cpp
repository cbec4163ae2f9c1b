/*
 * Drives the game from a text script. Each line is stripped of its comment and split into words;
 * the branch for its command checks the number and range of the arguments before calling the host.
 * Host calls that can fail leave their message in one string, which is tested once at the end of
 * the loop. An expectation takes a fresh dump, walks it to the named field and compares. The first
 * problem ends the script, so later lines run only after all earlier ones succeeded.
 */
#include "app/script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/device/device.h"
#include "platform/input/input.h"

namespace {

// Splits at white space only. Quotes have no meaning, so an argument cannot contain a space.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream ss(line);
  std::string w;
  while (ss >> w) out.push_back(w);
  return out;
}

// A finite decimal number, the whole word ("nan", "inf" and overflows are not).
bool ToNumber(const std::string& s, double& out) {
  // The empty check below is needed because strtod leaves end on the terminator of an empty text,
  // which would look like a full match. errno is cleared since strtod does not reset it.
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0' && errno == 0 && std::isfinite(out);
}

// How long one command may run the game: an hour of game time.
constexpr double kMaxWaitSeconds = 3600;

// Follows one object key per dotted part: "hero.lane" looks up "hero", then "lane" inside it.
// Arrays are not indexed. The result points into the dump, so the dump must outlive it; null means
// some part was not found.
const nlohmann::json* Field(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json* at = &dump;
  size_t start = 0;
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!at->is_object() || !at->contains(part)) return nullptr;
    at = &(*at)[part];
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return at;
}

// A string is returned bare because dump() would put quotes around it, and the script's word has
// none.
std::string Text(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// The return value says only whether the operator is known; the outcome of the comparison goes to
// ok.
bool Compare(const nlohmann::json& actual, const std::string& op, const std::string& expected, bool& ok) {
  double a = 0, e = 0;
  // The field's type decides first. A boolean matches 1 or 0 as a number, and "true" or "false"
  // through the text path. A string field holding "10" stays text, so it sorts before "9".
  bool numeric = (actual.is_number() || actual.is_boolean()) && ToNumber(expected, e);
  if (actual.is_boolean()) a = actual.get<bool>() ? 1 : 0;
  else if (actual.is_number()) a = actual.get<double>();
  if (numeric) {
    // The tolerance grows with the expected value: 0.000001 up to 1, 0.002 for 2000. Strict < and
    // > ignore it, so 1999.999 passes both "== 2000" and "< 2000".
    const double eps = 1e-6 * std::max(1.0, std::fabs(e));
    if (op == "==") ok = std::fabs(a - e) <= eps;
    else if (op == "!=") ok = std::fabs(a - e) > eps;
    else if (op == "<") ok = a < e;
    else if (op == "<=") ok = a <= e + eps;
    else if (op == ">") ok = a > e;
    else if (op == ">=") ok = a >= e - eps;
    else return false;
    return true;
  }
  std::string t = Text(actual);
  if (op == "==") ok = t == expected;
  else if (op == "!=") ok = t != expected;
  else if (op == "<") ok = t < expected;
  else if (op == "<=") ok = t <= expected;
  else if (op == ">") ok = t > expected;
  else if (op == ">=") ok = t >= expected;
  else return false;
  return true;
}

// "YYYY-MM-DD" and "HH:MM:SS" as a calendar second; false when either is no real
// date or time.
bool ParseClock(const std::string& date, const std::string& time, long long& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
  // The trailing %c matches only when something follows the last number, so "12:30:15x" yields
  // four fields instead of three and is refused.
  char tail = 0;
  if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &tail) != 3) return false;
  if (std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &h, &mi, &se, &tail) != 3) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
  // The month is checked before it indexes kDays. The table gives February 29 days, and the last
  // test takes the extra day away outside leap years.
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap))
    return false;
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59) return false;
  out = zv::CalendarSeconds({y, mo, d, h, mi, se});
  return true;
}

// How far one `clock` move may go: ten years.
constexpr double kMaxClockMove = 10.0 * 366 * 86400;

}  // namespace

int RunScript(std::istream& in, const std::string& scriptName, ScriptHost& host) {
  std::string line;
  int number = 0;
  // Reports the current line and gives the exit code 2, so a branch can report and leave in one
  // statement. Messages go to stderr, which keeps stdout for dumps.
  auto bad = [&](const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), number, why.c_str());
    return 2;
  };
  while (std::getline(in, line)) {
    ++number;
    // A '#' starts a comment anywhere in the line, even inside a word, so no argument can contain
    // one.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    const std::string& cmd = w[0];
    // Counts the arguments without the command word. Each branch tests it before touching w[1] and
    // beyond.
    auto argc = [&](size_t n) { return w.size() == n + 1; };
    std::string error;
    double n = 0;
    if (cmd == "wait") {
      if (!argc(1) || !ToNumber(w[1], n) || n < 0 || n > kMaxWaitSeconds)
        return bad("usage: wait SECONDS (0 to 3600)");
      // Rounding absorbs the inexact frame length: one second at 1/60 is 60 frames, not a
      // truncated 59.
      const double frames = std::round(n / host.frameSeconds());
      // The limit is 3600 / 0.0001 = 36,000,000 frames, which fits the int cast. Written as a
      // negation, the test also refuses NaN.
      if (!(frames <= kMaxWaitSeconds / 0.0001)) return bad("wait: too many frames at this frame length");
      host.Frames(static_cast<int>(frames));
    } else if (cmd == "frames") {
      // At 1/60 second a frame this allows 216,000 frames.
      const double maxFrames = std::round(kMaxWaitSeconds / host.frameSeconds());
      if (!argc(1) || !ToNumber(w[1], n) || n < 0 || n != std::floor(n) || n > maxFrames)
        return bad("usage: frames N (whole, up to an hour of frames: " + std::to_string(static_cast<long long>(maxFrames)) + ")");
      host.Frames(static_cast<int>(n));
    } else if (cmd == "swipe") {
      if (!argc(1) || (w[1] != "left" && w[1] != "right" && w[1] != "up" && w[1] != "down"))
        return bad("usage: swipe left|right|up|down");
      error = host.Swipe(w[1]);
    } else if (cmd == "doubletap") {
      if (!argc(0)) return bad("usage: doubletap");
      error = host.DoubleTap();
    } else if (cmd == "tap") {
      double x = 0, y = 0;
      if (!argc(2) || !ToNumber(w[1], x) || !ToNumber(w[2], y) || x < 0 || y < 0 || x > 480 || y > 800)
        return bad("usage: tap X Y (reference pixels, 0-480 and 0-800)");
      error = host.Tap(static_cast<float>(x), static_cast<float>(y));
    } else if (cmd == "key") {
      static const char* keys[] = {"escape", "left", "right", "up", "down", "space", "backspace", "enter", "f3"};
      bool known = false;
      for (const char* k : keys) known |= argc(1) && w[1] == k;
      if (!known) return bad("usage: key escape|left|right|up|down|space|backspace|enter|f3");
      error = host.Key(w[1]);
    } else if (cmd == "type") {
      if (!argc(1)) return bad("usage: type TEXT (one word, as typed on the keyboard)");
      // The text is pushed first, then one frame runs before the next command is read.
      zv::Input::PushText(w[1]);
      host.Frames(1);
    } else if (cmd == "click") {
      if (!argc(1)) return bad("usage: click NAME");
      error = host.Click(w[1]);
    } else if (cmd == "dump") {
      if (!argc(0)) return bad("usage: dump");
      std::printf("%s\n", host.Dump().dump().c_str());
      // Flushed at once, so a program reading through a pipe gets each dump before the script goes
      // on.
      std::fflush(stdout);
    } else if (cmd == "expect") {
      if (!argc(3)) return bad("usage: expect KEY OP VALUE");
      // Kept in a local because the pointer from Field refers into it.
      nlohmann::json dump = host.Dump();
      const nlohmann::json* actual = Field(dump, w[1]);
      if (!actual) return bad("expect: the dump has no field '" + w[1] + "'");
      bool ok = false;
      if (!Compare(*actual, w[2], w[3], ok)) return bad("expect: unknown operator '" + w[2] + "' (== != < <= > >=)");
      if (!ok) {
        std::fprintf(stderr, "%s:%d: expectation failed: %s is %s, expected %s %s\n", scriptName.c_str(), number,
                     w[1].c_str(), Text(*actual).c_str(), w[2].c_str(), w[3].c_str());
        return 1;
      }
    } else if (cmd == "clock") {
      long long at = 0;
      // A move needs its sign: "clock 60" is refused rather than guessed to be a time or a shift.
      const bool signedMove = argc(1) && (w[1][0] == '+' || w[1][0] == '-');
      if (argc(2) && ParseClock(w[1], w[2], at)) {
        error = host.SetClock(at);
      } else if (signedMove && ToNumber(w[1], n) && n == std::floor(n) && std::fabs(n) <= kMaxClockMove) {
        error = host.MoveClock(static_cast<long long>(n));
      } else {
        return bad("usage: clock YYYY-MM-DD HH:MM:SS | clock +SECONDS | clock -SECONDS (whole seconds, up to ten years)");
      }
    } else if (cmd == "autopilot") {
      if (!argc(1) || !ToNumber(w[1], n) || n < 1 || n > 600) return bad("usage: autopilot SECONDS (1 to 600)");
      error = host.Autopilot(n);
    } else if (cmd == "restart") {
      if (!argc(0)) return bad("usage: restart");
      error = host.Restart();
    } else {
      return bad("unknown command '" + cmd + "'");
    }
    // A command the game refuses counts as a bad line and ends with 2; only a failed expectation
    // ends with 1.
    if (!error.empty()) return bad(cmd + ": " + error);
  }
  return 0;
}
