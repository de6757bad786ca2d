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

// A copy of the effect template `look` under `parent`, at its origin, held still until its
// owner plays it; none when the template is unknown.
GameObject* AttachLook(GameObject* parent, const char* look);
// A pooled effect wrapping the effect template `look`: the pool restarts its root system and
// takes the copy back once it has stopped. With `burnSeconds` a looping look stops by itself.
GameObject* BuildPooledEffect(const char* name, const char* look, float burnSeconds = 0);

// Gives `plane` its launchers (children at the nose, under the wings and the belly) and the
// controller that lists them: 0 the gun, 1 the second weapon, 2 the other one if any.
WeaponController* AddPlaneWeapons(GameObject* plane, PlaneStyle style);
