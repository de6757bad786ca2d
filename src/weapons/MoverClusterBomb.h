// A cluster bomb: flies as a missile and, when it ends, fires its sub-launcher once on
// behalf of the plane that dropped it.
#pragma once

#include "weapons/MoverMissile.h"

class WeaponLauncher;

class MoverClusterBomb : public MoverMissile {
 public:
  WeaponLauncher* subLauncher = nullptr;  // optional, in its own hierarchy

  // As a missile; the sub-launcher fires for the dropping plane.
  void Begin(PlaneManager* pm, PlaneManager* tar, const Vector3& dir, const Vector3& pos, const Vector3& vel,
             float force) override;
  void EndLifetime() override;
  void FireSubLauncher();
};
