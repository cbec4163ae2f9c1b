// `zorvane --demo track`: the segment stream of one scenery running at the game
// speed, seen from the run camera, in a window or as a screenshot.
#pragma once
#include <string>

struct TrackDemoOptions {
  bool headless = false;
  int width = 540;
  int height = 960;
  int frames = -1;             // stop after this many frames (-1: until closed)
  int scene = 0;               // scene index of the sceneries file
  std::string screenshotPath;  // saved after screenshotFrame frames, then the demo ends
  int screenshotFrame = 90;
};

int RunTrackDemo(const TrackDemoOptions& options);
