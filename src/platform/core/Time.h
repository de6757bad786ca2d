// The engine's clocks, advanced once per frame (and per physics step for the fixed clock).
// During FixedUpdate, deltaTime reads as fixedDeltaTime.
#pragma once

#include <cstdint>

struct Time {
  static float time;                  // seconds of game time at the start of this frame
  static double timeAsDouble;         // the same, without float rounding
  static float deltaTime;             // this frame's duration, at most maximumDeltaTime
  static float unscaledDeltaTime;     // the frame's measured duration before clamping
  static float smoothDeltaTime;       // exponentially smoothed frame duration
  static float fixedDeltaTime;        // physics step, 0.02 s
  static float fixedTime;             // game time of the current physics step
  static float maximumDeltaTime;      // 1/3 s: longer frames are clamped
  static float realtimeSinceStartup;  // wall-clock seconds since the engine started
  static uint64_t frameCount;         // frames begun since the engine started (first frame: 1)
  static bool inFixedTimeStep;
  static void Reset();
};
