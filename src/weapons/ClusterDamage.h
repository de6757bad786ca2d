// An explosive hit that also scatters cluster pieces around it, each playing its effect and
// exploding where it lands. Spent pieces go back to their pool once their effect is over.
#pragma once

#include "weapons/Damage.h"
#include "weapons/KorvelObjectPoolList.h"

class MisslePool;
class Template;

class ClusterDamage : public Damage {
 public:
  int clusterCount = 0;                          // pieces per explosion
  const Template* clusterDamageTemplate = nullptr;  // one piece, carrying a Damage
  MisslePool* myClusterPool = nullptr;

  void ExplosionDamage() override;
  Vector3 RandomClusterPosition() const;
  void SpawnCluster(const Vector3& spawnPosition);

  void Start() override;
  void FixedUpdate() override;

 private:
  PoolList piecesOut_;  // pieces spawned by this bomb whose effect may still be playing
};
