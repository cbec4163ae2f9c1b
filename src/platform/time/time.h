// Game time. Scaled time stops when timeScale is 0; unscaled time always runs.
// Inside fixed-step hooks deltaTime reads as the fixed step and time as fixedTime.
#pragma once

namespace zv {

struct Time {
  static inline float time = 0;               // scaled seconds since start
  static inline float deltaTime = 0;          // scaled seconds of this frame
  static inline float unscaledTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline float timeScale = 1;
  static inline float fixedDeltaTime = 0.02f;
  static inline float fixedTime = 0;
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline int frameCount = 0;
  static inline int fixedStepCount = 0;
  static inline double realtimeSinceStartup = 0;
  static inline bool inFixedStep = false;
  static void Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = 0;
    fixedStepCount = 0;
    realtimeSinceStartup = 0;
    inFixedStep = false;
  }
};

}  // namespace zv
