// The effect pool: spawns effects restarted at a place or attached to an object, and takes
// each back at the first physics step after it has stopped playing.
#pragma once

#include <vector>

#include "weapons/KorvelObjectPool.h"

class ParticlePoolObject;

class ParticlePool : public KorvelObjectPool::Pool {
 public:
  std::vector<Ref<ParticlePoolObject>> particleSystems;  // every copy made, in creation order

  KorvelObjectPoolObject* InstantiateObject() override;
  // Restarts an effect at `position`; nothing when the template has no ParticlePoolObject.
  void SpawnAt(const Vector3& position);
  // Restarts an effect that follows `newParent`; none when the template has no ParticlePoolObject.
  ParticlePoolObject* SpawnAndAttach(Transform* newParent);
  // Room on `parent` for every copy at once, so attaching effects to it never grows its child
  // list mid-battle.
  void ReserveAttachments(Transform* parent) const;
  void UpdateParticles();
  void RecycleObject(KorvelObjectPoolObject* opo) override;
  void RecycleParticle(ParticlePoolObject* p);
  static void ResetPosition(ParticlePoolObject* p);
  void ResetAll();

 private:
  ParticlePoolObject* SpawnEffect();
};
