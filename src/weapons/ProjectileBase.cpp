/*
 * Carries the shared life of a projectile: Start parks an unlaunched copy, Begin releases, places
 * and launches it, and EndLifetime freezes it again and raises playingFX so that the pool can give
 * it back. PauseFlight does the freezing and releasing for all of these and for battle stops. A
 * registry shared by all projectiles lists each one from construction to destruction.
 */
#include "weapons/ProjectileBase.h"

#include <algorithm>
#include <cmath>

#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "plane/PlaneManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "weapons/Damage.h"
#include "weapons/KorvelObjectPoolObject.h"

namespace {
// The list is built on first use, so it exists before the first projectile adds itself, whatever
// the order of static initialisation.
std::vector<ProjectileBase*>& Registry() {
  static std::vector<ProjectileBase*> all;
  return all;
}
}  // namespace

ProjectileBase::ProjectileBase() { Registry().push_back(this); }

ProjectileBase::~ProjectileBase() {
  auto& all = Registry();
  // The constructor adds each projectile exactly once and copying is deleted, so the search finds
  // its entry; erasing in place keeps the creation order.
  all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<ProjectileBase*>& ProjectileBase::All() { return Registry(); }

void ProjectileBase::Start() {
  CacheReferences();
  if (myAudio) myAudio->SetEnabled(false);
  if (myDamage && myDamage->Effect) fxDuration = myDamage->Effect->duration;
  // A copy handed out and launched in the frame it was made is already flying.
  if (!isActive) PauseFlight(true, false);
}

void ProjectileBase::CacheReferences() {
  if (!myBody) myBody = GetComponent<Rigidbody>();
  if (!myTrans) myTrans = &transform();
  if (!myOpo) myOpo = GetComponent<KorvelObjectPoolObject>();
  if (!myGo) myGo = gameObject();
  if (!myAudio) myAudio = GetComponent<AudioSource>();
  if (!myDamage) myDamage = GetComponent<Damage>();
  // Unlike the references above, this is refreshed on every call, but never cleared here: without
  // a usable Target the old transform stays until Begin or EndLifetime drops it.
  if (PlaneManager* t = Target.get(); t && t->flight) cachedTarget = t->flight->myTrans;
}

void ProjectileBase::PauseFlight(bool pause, bool resume) {
  CacheReferences();
  if (pause) {
    if (visual) visual->SetActive(false);
    isPaused = true;
    if (particleTrail) {
      if (resume) particleTrail->Pause(true);
      else particleTrail->Stop(true);
    }
    if (trail) {
      trail->Clear();
      trail->SetEnabled(false);
    }
    if (myBody) {
      // Read before the body is zeroed. Pausing an already paused projectile would save zeros over
      // these, which is why the isPaused test in MisslePool::CheckPaused matters.
      savedVelocity = myBody->velocity();
      savedAngularVelocity = myBody->angularVelocity();
      myBody->SetVelocity(Vec3::zero);
      myBody->SetAngularVelocity(Vec3::zero);
      myBody->SetKinematic(true);
    }
    return;
  }
  if (visual) visual->SetActive(true);
  if (particleTrail) particleTrail->Play(true);
  if (trail) trail->SetEnabled(true);
  if (myBody) {
    // The kind switch clears the velocities, so they are set once the body is dynamic again.
    myBody->SetKinematic(false);
    if (resume) {
      myBody->SetVelocity(savedVelocity);
      myBody->SetAngularVelocity(savedAngularVelocity);
    }
    myBody->WakeUp();
  }
  isPaused = false;
}

void ProjectileBase::Begin(PlaneManager* pm, PlaneManager* tar, const Vector3& dir, const Vector3& pos,
                           const Vector3& vel, float force) {
  if (!pm) return;
  Owner = pm;
  Target = tar;
  cachedTarget = nullptr;
  CacheReferences();
  // Released before the launch velocity is set further down, because switching the body back to
  // dynamic clears its velocities.
  PauseFlight(false, false);
  myTrans->SetPosition(pos);
  if (Vec3::SqrMagnitude(dir) > 0) myTrans->SetRotation(Quat::LookRotation(dir));
  // Cleared after the move, so the trail does not stretch from the parking place to the launch
  // point.
  if (trail) trail->Clear();
  if (particleTrail) {
    particleTrail->Clear(true);
    particleTrail->Play(true);
  }
  if (myDamage) myDamage->AssignOwner(pm);
  if (myAudio) myAudio->SetEnabled(true);
  PlayAliveAudio(true);
  isActive = true;
  if (myBody) {
    myBody->SetVelocity(vel);
    // Adds to the shooter's velocity regardless of mass: 50 forward with a force of 30 along a
    // unit dir the same way gives 80.
    myBody->AddForce(dir * force, ForceMode::VelocityChange);
  }
  // The pool measures Lifetime from here: launched at 12 with a Lifetime of 5, it is ended once
  // the clock passes 17.
  startTime = GameManager::globalTime;
  isActive = true;
}

void ProjectileBase::EndLifetime() {
  PlayAliveAudio(false);
  isActive = false;
  PauseFlight(true, false);
  // Both are cleared only after PauseFlight, which looks the target's transform up again while
  // Target is set.
  Target = nullptr;
  cachedTarget = nullptr;
  playingFX = true;
  Owner = nullptr;
  if (myDamage && myDamage->myCollider) myDamage->myCollider->SetEnabled(false);  // parked copies must not touch
  if (myBody) {
    myBody->SetVelocity(Vec3::zero);
    myBody->SetAngularVelocity(Vec3::zero);
  }
}

void ProjectileBase::PlayAliveAudio(bool alive) {
  if (!myAudio) return;
  if (alive) {
    myAudio->SetEnabled(true);
    myAudio->Stop();
    myAudio->clip = aliveSound;
    myAudio->loop = true;
    myAudio->Play();
  } else {
    myAudio->Stop();
    myAudio->SetEnabled(false);
  }
}

void ProjectileBase::PlayHitSound() {
  if (!myAudio) return;
  myAudio->Stop();
  myAudio->loop = false;
  // The end of a flight leaves the source disabled and set to loop, so both are undone before the
  // hit sound plays.
  myAudio->SetEnabled(true);
  myAudio->clip = hitSound;
  myAudio->Play();
}

float ProjectileBase::Magnitude(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
