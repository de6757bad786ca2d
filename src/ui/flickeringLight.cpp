#include "ui/flickeringLight.h"

#include <cmath>

#include "platform/math/Random.h"
#include "platform/render/Light.h"

namespace {
// A campfire value: base plus up to `flicker`, at random or on the running sine `cycle`.
float Campfire(bool sine, float base, float flicker, float& cycle, float speed) {
  if (!sine) return base + Random::Range(0.0f, flicker);
  cycle += speed;
  if (cycle > 360) cycle = 0;
  return base + flicker / 2 + std::sin(cycle * Mathf::Deg2Rad) * flicker / 2;
}
}  // namespace

// At the first frame rather than when created, so the scene may add the light after this.
void flickeringLight::Start() { light_ = GetComponent<Light>(); }

void flickeringLight::Update() {
  Light* light = light_.get();
  if (!light) return;
  if (flickeringLightStyle == flickerinLightStyles::Fluorescent) {
    light->intensity = Random::value() > FluorescentFlicerPercent ? FluorescentFlickerMin : FluorescentFlickerMax;
    return;
  }
  if (campfireMethod != campfireMethods::Range)
    light->intensity = Campfire(campfireIntesityStyle == campfireIntesityStyles::Sine, CampfireIntensityBaseValue,
                                CampfireIntensityFlickerValue, CampfireSineCycleIntensity,
                                CampfireSineCycleIntensitySpeed);
  if (campfireMethod != campfireMethods::Intensity)
    light->range = Campfire(campfireRangeStyle == campfireRangeStyles::Sine, CampfireRangeBaseValue,
                            CampfireRangeFlickerValue, CampfireSineCycleRange, CampfireSineCycleRangeSpeed);
}
