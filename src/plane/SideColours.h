// The colours that tell the two sides apart, in one place so that the lock-on markers on the
// planes, the radar's blips, the aim marks and the score box always agree.
#pragma once

#include "platform/math/Maths.h"

namespace SideColours {
inline constexpr Color kAlly{0, 1, 0, 1};   // the player's side
inline constexpr Color kEnemy{1, 0, 0, 1};  // the other side; also an enemy's marker at full lock
inline constexpr Color kEnemyLocking{1, 0.92156863f, 0.015686275f, 1};  // an enemy's marker while a lock builds
}  // namespace SideColours
