#include "skills/SkillScript_ColdWar.h"

#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "plane/PlaneManager.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/KorvelObjectPool.h"
#include "weapons/ParticlePool.h"
#include "weapons/ParticlePoolObject.h"

namespace {
const GameManager::Team* TeamOf(SkillScript_ColdWar::TargetTeam side) {
  const GameManager* gm = GameManager::gm_instance;
  if (!gm) return nullptr;
  return side == SkillScript_ColdWar::TargetTeam::enemies ? &gm->enemyTeam : &gm->allyTeam;
}
}  // namespace

void SkillScript_ColdWar::Start() {
  if (fxParticle && KorvelObjectPool::instance) {
    particlePool = dynamic_cast<ParticlePool*>(KorvelObjectPool::instance->FindOrCreateParticlePool(fxParticle));
    const GameManager* gm = GameManager::gm_instance;
    int n = 1;
    if (gm && targetTeam == TargetTeam::enemies) n = gm->currentBattleSetup.enemyTeamSize;
    if (gm && targetTeam == TargetTeam::allies) n = gm->currentBattleSetup.allyTeamSize;
    if (particlePool) particlePool->InstantiateCount(n);
  }
  TryCache();
  SkillScript::Start();
}

// A side with no planes yet (the skill became active before the battle was set up) is tried
// again at the next use.
void SkillScript_ColdWar::TryCache() {
  if (adjustedPlanes.empty()) adjustedPlanes = CreateTargetPlaneArray(targetTeam);
}

std::vector<SkillScript_ColdWar::SkillAdjustedPlane> SkillScript_ColdWar::CreateTargetPlaneArray(TargetTeam side) const {
  std::vector<SkillAdjustedPlane> out;
  const GameManager::Team* team = TeamOf(side);
  if (!team) return out;
  for (const Ref<PlaneManager>& p : team->planes) {
    const PlaneManager* plane = p.get();
    out.push_back({p, plane && plane->flight ? plane->flight->SpeedMax : 0});
  }
  return out;
}

void SkillScript_ColdWar::SpawnParticles(TargetTeam side) {
  const GameManager::Team* team = TeamOf(side);
  if (!particlePool || !team) return;
  for (const Ref<PlaneManager>& p : team->planes) {
    PlaneManager* plane = p.get();
    if (!plane) continue;
    Transform* at = plane->vizContainer ? &plane->vizContainer->transform() : &plane->transform();
    spawnedParticles.push_back(particlePool->SpawnAndAttach(at));
  }
}

// The pool takes each effect back once it has stopped.
void SkillScript_ColdWar::DespawnParticles() {
  for (const Ref<ParticlePoolObject>& r : spawnedParticles)
    if (ParticlePoolObject* o = r.get(); o && o->system) o->system->Stop();
  spawnedParticles.clear();
}

void SkillScript_ColdWar::ApplySpeedModifierToPlanes(float modifier, float percent) {
  TryCache();
  for (const SkillAdjustedPlane& a : adjustedPlanes) {
    PlaneManager* plane = a.planeManager.get();
    if (!plane || !plane->flight) continue;
    const float v = Lerp(a.originalStat, a.originalStat + modifier, percent);
    plane->flight->Speed = plane->flight->SpeedMax = v;
  }
}

Routine SkillScript_ColdWar::SkillMain() {
  DespawnParticles();  // a run still under way hands its effects over to this one
  SpawnParticles(targetTeam);
  BeginRun();
  co_await Phase(transitionTime, [this](float p) { ApplySpeedModifierToPlanes(speedModifier, p); }, RunPhase::rampIn);
  co_await Phase(skillDuration, nullptr, RunPhase::hold);
  co_await Phase(transitionTime, [this](float p) { ApplySpeedModifierToPlanes(speedModifier, 1 - p); },
                 RunPhase::rampOut);
  // No separate restore: the last ramp step leaves each plane within a step's share of its base.
  DespawnParticles();
  EndRun();
}
