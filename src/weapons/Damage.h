// Deals a hit: on contact or trigger entry, direct damage to what it touched, or, when
// explosive, damage and a push to every plane inside a sphere around it. Sits on every
// projectile and on the skills' melee objects.
//
// The class name hides the inherited `Damage` value inside it: reach the value as
// `DamageBase::Damage`.
#pragma once

#include <cstdint>
#include <vector>

#include "weapons/DamageBase.h"

class Collider;
class ProjectileBase;

class Damage : public DamageBase {
 public:
  enum class CollisionMode : int32_t { none = 0, collision = 1, trigger = 2 };

  CollisionMode collisionType = CollisionMode::collision;  // how hits register: by contact or by trigger
  CollisionMode DoCollide = CollisionMode::collision;      // current mode; authored equal to collisionType on projectiles
  bool Explosive = false;       // on a hit, explode instead of dealing direct damage
  float ExplosionRadius = 20;   // radius of the explosion sphere
  float ExplosionForce = 1000;  // push given to planes in the sphere
  Transform* myTrans = nullptr;
  Collider* myCollider = nullptr;         // on its own object, required
  ProjectileBase* myProjectile = nullptr;  // none on melee objects

  void AssignOwner(PlaneManager* newOwner);
  void EnableCollision(bool on);
  void ProcessCollision(Collider* col);
  void NormalDamage(Collider* col);
  // The detonation step: alive = false ends the projectile first (and does nothing more on a
  // melee object); then the effect, the explosion when explosive, and the collider off.
  void Active(bool alive);
  virtual void ExplosionDamage();

  void Awake() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

 protected:
  // The sphere's colliders, kept between explosions so an explosion allocates nothing.
  std::vector<Collider*> overlap_;
};
