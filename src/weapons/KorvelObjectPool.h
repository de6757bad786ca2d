// The scene's pool manager: one pool per template, each holding copies that wait to be used
// instead of being created and destroyed during play. Plain pools only hand out and take
// back; projectile pools (MisslePool) also drive their projectiles every physics step, and
// effect pools (ParticlePool) take back effects that have stopped playing.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "weapons/KorvelObjectPoolList.h"

class KorvelObjectPoolObject;
class MisslePool;
class ParticlePool;
class Template;

class KorvelObjectPool : public Behaviour {
 public:
  class Pool {
   public:
    Pool() = default;
    virtual ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    Transform* poolRoot = nullptr;  // an object of the pool's scene, alive as long as the pool
    const Template* objectTemplate = nullptr;
    PoolList freeObjects;  // idle copies, the last one given back first

    // A copy to use: the front idle one, or a new one while fewer than two are idle. It is
    // neither moved, re-parented nor activated; the user places it.
    KorvelObjectPoolObject* SpawnObject();
    // One new copy under poolRoot, not put into freeObjects.
    virtual KorvelObjectPoolObject* InstantiateObject();
    // An idle copy taken out of freeObjects to be used again.
    virtual void Reuse(KorvelObjectPoolObject*) {}
    // `count` new idle copies parked at poolLocation.
    void InstantiateCount(int count);
    static KorvelObjectPoolObject* FindOrAdd(GameObject* root);
    // Puts the copy at the front of freeObjects, unless its node is already in a list.
    virtual void RecycleObject(KorvelObjectPoolObject* opo);

   protected:
    // A fresh copy of the template under poolRoot, keeping its world position.
    GameObject* MakeCopy() const;
    // Links a copy to this pool.
    KorvelObjectPoolObject* Adopt(GameObject* copy);

   private:
    std::vector<Ref<KorvelObjectPoolObject>> made_;  // every copy, to unlink them if the pool goes first
  };

  static Vector3 poolLocation;  // parking place of idle copies, far outside every arena
  static KorvelObjectPool* instance;

  // The pool of a template, whatever its kind; the first request fixes the kind.
  std::unordered_map<const Template*, std::unique_ptr<Pool>> poolDictionary;
  std::vector<MisslePool*> misslePools;      // in creation order
  std::vector<ParticlePool*> particlePools;  // in creation order

  Pool* FindOrCreatePool(const Template* objectTemplate);
  Pool* FindOrCreateMisslePool(const Template* objectTemplate);
  Pool* FindOrCreateParticlePool(const Template* objectTemplate);
  void InitalizePool(const Template* objectTemplate, int spawnCount);
  // Parks the copy at poolLocation, takes its node out of `owner` (a user's own list) when
  // given, and gives it back to its pool.
  void Recycle(GameObject* go, PoolList* owner = nullptr);
  void Recycle(KorvelObjectPoolObject* opo, PoolList* owner);
  // Ends and gives back every projectile, then every effect; plain pools are left alone.
  void RecycleAll();

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  template <class P>
  Pool* FindOrCreate(const Template* objectTemplate, const char* suffix, std::vector<P*>* registry);
};
