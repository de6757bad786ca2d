// The arena of a battle scene: its centre, from which the projectile pool measures how far a
// projectile has flown out. One per arena scene, reached through `instance` while it lives.
#pragma once

#include "platform/Behaviour.h"

class ArenaManager : public Behaviour {
 public:
  static ArenaManager* instance;

  Transform* center = nullptr;  // the arena's own transform unless authored
  Vector3 centerPosition{0, 0, 0};  // the centre as a fixed point, copied at creation

  float DistanceFromCenter(const Vector3& position) const { return Distance(position, centerPosition); }
  static float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
  static float Magnitude(const Vector3& a);

  void Awake() override;
  void OnDestroy() override;
};
