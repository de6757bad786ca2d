/*
 * Creates pools on request and moves copies between idle and in use. A copy is made from the
 * template, linked to its pool by Adopt, handed out by SpawnObject and returned through Recycle,
 * which finds the way back by the copy's owner pointer. The manager owns the pools in
 * poolDictionary; the two registries hold plain pointers to the kinds that need a step every
 * physics frame.
 */
#include "weapons/KorvelObjectPool.h"

#include "platform/core/Template.h"
#include "weapons/KorvelObjectPoolObject.h"
#include "weapons/MisslePool.h"
#include "weapons/ParticlePool.h"

Vector3 KorvelObjectPool::poolLocation{-6000, -6000, -6000};
KorvelObjectPool* KorvelObjectPool::instance = nullptr;

// --- Pool -------------------------------------------------------------------------------------

KorvelObjectPool::Pool::~Pool() {
  // Copies can outlive the pool; a stale owner would send a later Recycle into freed memory.
  // Copies already destroyed read as null here.
  for (const auto& copy : made_)
    if (KorvelObjectPoolObject* opo = copy.get(); opo && opo->owner == this) opo->owner = nullptr;
}

KorvelObjectPoolObject* KorvelObjectPool::Pool::SpawnObject() {
  // The last idle copy is kept back: a new one is made instead.
  if (freeObjects.Count() < 2) return InstantiateObject();
  // With three idle copies, two requests are served from the list and the third makes a new one.
  KorvelObjectPoolObject* opo = freeObjects.First()->value;
  freeObjects.RemoveFirst();
  Reuse(opo);
  return opo;
}

GameObject* KorvelObjectPool::Pool::MakeCopy() const {
  GameObject* copy = Instantiate(objectTemplate);
  if (copy && poolRoot) copy->transform().SetParent(poolRoot, true);
  return copy;
}

KorvelObjectPoolObject* KorvelObjectPool::Pool::Adopt(GameObject* copy) {
  if (!copy) return nullptr;
  KorvelObjectPoolObject* opo = FindOrAdd(copy);
  opo->owner = this;
  // Recorded so that the destructor can unlink the copy.
  made_.emplace_back(opo);
  return opo;
}

KorvelObjectPoolObject* KorvelObjectPool::Pool::InstantiateObject() { return Adopt(MakeCopy()); }

// Adds to whatever is already idle, so a second call for the same pool enlarges it. Stops at the
// first copy that cannot be made.
void KorvelObjectPool::Pool::InstantiateCount(int count) {
  for (int i = 0; i < count; ++i) {
    KorvelObjectPoolObject* opo = InstantiateObject();
    if (!opo) return;
    opo->transform().SetLocalPosition(poolLocation);
    freeObjects.AddFirst(opo->pool);
  }
}

// A template need not carry the pool component: a copy without one gets it here.
KorvelObjectPoolObject* KorvelObjectPool::Pool::FindOrAdd(GameObject* root) {
  if (KorvelObjectPoolObject* opo = root->GetComponent<KorvelObjectPoolObject>()) return opo;
  return root->AddComponent<KorvelObjectPoolObject>();
}

void KorvelObjectPool::Pool::RecycleObject(KorvelObjectPoolObject* opo) {
  // A node already in a list (idle, or still in a user's list) stays where it is.
  if (opo) freeObjects.AddFirst(opo->pool);
}

// --- manager ----------------------------------------------------------------------------------

void KorvelObjectPool::Awake() {
  // A second manager removes its whole object and leaves the first one registered.
  if (instance && instance != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
}

void KorvelObjectPool::OnDestroy() {
  // The check keeps a duplicate's destruction from clearing the real manager.
  if (instance == this) instance = nullptr;
}

template <class P>
KorvelObjectPool::Pool* KorvelObjectPool::FindOrCreate(const Template* objectTemplate, const char* suffix,
                                                       std::vector<P*>* registry) {
  if (!objectTemplate) return nullptr;
  // A known template returns its pool whatever type P is, so a caller that needs a certain kind
  // has to check the result.
  if (auto it = poolDictionary.find(objectTemplate); it != poolDictionary.end()) return it->second.get();
  auto pool = std::make_unique<P>();
  pool->objectTemplate = objectTemplate;
  pool->poolRoot = &GameObject::Create(objectTemplate->name() + suffix)->transform();
  // Taken before the move empties the unique_ptr. The pool itself stays put when the map grows, so
  // registry pointers remain valid.
  P* raw = pool.get();
  poolDictionary.emplace(objectTemplate, std::move(pool));
  if (registry) registry->push_back(raw);
  return raw;
}

KorvelObjectPool::Pool* KorvelObjectPool::FindOrCreatePool(const Template* objectTemplate) {
  return FindOrCreate<Pool>(objectTemplate, "_Pool", nullptr);
}

KorvelObjectPool::Pool* KorvelObjectPool::FindOrCreateMisslePool(const Template* objectTemplate) {
  return FindOrCreate<MisslePool>(objectTemplate, "_MisslePool", &misslePools);
}

KorvelObjectPool::Pool* KorvelObjectPool::FindOrCreateParticlePool(const Template* objectTemplate) {
  return FindOrCreate<ParticlePool>(objectTemplate, "_ParticlePool", &particlePools);
}

void KorvelObjectPool::InitalizePool(const Template* objectTemplate, int spawnCount) {
  if (Pool* pool = FindOrCreatePool(objectTemplate)) pool->InstantiateCount(spawnCount);
}

void KorvelObjectPool::Recycle(GameObject* go, PoolList* owner) {
  if (go) Recycle(go->GetComponent<KorvelObjectPoolObject>(), owner);
}

void KorvelObjectPool::Recycle(KorvelObjectPoolObject* opo, PoolList* owner) {
  if (!opo) return;
  opo->transform().SetPosition(poolLocation);
  // The user's list has to let go first: AddFirst refuses a node that is still linked, and the
  // copy would not become idle.
  if (owner) owner->Remove(opo->pool);
  // A copy whose pool is gone is parked but joins no list.
  if (opo->owner) opo->owner->RecycleObject(opo);
}

// By index: ending a projectile may fire a sub-launcher whose first shot creates a pool.
void KorvelObjectPool::RecycleAll() {
  for (size_t i = 0; i < misslePools.size(); ++i) misslePools[i]->ResetAll();
  for (size_t i = 0; i < particlePools.size(); ++i) particlePools[i]->ResetAll();
}

// Projectiles are stepped before effects. The size is read again on every turn, so a pool added to
// a registry during its loop is stepped in the same pass.
void KorvelObjectPool::FixedUpdate() {
  for (size_t i = 0; i < misslePools.size(); ++i) misslePools[i]->UpdateMissles();
  for (size_t i = 0; i < particlePools.size(); ++i) particlePools[i]->UpdateParticles();
}
