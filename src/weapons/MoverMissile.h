// A missile: flies its nose with random jitter, turns towards its target while it keeps a
// lock, detonates at its closest approach, and waits out its hit effect before going back.
#pragma once

#include "weapons/ProjectileBase.h"

class MoverMissile : public ProjectileBase {
 public:
  float Damping = 3;            // turn rate factor towards the target
  Vector3 Noise{20, 20, 20};    // per-axis bound of the velocity jitter added each step
  bool Seeker = false;          // keeps or loses its target by its own lock test
  float TargetLockDirection = 0.5f;  // least nose-to-target dot that keeps the lock within DistanceLock
  int DistanceLock = 70;        // range of that cone test
  float lockProximity = 100;    // range within which the lock grows whatever the direction
  float lockAmount = 0;         // 0..1; 1 from Begin when a target is given
  float lockRate = 1;           // per second while the test holds
  float decayRate = 0.5f;       // per second otherwise
  float fxStartTime = 0;        // match-clock time of its end
  float frameTime = 0;          // the physics step used in this step
  float lastDistance = -1, currDistance = -1;  // to the target, previous and this homing step; -1 none yet

  void Begin(PlaneManager* pm, PlaneManager* tar, const Vector3& dir, const Vector3& pos, const Vector3& vel,
             float force) override;
  void EndLifetime() override;
  void Move() override;
  std::optional<float> HitEffectStart() const override { return fxStartTime; }

  void ApplySpeed();
  bool CheckTargetStatus();
  void SlerpToTarget();
  void OvershootCheck(const Vector3& targetPos, const Vector3& myPos);
};
