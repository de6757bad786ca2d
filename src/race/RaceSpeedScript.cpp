/*
 * Switches a coin between ready and taken, with the mesh and collider following the same state.
 * The taker calls SpeedGot to stamp the time and Ready(false) to hide the coin; FixedUpdate later
 * brings it back.
 */
#include "race/RaceSpeedScript.h"

#include "game/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

void RaceSpeedScript::Awake() {
  if (!thisCollider) thisCollider = GetComponent<BoxCollider>();
  Ready(true);
}

void RaceSpeedScript::Ready(bool state) {
  reset = !state;
  if (sphere) sphere->SetEnabled(state);
  if (thisCollider) thisCollider->SetEnabled(state);
}

void RaceSpeedScript::SpeedGot() {
  lastGotTime = GameManager::globalTime;
  if (ParticleSystem* p = gotParticle.get()) p->Play();
}

void RaceSpeedScript::FixedUpdate() {
  // A coin taken at 12 with resetTime 10 returns in the first fixed step after the clock passes
  // 22.
  if (reset && GameManager::globalTime > lastGotTime + resetTime) Ready(true);
}
