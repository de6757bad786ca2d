// Slows (or speeds up) a whole side: every plane of it has its speed and ceiling moved by
// speedModifier over a ramp, held, and ramped back, with an effect attached to each for the
// run. The side's planes and their base speeds are taken once, when the skill first becomes
// active, so every use starts from and returns to the same values.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "skills/SkillScript.h"

class ParticlePool;
class ParticlePoolObject;
class PlaneManager;
class Template;

class SkillScript_ColdWar : public SkillScript {
 public:
  enum class TargetTeam : int32_t { allies = 0, enemies = 1 };
  struct SkillAdjustedPlane {
    Ref<PlaneManager> planeManager;
    float originalStat = 0;  // the plane's SpeedMax when the array was built
  };

  TargetTeam targetTeam = TargetTeam::enemies;
  float transitionTime = 0.15f;  // seconds of the ramp in and of the ramp out
  float speedModifier = 0;       // authored: speed added to each affected plane at full effect
  const Template* fxParticle = nullptr;  // authored, optional: a pooled effect attached to each affected plane
  ParticlePool* particlePool = nullptr;
  std::vector<Ref<ParticlePoolObject>> spawnedParticles;  // the latest run's effects
  std::vector<SkillAdjustedPlane> adjustedPlanes;         // empty until cached

  void Start() override;
  void UseSkill() override { StartCoroutine(SkillMain()); }
  const char* SkillName() const override { return "ColdWar"; }
  void TryCache();
  std::vector<SkillAdjustedPlane> CreateTargetPlaneArray(TargetTeam side) const;
  void SpawnParticles(TargetTeam side);
  void DespawnParticles();
  void ApplySpeedModifierToPlanes(float modifier, float percent);
  Routine SkillMain();
};
