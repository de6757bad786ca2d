/*
 * Holds the scene-wide look as static values. Startup and Reset take the colours, fog distances,
 * fog density and sun size from the same constants, so those defaults are changed in one place.
 */
#include "platform/render/RenderSettings.h"

namespace {
constexpr float kFogDensity = 0.01f, kFogStart = 0.0f, kFogEnd = 300.0f, kSunSize = 1.5f;
constexpr Color kFogColor{0.62f, 0.72f, 0.82f, 1};
constexpr Color kAmbientSky{0.42f, 0.47f, 0.56f, 1};
constexpr Color kAmbientGround{0.20f, 0.18f, 0.16f, 1};
constexpr Color kSkyTop{0.20f, 0.38f, 0.72f, 1};
constexpr Color kSkyHorizon{0.66f, 0.77f, 0.88f, 1};
constexpr Color kSkyGround{0.33f, 0.35f, 0.36f, 1};
}  // namespace

// Fog and its mode have no constant: their defaults are written here and again in Reset, and the
// two must agree.
bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::Linear;
Color RenderSettings::fogColor = kFogColor;
float RenderSettings::fogDensity = kFogDensity;
float RenderSettings::fogStartDistance = kFogStart;
float RenderSettings::fogEndDistance = kFogEnd;
Color RenderSettings::ambientSkyColor = kAmbientSky;
Color RenderSettings::ambientGroundColor = kAmbientGround;
Color RenderSettings::skyTopColor = kSkyTop;
Color RenderSettings::skyHorizonColor = kSkyHorizon;
Color RenderSettings::skyGroundColor = kSkyGround;
float RenderSettings::sunSize = kSunSize;

// Renderer::SceneWillUnload calls this, so a scene's changes do not carry over into the next.
void RenderSettings::Reset() {
  fog = false;
  fogMode = FogMode::Linear;
  fogColor = kFogColor;
  fogDensity = kFogDensity;
  fogStartDistance = kFogStart;
  fogEndDistance = kFogEnd;
  ambientSkyColor = kAmbientSky;
  ambientGroundColor = kAmbientGround;
  skyTopColor = kSkyTop;
  skyHorizonColor = kSkyHorizon;
  skyGroundColor = kSkyGround;
  sunSize = kSunSize;
}
