// Seedable random numbers with the game's range rules: integer ranges exclude their top,
// float ranges include both ends. One shared generator, so a seed fixes a whole run.
#pragma once

#include <cstdint>

#include "platform/math/Maths.h"

namespace Random {
void InitState(uint32_t seed);
int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
float Range(float minInclusive, float maxInclusive);
float value();  // 0..1, both ends included
Vector3 insideUnitSphere();
Vector3 onUnitSphere();
Vector2 insideUnitCircle();
Quaternion rotation();
uint32_t NextBits();  // raw 32 random bits
}  // namespace Random
