// One side of a battle: its score, emblem, paint and planes. The game manager holds two; a
// plane points at its own, which is all a plane header needs of the match.
#pragma once

#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Maths.h"

class PlaneManager;

struct Team {
  int currentScore = 0;  // kills scored in the current battle
  int decalIndex = 0;    // index in decalInventory of the side's emblem
  Color paintColor = Color::White();
  std::vector<Ref<PlaneManager>> planes;  // the ally array holds the player at index 0
};
