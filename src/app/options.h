// The command line of zorvane. Every flag is listed once, in kFlags, which is
// also what --help prints. Numbers are refused unless finite and in the flag's
// range, so nothing out of range is ever cast.
#pragma once
#include <string>
#include <vector>

struct AppOptions {
  bool help = false;
  bool headless = false;
  double seconds = 3.0;      // length of a headless run without a script
  bool secondsGiven = false; // --seconds was given: a window also closes after that long
  bool stats = false;        // print frame timing by page at exit
  double dt = 1.0 / 60.0;    // frame length of a headless run
  long long seed = -1;       // -1: seed from the clock
  std::string dataDir;       // overrides the data folder
  bool fresh = false;        // start from an empty profile in the data folder
  std::string script;        // headless script file, "-" for standard input
  std::string demo;          // "" none, "scene", "track", "run"
  std::string screenshot;    // write a PNG of this frame and exit
  int screenshotFrame = 30;
  int scene = 0;             // scenery shown by --demo track
  bool fullscreen = false;
  bool realTime = false;     // scripted frames keep the wall clock's pace
  bool noPace = false;       // frames back to back: no vertical sync, no 60 Hz timer, no wall-clock pace
  int width = 540, height = 960;
  bool sizeGiven = false;    // --size was given: the window keeps exactly that size
  bool askConsent = false;   // scripted runs stop at the consent dialog instead of answering yes
  std::string record;         // write the last run that ended to this file at exit
  std::string verify;         // replay this record headless and compare its result
  std::string replay;         // play this record in a window
  std::string scores;        // the score service's address; "" takes content/config.json's
  bool scoresGiven = false;
};

struct FlagInfo {
  const char* name;
  const char* argument;  // nullptr when the flag takes none
  const char* help;
};
extern const std::vector<FlagInfo> kFlags;

// Returns false (with a message) for an unknown flag or a bad argument.
bool ParseOptions(int argc, char** argv, AppOptions& out, std::string& error);
void PrintHelp();
