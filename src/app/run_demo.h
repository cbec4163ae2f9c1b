// The developer entry point `zorvane --demo run`: a run starts at once on a
// scenery of the track (the menu is skipped), played with swipes, arrows / WASD and
// Space, or driven by a script of swipes in a headless run that prints its trace.
#pragma once
#include <string>

struct RunDemoOptions {
  bool headless = false;
  int width = 540;
  int height = 960;
  double seconds = 60.0;       // headless: length of the run
  double windowSeconds = 0;    // in a window: close after this long (0: when closed)
  bool stats = false;          // print frame timing at exit
  bool scripted = false;       // headless: swipe the built-in script
  bool trace = true;           // print lanes, jumps, rolls, contacts
  std::string screenshotPath;  // saved after screenshotFrame frames, then the demo ends
  int screenshotFrame = 60;
  unsigned seed = 7;
  int scene = 0;               // which scenery of content/track runs
};

// Returns the process exit code.
int RunRunnerDemo(const RunDemoOptions& options);
