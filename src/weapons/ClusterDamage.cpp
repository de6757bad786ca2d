/*
 * Turns one explosion into many: pieces are taken from a shared pool, placed at random points and
 * set off at once, before the base class deals the bomb's own blast. Start has to find the pool
 * first, or the scatter is skipped and the main blast remains. Spawned pieces are linked into
 * piecesOut_, which FixedUpdate walks to give them back.
 */
#include "weapons/ClusterDamage.h"

#include "game/GameManager.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/KorvelObjectPool.h"
#include "weapons/KorvelObjectPoolObject.h"
#include "weapons/MisslePool.h"

void ClusterDamage::Start() {
  KorvelObjectPool* pools = KorvelObjectPool::instance;
  if (!pools || !clusterDamageTemplate) return;
  // The first request for a template fixes its pool's kind, so a plain pool made earlier comes
  // back here and the cast leaves null.
  myClusterPool = dynamic_cast<MisslePool*>(pools->FindOrCreateMisslePool(clusterDamageTemplate));
  if (myClusterPool) myClusterPool->InstantiateCount(clusterCount);
}

void ClusterDamage::ExplosionDamage() {
  if (!(GameManager::gm_instance && GameManager::gm_instance->battleOn)) return;
  for (int i = 0; i < clusterCount; ++i) SpawnCluster(RandomClusterPosition());
  Damage::ExplosionDamage();
}

Vector3 ClusterDamage::RandomClusterPosition() const {
  const Vector3 p = myTrans->position();
  const float x = Random::Range(p.x - ExplosionRadius, p.x + ExplosionRadius);
  const float y = Random::Range(p.y - ExplosionRadius, p.y + ExplosionRadius);
  const float z = Random::Range(p.z - ExplosionRadius, p.z + ExplosionRadius);
  return {x, y, z};
}

void ClusterDamage::SpawnCluster(const Vector3& spawnPosition) {
  if (!myClusterPool) return;
  KorvelObjectPoolObject* piece = myClusterPool->SpawnObject();
  if (!piece) return;
  piece->transform().SetPosition(spawnPosition);
  piecesOut_.AddLast(piece->pool);
  // Passing true skips ending a projectile. The blast is centred on the piece, so it has to be
  // placed before this.
  if (Damage* d = piece->GetComponent<Damage>()) d->Active(true);
}

// A piece ends no projectile, so nothing else would give it back: it goes once its effect
// has played.
void ClusterDamage::FixedUpdate() {
  KorvelObjectPool* pools = KorvelObjectPool::instance;
  if (!pools) return;
  for (PoolNode* n = piecesOut_.First(); n;) {
    // Recycle unlinks the node, so its successor is read beforehand.
    PoolNode* next = n->next;
    const Damage* d = n->value->GetComponent<Damage>();
    if (!(d && d->Effect && d->Effect->isPlaying())) pools->Recycle(n->value, &piecesOut_);
    n = next;
  }
}
