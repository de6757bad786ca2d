/*
 * Steers a missile step by step: Move sets the velocity along the nose, tests the lock, then turns
 * towards the target and watches for the closest approach. Begin primes the distances and lock
 * these steps read, and EndLifetime stamps the time from which the pool counts the hit effect.
 */
#include "weapons/MoverMissile.h"

#include "game/GameManager.h"
#include "plane/PlaneManager.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/Damage.h"

void MoverMissile::Begin(PlaneManager* pm, PlaneManager* tar, const Vector3& dir, const Vector3& pos,
                         const Vector3& vel, float force) {
  if (!pm) return;
  // A reused copy still holds the distances of its last flight: a leftover 3 against a new 500
  // would read as receding and end it on its first homing step.
  lastDistance = currDistance = -1;
  ProjectileBase::Begin(pm, tar, dir, pos, vel, force);
  if (tar) lockAmount = 1;
}

void MoverMissile::EndLifetime() {
  // The owner stays: the explosion of the detonation still credits the shooter.
  if (myDamage) myDamage->Active(true);
  PlayAliveAudio(false);
  isActive = false;
  PauseFlight(true, false);
  // Cleared after PauseFlight, whose CacheReferences would fill cachedTarget again from a Target
  // still set.
  Target = nullptr;
  cachedTarget = nullptr;
  fxStartTime = GameManager::globalTime;
  playingFX = true;
}

void MoverMissile::Move() {
  if (!myBody || !isActive) return;
  frameTime = GameManager::globalFixedDeltaTime;
  ApplySpeed();
  // A lost lock is lost for good: only Begin gives a target.
  if (Seeker && cachedTarget && !CheckTargetStatus()) Target = nullptr;
  if (Target) SlerpToTarget();
}

void MoverMissile::ApplySpeed() {
  Vector3 v = myTrans->forward() * (Speed * GameManager::globalBulletSpeed);
  const float x = Random::Range(-Noise.x, Noise.x);
  const float y = Random::Range(-Noise.y, Noise.y);
  const float z = Random::Range(-Noise.z, Noise.z);
  myBody->SetVelocity(v + Vector3(x, y, z));
  if (Speed < SpeedMax) Speed += SpeedMult * GameManager::globalDeltaTime;
}

// With the default ranges a target at 90 passes in whatever direction, while one at 120 fails even
// dead ahead. A full lock then drains in 2 seconds at the default decayRate of 0.5.
bool MoverMissile::CheckTargetStatus() {
  const Vector3 m = myTrans->localPosition();
  const Vector3 t = cachedTarget->localPosition();
  const float c = Dot(Vec3::Normalized(t - m), myTrans->forward());
  const float d = Distance(t, m);
  if ((c >= TargetLockDirection && d <= static_cast<float>(DistanceLock)) || d <= lockProximity)
    lockAmount += frameTime * lockRate;
  else
    lockAmount -= frameTime * decayRate;
  lockAmount = Clamp01(lockAmount);
  return lockAmount > 0;
}

void MoverMissile::SlerpToTarget() {
  if (!cachedTarget) return;
  const Vector3 m = myTrans->localPosition();
  const Vector3 t = cachedTarget->localPosition();
  const Quaternion look = Quat::LookRotation(t - m);
  const float k = Clamp01(frameTime * Damping * GameManager::globalBulletDampening);
  myTrans->SetLocalRotation(Quat::Slerp(myTrans->localRotation(), look, k));
  OvershootCheck(t, m);
}

// Distances of 12, 9 and 10 end the flight on the third step; the first step cannot, as
// lastDistance is still -1.
void MoverMissile::OvershootCheck(const Vector3& targetPos, const Vector3& myPos) {
  lastDistance = currDistance;
  currDistance = Distance(targetPos, myPos);
  // Farther than a step ago: the closest approach is behind it.
  if (lastDistance >= 0 && currDistance >= 0 && currDistance > lastDistance) EndLifetime();
}
