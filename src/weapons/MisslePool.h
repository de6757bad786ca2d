// The projectile pool: besides handing out copies, it drives every projectile it ever made
// once per physics step: flight while lifetime and arena bound allow, the end of life when
// not, the freeze when the battle stops, and the return once a hit effect is over. A copy
// that is back in freeObjects, ended and frozen has nothing to drive, so the step skips it
// until it is handed out again.
#pragma once

#include <cstdint>
#include <vector>

#include "weapons/KorvelObjectPool.h"

class ArenaManager;
class ProjectileBase;

class MisslePool : public KorvelObjectPool::Pool {
 public:
  std::vector<Ref<ProjectileBase>> missles;  // every copy made, in creation order; never shrinks
  Ref<ArenaManager> arenaManager;            // the arena the distance check measures from

  KorvelObjectPoolObject* InstantiateObject() override;
  void Reuse(KorvelObjectPoolObject* opo) override;
  void UpdateMissles();
  // Freezes flying projectiles when the battle stops and releases them when it runs again.
  bool CheckPaused(ProjectileBase& p);
  bool CheckBulletLifetime(const ProjectileBase& p) const;
  bool CheckBulletDistance(const ProjectileBase& p);
  bool CheckFXLifetime(const ProjectileBase& p) const;
  static void ResetMisslePosition(ProjectileBase* p);
  // Ends and gives back every projectile.
  void ResetAll();

 private:
  void MarkLive(size_t i);
  size_t NextLive(size_t from, size_t count) const;  // count when none is left below it
  bool Idle(const ProjectileBase& p) const;

  std::vector<uint64_t> live_;  // one bit per entry of missles: it may have something to do
};
