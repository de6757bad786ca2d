/*
 * Carries out the life cycle shared by planes: finding the plane's parts, pausing or resuming its
 * flight, and bringing it back. A respawn must first pass the match check, then resets the damage
 * stats and collider, and activates the plane only if asked to. The respawn wait is empty here, so
 * a plane that returns after a delay overrides it.
 */
#include "plane/PlaneManager.h"

#include <cmath>

#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "plane/ThreeDIndicator.h"
#include "platform/core/Debug.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "weapons/DamageManager.h"

void PlaneManager::Awake() {
  if (meshRenderer && meshRenderer->transform().parent()) vizContainer = meshRenderer->transform().parent()->gameObject();
  planeCollider = GetComponent<Collider>();
  indicator = GetComponent<ThreeDIndicator>();
  if (!planeCollider) Debug::Log(gameObject()->name + " has no plane collider!");
}

void PlaneManager::Activate(bool active, bool useStoredVelocity) {
  Active = active;
  if (!flight) return;
  flight->PauseFlight(!active, useStoredVelocity);
  flight->Active = active;
}

void PlaneManager::BeginRespawn() {}

Routine PlaneManager::WaitAndRespawn() { co_return; }

bool PlaneManager::RespawnAllowed(bool ignoreGameState) {
  if (ignoreGameState) return true;
  const GameManager* gm = GameManager::gm_instance;
  if (!gm) return false;  // no game manager, no match running
  using Match = GameManager::MatchType;
  // Each half refuses only its own kind of match: a Battle with battleOn false is turned down,
  // while a match that is neither Battle nor Race passes.
  return !(gm->currentMatch == Match::Battle && !gm->battleOn) && !(gm->currentMatch == Match::Race && !gm->raceOn);
}

void PlaneManager::Respawn(bool andActivate, bool ignoreGameState) {
  if (!RespawnAllowed(ignoreGameState)) return;
  if (damageManager) damageManager->ResetStats();
  if (planeCollider) planeCollider->SetEnabled(true);
  if (andActivate) {
    if (vizContainer) vizContainer->SetActive(true);
    Activate(true, false);
  }
}

void PlaneManager::UpdateIndicator(float amount, bool primary) {
  if (indicator) indicator->UpdateIndicator(amount, primary);
}

float PlaneManager::Magnitude(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
