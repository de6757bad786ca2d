/*
 * Registers the loaded scene's arena as the shared instance and turns each side's authored spawn
 * point into a scattered respawn position. Awake must run before the centre is used, since
 * centerPosition is captured there and does not follow later movement.
 */
#include "game/ArenaManager.h"

#include <cassert>
#include <cmath>

#include "game/GameManager.h"
#include "platform/math/Random.h"

Ref<ArenaManager> ArenaManager::instance;

void ArenaManager::Awake() {
  // A second arena removes only its own component and leaves the first one registered.
  if (instance && instance.get() != this) {
    Destroy(this);
    return;
  }
  instance = this;
  center = &transform();
  centerPosition = center->position();
}

Vector3 ArenaManager::allyRespawnPosition() const { return RespawnPosition(allyRespawnPoint); }
Vector3 ArenaManager::enemyRespawnPosition() const { return RespawnPosition(enemyRespawnPoint); }

Vector3 ArenaManager::RespawnPosition(const Transform* point) const {
  assert(point && "an arena needs both respawn points: set allyRespawnPoint and enemyRespawnPoint when building it");
  Vector3 origin = point ? point->position() : centerPosition;
  // Without a game manager (an arena opened on its own) the spread of a fresh battle set-up.
  float radius = GameManager::gm_instance ? GameManager::gm_instance->currentBattleSetup.respawnRadius
                                          : GameManager::BattleSetup{}.respawnRadius;
  // The unit-sphere offset is scaled by the radius, so a radius of 200 spreads planes up to 200
  // units from the origin, in height as well as sideways.
  return origin + Random::insideUnitSphere() * radius;
}

float ArenaManager::DistanceFromCenter(const Vector3& position) const { return Distance(centerPosition, position); }

float ArenaManager::Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }

float ArenaManager::Magnitude(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
