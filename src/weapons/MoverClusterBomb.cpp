#include "weapons/MoverClusterBomb.h"

#include "plane/PlaneManager.h"
#include "weapons/WeaponLauncher.h"

void MoverClusterBomb::Begin(PlaneManager* pm, PlaneManager* tar, const Vector3& dir, const Vector3& pos,
                             const Vector3& vel, float force) {
  MoverMissile::Begin(pm, tar, dir, pos, vel, force);
  // The sub-launcher has no plane above it: it fires for the plane that dropped the bomb.
  if (pm && subLauncher) subLauncher->Owner = pm;
}

void MoverClusterBomb::EndLifetime() {
  MoverMissile::EndLifetime();
  FireSubLauncher();
}

void MoverClusterBomb::FireSubLauncher() {
  if (!subLauncher) return;
  subLauncher->Shoot();
  // Handed back with the shot: ending an idle bomb (a reset) launches nothing.
  subLauncher->Owner = nullptr;
}
