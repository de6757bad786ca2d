/*
 * Spawns pooled effects at a place or on a parent, restarts them, and takes them back once they
 * stop playing. Both spawn paths go through SpawnEffect and Restart, and the isActive flag set
 * there is what UpdateParticles looks for. Every return passes through RecycleObject, which also
 * detaches the effect and clears that flag.
 */
#include "weapons/ParticlePool.h"

#include <algorithm>

#include "platform/render/ParticleSystem.h"
#include "weapons/ParticlePoolObject.h"

namespace {
void Restart(ParticlePoolObject& o) {
  // Set even without a system: such an effect never counts as playing, so the next UpdateParticles
  // takes it back.
  o.isActive = true;
  if (!o.system) return;
  o.system->Stop();
  o.system->Play();
}
}  // namespace

KorvelObjectPoolObject* ParticlePool::InstantiateObject() {
  GameObject* copy = MakeCopy();
  if (!copy) return nullptr;
  if (ParticlePoolObject* o = copy->GetComponent<ParticlePoolObject>();
      o && std::none_of(particleSystems.begin(), particleSystems.end(),
                        [o](const Ref<ParticlePoolObject>& p) { return p == o; }))
    particleSystems.emplace_back(o);
  return Adopt(copy);
}

ParticlePoolObject* ParticlePool::SpawnEffect() { return dynamic_cast<ParticlePoolObject*>(SpawnObject()); }

void ParticlePool::SpawnAt(const Vector3& position) {
  ParticlePoolObject* o = SpawnEffect();
  if (!o) return;
  if (o->trans) o->trans->SetPosition(position);
  Restart(*o);
}

ParticlePoolObject* ParticlePool::SpawnAndAttach(Transform* newParent) {
  ParticlePoolObject* o = SpawnEffect();
  if (!o) return nullptr;
  if (o->trans) {
    // A parent not prepared at set-up makes room for every copy the first time its list is
    // full; reserving on every attach would count copies already on it and grow it each time.
    if (newParent && newParent->children().size() == newParent->children().capacity()) ReserveAttachments(newParent);
    o->trans->SetParent(newParent);
    // Set after the parent, so that zero means the new parent's own origin.
    o->trans->SetLocalPosition({0, 0, 0});
  }
  Restart(*o);
  return o;
}

// Counts the children already there as well: 3 children and 10 copies ask for room for 13.
void ParticlePool::ReserveAttachments(Transform* parent) const {
  if (parent) parent->ReserveChildren(parent->childCount() + static_cast<int>(particleSystems.size()));
}

void ParticlePool::UpdateParticles() {
  const size_t count = particleSystems.size();
  for (size_t i = 0; i < count; ++i) {
    ParticlePoolObject* o = particleSystems[i].get();
    // The isActive test keeps copies that are already back from being recycled again at each step.
    if (o && o->isActive && !(o->system && o->system->isPlaying())) RecycleObject(o);
  }
}

void ParticlePool::RecycleObject(KorvelObjectPoolObject* opo) {
  Pool::RecycleObject(opo);
  RecycleParticle(dynamic_cast<ParticlePoolObject*>(opo));
}

void ParticlePool::RecycleParticle(ParticlePoolObject* p) {
  if (!p) return;
  // Moved under the pool's root first, so the effect stops following its former parent and the
  // zero position set below is relative to the pool.
  if (p->trans) p->trans->SetParent(poolRoot);
  p->isActive = false;
  ResetPosition(p);
}

void ParticlePool::ResetPosition(ParticlePoolObject* p) {
  if (p && p->trans) p->trans->SetLocalPosition({0, 0, 0});
}

void ParticlePool::ResetAll() {
  const size_t count = particleSystems.size();
  for (size_t i = 0; i < count; ++i)
    if (ParticlePoolObject* o = particleSystems[i].get()) RecycleObject(o);
}
