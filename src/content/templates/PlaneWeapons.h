// The battle planes' weapons: the launchers every battle plane carries (a gun, a missile rack
// that locks on, and on planes whose second weapon is the bomb, a cluster-bomb bay in the
// second slot), firing the projectile templates; and the pooled death and fire effects the
// game manager spawns ("battle/death", "battle/fire").
#pragma once

#include "content/meshes/PlaneModel.h"

class GameObject;
class WeaponController;

inline constexpr const char* kDeathEffectTemplate = "battle/death";
inline constexpr const char* kFireEffectTemplate = "battle/fire";

void RegisterPlaneWeaponTemplates();

// Gives `plane` its launchers (children at the nose, under the wings and the belly) and the
// controller that lists them: 0 the gun, 1 the second weapon, 2 the other one if any.
WeaponController* AddPlaneWeapons(GameObject* plane, PlaneStyle style);
