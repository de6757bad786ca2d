// A bullet: straight along its nose at its current speed (the global bullet factor applied
// twice), or ballistic on its body facing its motion.
#pragma once

#include "weapons/ProjectileBase.h"

class MoverBullet : public ProjectileBase {
 public:
  void Move() override;
};
