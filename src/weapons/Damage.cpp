#include "weapons/Damage.h"

#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "plane/PlaneManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/DamageManager.h"
#include "weapons/ProjectileBase.h"

namespace {
bool BattleRunning() { return GameManager::gm_instance && GameManager::gm_instance->battleOn; }
}  // namespace

void Damage::Awake() {
  myTrans = &transform();
  myCollider = GetComponent<Collider>();
  myProjectile = GetComponent<ProjectileBase>();
  // Room for a crowded blast: a copy's first explosion in the match then allocates nothing.
  overlap_.reserve(16);
  // Nothing is hit before someone is credited with it.
  if (myCollider) myCollider->SetEnabled(false);
}

void Damage::AssignOwner(PlaneManager* newOwner) {
  Owner = newOwner;
  if (!myCollider) myCollider = GetComponent<Collider>();
  if (!newOwner || !myCollider) return;
  if (newOwner->planeCollider) Physics::IgnoreCollision(myCollider, newOwner->planeCollider);
  myCollider->SetEnabled(true);
}

void Damage::EnableCollision(bool on) { DoCollide = on ? collisionType : CollisionMode::none; }

void Damage::OnCollisionEnter(const Collision& collision) {
  if (DoCollide == CollisionMode::collision) ProcessCollision(collision.collider);
}

void Damage::OnTriggerEnter(Collider& other) {
  if (DoCollide == CollisionMode::trigger) ProcessCollision(&other);
}

void Damage::ProcessCollision(Collider* col) {
  if (!col) return;
  if (PlaneManager* owner = Owner.get(); owner && col == owner->planeCollider) return;
  if (col->tag() == "Missle") return;  // another projectile
  if (Explosive) Active(false);
  else NormalDamage(col);
}

void Damage::NormalDamage(Collider* col) {
  if (!BattleRunning()) return;
  if (myProjectile) myProjectile->EndLifetime();
  if (DamageManager* dm = col->GetComponent<DamageManager>())
    dm->ApplyDamage(DamageBase::Damage, HealthDamageMultiplier, ArmorDamageMultiplier, ArmorBypass, Owner.get());
  Active(false);
}

void Damage::Active(bool alive) {
  if (!alive) {
    // A melee object has nothing to end: it plays nothing and stays armed to hit again.
    if (!myProjectile) return;
    myProjectile->EndLifetime();
  }
  if (Effect) {
    // A pooled copy can hit again while the last hit's effect still plays: start it over,
    // or this hit would show nothing.
    Effect->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    Effect->Play();
  }
  if (Explosive) ExplosionDamage();
  if (myCollider) myCollider->SetEnabled(false);
}

void Damage::ExplosionDamage() {
  if (!BattleRunning()) return;
  const Vector3 c = myTrans->position();
  Physics::OverlapSphere(c, ExplosionRadius, overlap_);
  for (Collider* col : overlap_) {
    PlaneManager* p = col->GetComponent<PlaneManager>();
    if (!p) continue;
    if (p->damageManager)
      p->damageManager->ApplyDamage(DamageBase::Damage, HealthDamageMultiplier, ArmorDamageMultiplier, ArmorBypass,
                                    Owner.get());
    if (p->flight && p->flight->planebod)
      p->flight->planebod->AddExplosionForce(ExplosionForce, c, ExplosionRadius, 3, ForceMode::Force);
  }
}
