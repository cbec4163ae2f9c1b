// The boundary table's installation and the check that every entry is filled (boundary.h).
#include "state/boundary.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Points at the caller's table and does not copy it, so that table must live as long as anything
// may call Get.
const Boundary* installed = nullptr;
bool installedForTests = false;  // a test's table, which the game's own may replace

// Every entry once, by name. A new entry must be added here too: the size check
// below fails to compile until it is.
template <class F>
void ForEachEntry(const Boundary& t, F&& f) {
  f("readBarrier", static_cast<bool>(t.readBarrier));
  f("resetBarrier", static_cast<bool>(t.resetBarrier));
  f("clearPickup", static_cast<bool>(t.clearPickup));
  f("setBonusScene", static_cast<bool>(t.setBonusScene));
  f("setNewScene", static_cast<bool>(t.setNewScene));
  f("missionPickup", static_cast<bool>(t.missionPickup));
  f("challengePickup", static_cast<bool>(t.challengePickup));
  f("bonusMissionsChallenge", static_cast<bool>(t.bonusMissionsChallenge));
  f("setAllowHoverbike", static_cast<bool>(t.setAllowHoverbike));
  f("handleGameOver", static_cast<bool>(t.handleGameOver));
  f("resetHeightFog", static_cast<bool>(t.resetHeightFog));
  f("showMissionsChallenge", static_cast<bool>(t.showMissionsChallenge));
  f("startSaveMe", static_cast<bool>(t.startSaveMe));
  f("groundNear", static_cast<bool>(t.groundNear));
  f("isMagnetPulled", static_cast<bool>(t.isMagnetPulled));
  f("showMessageBonusRoad", static_cast<bool>(t.showMessageBonusRoad));
  f("playEffectCoin", static_cast<bool>(t.playEffectCoin));
  f("resetMainPage", static_cast<bool>(t.resetMainPage));
  f("startBuyKeys", static_cast<bool>(t.startBuyKeys));
  f("lockHeadStart", static_cast<bool>(t.lockHeadStart));
  f("missionsStartShowMessage", static_cast<bool>(t.missionsStartShowMessage));
  f("missionsUpdateLanguage", static_cast<bool>(t.missionsUpdateLanguage));
  f("challengeUpdateLanguage", static_cast<bool>(t.challengeUpdateLanguage));
  f("recreateItemButtons", static_cast<bool>(t.recreateItemButtons));
}
constexpr int kEntries = 24;
// A new entry makes the struct larger and stops the build until kEntries is raised. If the number
// is raised but the line above is forgotten, Unfilled notices at run time.
static_assert(sizeof(Boundary) == kEntries * sizeof(std::function<void()>),
              "an entry of Boundary is missing from ForEachEntry");

// Since this never returns, Get can dereference the pointer right after its check.
[[noreturn]] void Stop(const std::string& why) {
  std::fprintf(stderr, "zorvane: %s\n", why.c_str());
  std::abort();
}

}  // namespace

const Boundary& Boundary::Get() {
  if (!installed) Stop("a part of the game called across the boundary before the scene builder filled it");
  return *installed;
}

// Gathers all the empty names before stopping, so one run reports the whole list, for example
// "groundNear, startBuyKeys".
static void RefuseEmptyEntries(const Boundary& table) {
  const std::vector<std::string> empty = Boundary::Unfilled(table);
  if (empty.empty()) return;
  std::string names;
  for (const std::string& n : empty) names += (names.empty() ? "" : ", ") + n;
  Stop("the boundary table has empty entries: " + names);
}

void Boundary::Install(const Boundary& table) {
  // Installing the game's own table again does nothing. The same table installed earlier for tests
  // goes on, is checked again and becomes the game's own.
  if (installed == &table && !installedForTests) return;
  // A different table is accepted only in place of a test's table; replacing the game's own would
  // switch handlers under running code.
  if (installed && !installedForTests) Stop("the boundary table is filled a second time");
  // The check comes before the assignment, so a table with holes never becomes the installed one.
  RefuseEmptyEntries(table);
  installed = &table;
  installedForTests = false;
}

// Replaces whatever is installed, the game's own table included, but a test must still fill every
// entry.
void Boundary::InstallForTests(const Boundary& table) {
  RefuseEmptyEntries(table);
  installed = &table;
  installedForTests = true;
}

bool Boundary::Installed() { return installed != nullptr; }

std::vector<std::string> Boundary::Unfilled(const Boundary& table) {
  std::vector<std::string> out;
  int seen = 0;
  ForEachEntry(table, [&](const char* name, bool filled) {
    ++seen;
    if (!filled) out.emplace_back(name);
  });
  // Reported as one more name, so that RefuseEmptyEntries stops on a wrong count even when every
  // listed entry is filled.
  if (seen != kEntries) out.emplace_back("(the entry list is out of step with Boundary)");
  return out;
}

// Back to the state before any installation: Get stops the program again, and Install takes any
// complete table.
void Boundary::ResetForTests() {
  installed = nullptr;
  installedForTests = false;
}
