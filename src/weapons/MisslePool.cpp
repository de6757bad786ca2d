#include "weapons/MisslePool.h"

#include <algorithm>
#include <bit>

#include "game/ArenaManager.h"
#include "game/GameManager.h"
#include "weapons/KorvelObjectPoolObject.h"
#include "weapons/ProjectileBase.h"

KorvelObjectPoolObject* MisslePool::InstantiateObject() {
  GameObject* copy = MakeCopy();
  if (!copy) return nullptr;
  if (ProjectileBase* p = copy->GetComponent<ProjectileBase>();
      p && std::none_of(missles.begin(), missles.end(), [p](const Ref<ProjectileBase>& m) { return m == p; })) {
    p->poolIndex = missles.size();
    missles.emplace_back(p);
    MarkLive(p->poolIndex);
  }
  return Adopt(copy);
}

void MisslePool::Reuse(KorvelObjectPoolObject* opo) {
  if (ProjectileBase* p = opo->GetComponent<ProjectileBase>(); p && p->poolIndex < missles.size()) MarkLive(p->poolIndex);
}

void MisslePool::MarkLive(size_t i) {
  if (live_.size() <= i / 64) live_.resize(i / 64 + 1, 0);
  live_[i / 64] |= uint64_t{1} << (i % 64);
}

size_t MisslePool::NextLive(size_t from, size_t count) const {
  for (size_t w = from / 64; w < live_.size() && w * 64 < count; ++w) {
    uint64_t bits = live_[w];
    if (w == from / 64) bits &= ~uint64_t{0} << (from % 64);
    if (bits) return std::min(count, w * 64 + static_cast<size_t>(std::countr_zero(bits)));
  }
  return count;
}

bool MisslePool::Idle(const ProjectileBase& p) const {
  // Given back, ended and frozen: only being handed out again gives it work.
  return p.isPaused && !p.isActive && !p.playingFX && p.myOpo && freeObjects.Contains(p.myOpo->pool);
}

void MisslePool::UpdateMissles() {
  // In creation order, with the count fixed: an ending projectile may add copies to this very
  // pool. The bits are read afresh after every call, as one may hand out a later copy.
  const size_t count = missles.size();
  for (size_t i = NextLive(0, count); i < count; i = NextLive(i + 1, count)) {
    ProjectileBase* p = missles[i].get();
    if (!p || Idle(*p)) {
      live_[i / 64] &= ~(uint64_t{1} << (i % 64));
      continue;
    }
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
