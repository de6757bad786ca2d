// The floating pickups of the arenas and tracks (health, armour, speed) and the collection
// effect each lends the plane that takes it.
#pragma once

#include "platform/math/Maths.h"

class PickupScript;

enum class PickupKind { Health, Armour, Speed };

inline constexpr const char* kPickupEffectTemplate = "pickup/player_effect";

void RegisterPickupTemplates();
// A pickup of `kind` floating at `position`, named for its kind as the planes expect.
PickupScript* PlacePickup(PickupKind kind, const Vector3& position);
