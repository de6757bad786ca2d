// What a hit is worth: damage, how it fares against health and armour, who is credited, and
// the effect played where it lands.
#pragma once

#include "platform/core/Behaviour.h"

class ParticleSystem;
class PlaneManager;

class DamageBase : public Behaviour {
 public:
  ParticleSystem* Effect = nullptr;  // hit or explosion effect; its duration is the projectile's effect time
  Ref<PlaneManager> Owner;           // the plane credited with the damage
  int Damage = 20;                   // per hit
  float HealthDamageMultiplier = 1;  // 0..4: how effective against health
  float ArmorDamageMultiplier = 1;   // 0..4: how effective against armour
  float ArmorBypass = 0;             // 0..1: share of the damage that ignores armour
};
