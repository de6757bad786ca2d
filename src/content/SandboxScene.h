// "Sandbox": a small scene for trying the engine: spinning boxes and a blinking beacon.
#pragma once

#include "platform/Behaviour.h"

// Turns its object about a local axis at a fixed rate.
class Spinner : public Behaviour {
 public:
  Vector3 axis{0, 1, 0};
  float degreesPerSecond = 90.0f;
  void Update() override;
};

// Switches a child on and off on a routine, to show timed sequences at work.
class Blinker : public Behaviour {
 public:
  float interval = 0.5f;  // seconds between switches
  int blinks = 0;         // switches so far
  void Start() override;

 private:
  Routine Blink();
};

void RegisterSandboxScene();
