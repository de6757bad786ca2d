// One ring of a race track: a trigger volume tagged "Checkpoint" whose forward direction is
// the way to fly through it. The track's RaceManager numbers the rings and colours them.
#pragma once

#include "platform/core/Behaviour.h"

class Collider;
class MeshRenderer;
class ParticleSystem;

class Checkpoint : public Behaviour {
 public:
  MeshRenderer* myRenderer = nullptr;  // the ring's look; its own when not authored
  Collider* myCollider = nullptr;      // the trigger; its own when not authored
  Transform* myTransform = nullptr;    // forward is the flying direction
  int myIndex = 0;                     // 1-based place in the course, set by SetupPath
  Ref<ParticleSystem> clearParticle;   // optional: played when the ring is passed correctly

  void Awake() override;
  void PlayParticle();
};
