// The battle arena of the loaded scene: its centre, playable radius, floor and the two sides'
// spawn areas. One per arena scene, reached through `instance` while its scene lives.
#pragma once

#include "platform/core/Behaviour.h"

class ArenaManager : public Behaviour {
 public:
  // The arena of the loaded scene; reads as none once that arena's scene has been unloaded.
  static Ref<ArenaManager> instance;

  float battleRadius = 2250;   // world units from the centre; AI pilots keep inside it
  float groundHeight = -2000;  // world height of the arena floor; AI pilots keep above it
  bool aiShouldSteer = false;  // authored: whether AI pilots probe for scenery ahead
  Transform* allyRespawnPoint = nullptr;   // authored: centre of the player's side's spawn area
  Transform* enemyRespawnPoint = nullptr;  // authored: centre of the enemy side's spawn area
  Transform* center = nullptr;             // the arena object itself
  Vector3 centerPosition{0, 0, 0};         // where `center` was at creation

  // A random point within the battle set-up's respawn radius of the side's spawn point.
  Vector3 allyRespawnPosition() const;
  Vector3 enemyRespawnPosition() const;
  float DistanceFromCenter(const Vector3& position) const;

  static float Distance(const Vector3& a, const Vector3& b);
  static float Magnitude(const Vector3& a);

  void Awake() override;

 private:
  Vector3 RespawnPosition(const Transform* point) const;
};
