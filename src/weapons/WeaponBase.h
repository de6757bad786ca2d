// What launchers and the projectiles they fire have in common: who fires, whom a projectile
// homes on, the side a launcher aims at, and a launcher's spinning part.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class PlaneManager;

class WeaponBase : public Behaviour {
 public:
  Ref<PlaneManager> Owner;          // the plane that fires (launcher) or fired (projectile)
  Ref<PlaneManager> Target;         // the plane a projectile homes on
  std::string TargetTag = "Enemy";  // tag of the opposing side; set by the battle set-up, stored only
  bool PhysicsProjectile = false;   // projectiles: fly on the body, only face the velocity
  Vector3 TorqueSpeedAxis{0, 0, 0};  // launchers: degrees per second given to TorqueObject by each shot
  GameObject* TorqueObject = nullptr;  // launchers: the part (in its own hierarchy) that spins after a shot
};
