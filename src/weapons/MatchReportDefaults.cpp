// Stand-ins for the match flow's death report and death effects, so the damage model links
// on its own. They are weak: the match flow's own definitions replace them when linked in.
#include "game/GameManager.h"
#include "weapons/ParticlePool.h"

__attribute__((weak)) void GameManager::PlaneDead(PlaneManager*) {}

__attribute__((weak)) void GameManager::SpawnDeathParticle(const Vector3& pos) {
  if (deathParticlePool) deathParticlePool->SpawnAt(pos);
}

__attribute__((weak)) ParticlePoolObject* GameManager::SpawnFireParticle(Transform* parent) {
  return fireParticlePool ? fireParticlePool->SpawnAndAttach(parent) : nullptr;
}
