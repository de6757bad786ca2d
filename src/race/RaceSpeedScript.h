// A speed coin on a race track: a box trigger tagged "SpeedCoin". The race plane takes it and
// boosts; the coin hides and comes back after ten seconds of racing (match-clock time).
#pragma once

#include "platform/core/Behaviour.h"

class BoxCollider;
class MeshRenderer;
class ParticleSystem;

class RaceSpeedScript : public Behaviour {
 public:
  Ref<ParticleSystem> gotParticle;     // played when taken
  MeshRenderer* sphere = nullptr;      // the visible coin
  BoxCollider* thisCollider = nullptr;  // pick-up volume; its own when not authored
  bool reset = false;                  // taken and waiting to come back
  float resetTime = 10;                // match-clock seconds before a taken coin returns
  float lastGotTime = 0;               // globalTime when it was taken

  void SpeedGot();
  void Ready(bool state);

  void Awake() override;
  void FixedUpdate() override;
};
