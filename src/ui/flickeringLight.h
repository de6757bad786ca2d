// Makes the light on its object flicker every frame: a campfire (intensity, range or both,
// at random or on a sine that advances per frame) or a fluorescent tube (mostly at its
// brighter value, now and then a dimmer frame).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"

class AudioClip;
class Light;

class flickeringLight : public Behaviour {
 public:
  enum class flickerinLightStyles : int32_t { CampFire = 0, Fluorescent = 1 };
  enum class campfireMethods : int32_t { Intensity = 0, Range = 1, Both = 2 };
  enum class campfireIntesityStyles : int32_t { Sine = 0, Random = 1 };
  enum class campfireRangeStyles : int32_t { Sine = 0, Random = 1 };

  flickerinLightStyles flickeringLightStyle = flickerinLightStyles::CampFire;
  campfireMethods campfireMethod = campfireMethods::Intensity;
  campfireIntesityStyles campfireIntesityStyle = campfireIntesityStyles::Random;
  campfireRangeStyles campfireRangeStyle = campfireRangeStyles::Random;
  // A campfire value is base + up to flicker.
  float CampfireIntensityBaseValue = 0.5f, CampfireIntensityFlickerValue = 0.1f;
  float CampfireRangeBaseValue = 10, CampfireRangeFlickerValue = 2;  // metres
  float CampfireSineCycleIntensity = 0, CampfireSineCycleRange = 0;            // degrees, running
  float CampfireSineCycleIntensitySpeed = 5, CampfireSineCycleRangeSpeed = 5;  // degrees per frame
  float FluorescentFlickerMin = 0.4f, FluorescentFlickerMax = 0.5f;
  float FluorescentFlicerPercent = 0.95f;  // 0..1: share of frames at the brighter value
  bool FluorescentFlickerPlaySound = false;  // authored, no behaviour
  std::shared_ptr<AudioClip> FluorescentFlickerAudioClip;  // authored, no behaviour

  void Start() override;
  void Update() override;

 private:
  Ref<Light> light_;
};
