// Scene-wide look: ambient light, fog and the sky. Scenes set these in their builders; the
// renderer puts them back to the defaults before each scene load.
#pragma once

#include "platform/math/Maths.h"

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  static bool fog;                 // default off
  static FogMode fogMode;          // default Linear
  static Color fogColor;           // default a pale grey-blue
  static float fogDensity;         // Exponential modes: per metre, default 0.01
  static float fogStartDistance;   // Linear: metres from the eye where fog begins, default 0
  static float fogEndDistance;     // Linear: metres where it hides everything, default 300

  static Color ambientSkyColor;     // light from above on surfaces facing up
  static Color ambientGroundColor;  // light from below on surfaces facing down

  static Color skyTopColor;         // straight up
  static Color skyHorizonColor;     // at the horizon
  static Color skyGroundColor;      // below the horizon
  static float sunSize;             // angular radius of the sun's disc, degrees; default 1.5

  static void Reset();
};
