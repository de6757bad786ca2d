#include "weapons/Damage.h"

void Damage::AssignOwner(PlaneManager*) {}
void Damage::EnableCollision(bool) {}
void Damage::ProcessCollision(Collider*) {}
void Damage::NormalDamage(Collider*) {}
void Damage::Active(bool) {}
void Damage::ExplosionDamage() {}
void Damage::Awake() {}
void Damage::OnCollisionEnter(const Collision&) {}
void Damage::OnTriggerEnter(Collider&) {}
