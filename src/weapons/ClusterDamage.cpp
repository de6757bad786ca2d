#include "weapons/ClusterDamage.h"

void ClusterDamage::ExplosionDamage() {}
Vector3 ClusterDamage::RandomClusterPosition() const { return {0, 0, 0}; }
void ClusterDamage::SpawnCluster(const Vector3&) {}
void ClusterDamage::Start() {}
void ClusterDamage::FixedUpdate() {}
