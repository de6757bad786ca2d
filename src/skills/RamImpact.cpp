/*
 * Routes physics contacts into Strike, which counts a hit on a plane and plays its burst and
 * sound. The ram's DoCollide mode picks which of the two callbacks gets through, so the same touch
 * is not counted by both.
 */
#include "skills/RamImpact.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/ParticleSystem.h"
#include "skills/Skill.h"
#include "skills/SkillScript.h"
#include "weapons/Damage.h"
#include "weapons/DamageManager.h"

void RamImpact::OnTriggerEnter(Collider& other) {
  if (ram && ram->DoCollide == Damage::CollisionMode::trigger) Strike(other);
}

void RamImpact::OnCollisionEnter(const Collision& collision) {
  if (ram && ram->DoCollide == Damage::CollisionMode::collision && collision.collider) Strike(*collision.collider);
}

// Only planes count, as for the ram's damage; scenery and projectiles pass silently.
void RamImpact::Strike(Collider& other) {
  // The DamageManager must sit on the same object as the struck collider.
  if (!SkillScript::BattleRunning() || !other.GetComponent<DamageManager>()) return;
  ++strikes;
  if (impact) {
    impact->transform().SetPosition(other.transform().position());
    // Clearing first makes a burst still playing start afresh at the new place.
    impact->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    impact->Play();
  }
  if (impactClip) Skill::PlayFXSound(impactClip);
}
