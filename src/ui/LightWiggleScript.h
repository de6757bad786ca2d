// Moves its object back and forth along its own right axis, amplitude × sin(2π × frequency ×
// time) from where it started: a swaying lamp, a bobbing buoy. Runs on the engine's clock,
// not the match clock, so it sways in menus and pauses alike.
#pragma once

#include "platform/core/Behaviour.h"

class LightWiggleScript : public Behaviour {
 public:
  float frequency = 0.5f;  // Hz
  float amplitude = 0.2f;  // scene units

  void Update() override;
};
