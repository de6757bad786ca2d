// The ram that the ramming skills switch on: the ram object on the plane's nose, its glow,
// and the plane's scenery-contact damage, set aside while the ram is on.
#pragma once

class Damage;
class DamageManager;
class ParticleSystem;
class PlaneManager;

class SkillRam {
 public:
  ParticleSystem* meleeParticle = nullptr;  // authored, optional: the ram's glow, on while the ram is
  Damage* meleeDamageObject = nullptr;      // authored: the ram, in the plane's own hierarchy
  int initialCollisionDamage = 0;  // the plane's scenery-contact damage, saved while the ram is on

 protected:
  // The ram ignores its own plane's collider; it hits nothing until it is switched on.
  void ArmRam(PlaneManager* owner);
  void SwitchRam(bool on, DamageManager* plane);
};
