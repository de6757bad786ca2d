#include "weapons/MisslePool.h"

#include <algorithm>

#include "game/ArenaManager.h"
#include "game/GameManager.h"
#include "weapons/KorvelObjectPoolObject.h"
#include "weapons/ProjectileBase.h"

KorvelObjectPoolObject* MisslePool::InstantiateObject() {
  GameObject* copy = MakeCopy();
  if (!copy) return nullptr;
  if (ProjectileBase* p = copy->GetComponent<ProjectileBase>();
      p && std::none_of(missles.begin(), missles.end(), [p](const Ref<ProjectileBase>& m) { return m == p; }))
    missles.emplace_back(p);
  return Adopt(copy);
}

void MisslePool::UpdateMissles() {
  // By index with the count fixed: an ending projectile may add copies to this very pool.
  const size_t count = missles.size();
  for (size_t i = 0; i < count; ++i) {
    ProjectileBase* p = missles[i].get();
    if (!p) continue;
    if (CheckPaused(*p)) {
      // An ended projectile is frozen by its own end: it is given back here once its hit
      // effect is over.
      if (!p->isActive && p->playingFX && !CheckFXLifetime(*p)) {
        p->playingFX = false;
        RecycleObject(p->myOpo);
        ResetMisslePosition(p);
      }
    } else if (p->isActive) {
      if (CheckBulletLifetime(*p) && CheckBulletDistance(*p)) p->Move();
      else p->EndLifetime();
    }
  }
}

bool MisslePool::CheckPaused(ProjectileBase& p) {
  const bool stopped = !(GameManager::gm_instance && GameManager::gm_instance->battleOn);
  if (stopped && !p.isPaused) {
    p.PauseFlight(true, true);
    return true;
  }
  // A flight frozen by a stop goes on when the battle runs again, with its velocity and trail;
  // left frozen it would stay out of the pool for the rest of the match.
  if (!stopped && p.isPaused && p.isActive) p.PauseFlight(false, true);
  return p.isPaused || stopped;
}

bool MisslePool::CheckBulletLifetime(const ProjectileBase& p) const {
  return !(GameManager::globalTime > p.startTime + p.Lifetime);
}

bool MisslePool::CheckBulletDistance(const ProjectileBase& p) {
  if (!arenaManager) arenaManager = ArenaManager::instance;
  // Without an arena there is no bound to leave.
  const ArenaManager* arena = arenaManager.get();
  return !arena || !(arena->DistanceFromCenter(p.transform().localPosition()) > p.MaxDistanceFromCenter);
}

bool MisslePool::CheckFXLifetime(const ProjectileBase& p) const {
  const std::optional<float> start = p.HitEffectStart();
  return start && GameManager::globalTime <= *start + p.fxDuration;
}

void MisslePool::ResetMisslePosition(ProjectileBase* p) {
  if (p) p->transform().SetLocalPosition({0, 0, 0});
}

void MisslePool::ResetAll() {
  const size_t count = missles.size();
  for (size_t i = 0; i < count; ++i) {
    ProjectileBase* p = missles[i].get();
    if (!p) continue;
    p->EndLifetime();
    p->playingFX = false;
    RecycleObject(p->myOpo);
    ResetMisslePosition(p);
  }
}
