// The pooled part of an effect: what its pool restarts and places on spawn, and whether it
// is out and playing.
#pragma once

#include "weapons/KorvelObjectPoolObject.h"

class ParticleSystem;

class ParticlePoolObject : public KorvelObjectPoolObject {
 public:
  bool isActive = false;             // spawned and not yet taken back
  ParticleSystem* system = nullptr;  // authored: restarted on spawn
  Transform* trans = nullptr;        // authored: placed or attached on spawn; its own when unset

  // Gives the effect back to its pool now (for example from the effect's own end).
  void Recycle();

  void Awake() override;
};
