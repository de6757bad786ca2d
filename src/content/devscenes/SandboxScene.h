// "Sandbox": a small scene for trying the engine: a lit valley under a sky with fog, spinning
// boxes on pedestals, a fountain of particles, a glowing orbiter with a trail and a beacon
// whose lamp blinks.
#pragma once

#include "platform/core/Behaviour.h"

// Keeps the game manager's frame clock running, which the game's widgets (the spinners)
// follow: this scene is started on its own, without the start-up scene's game manager.
class SandboxClock : public Behaviour {
 public:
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

// Flies its object round a horizontal circle, bobbing up and down.
class Orbiter : public Behaviour {
 public:
  Vector3 center{0, 0, 0};
  float radius = 5.0f;           // metres
  float degreesPerSecond = 60.0f;
  float bob = 0.5f;              // metres up and down, twice per lap
  void Update() override;
};

void RegisterSandboxScene();
