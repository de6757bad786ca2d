// How the player steers and points: the mode every input, camera and menu component follows.
// Its own header so that they need not include the game manager for one enumeration.
#pragma once

#include <cstdint>

enum class GameplayMode : int32_t { mouse = 0, gamepad = 1, touch = 2, vr = 3, gearVR = 4 };

const char* ToString(GameplayMode mode);
