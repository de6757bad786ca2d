/*
 * Holds the engine's clock values as statics, which last from one engine to the next until Reset.
 */
#include "platform/core/Time.h"

float Time::time = 0;
double Time::timeAsDouble = 0;
float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::smoothDeltaTime = 0;
float Time::fixedDeltaTime = 0.02f;
float Time::fixedTime = 0;
float Time::maximumDeltaTime = 1.0f / 3.0f;
float Time::realtimeSinceStartup = 0;
uint64_t Time::frameCount = 0;
bool Time::inFixedTimeStep = false;

// Repeats the initial values above; a default changed there must be changed here too.
void Time::Reset() {
  time = 0;
  timeAsDouble = 0;
  deltaTime = 0;
  unscaledDeltaTime = 0;
  smoothDeltaTime = 0;
  fixedDeltaTime = 0.02f;
  fixedTime = 0;
  maximumDeltaTime = 1.0f / 3.0f;
  realtimeSinceStartup = 0;
  frameCount = 0;
  inFixedTimeStep = false;
}
