/*
 * Runs a pickup's cycle of being available, taken and back again, and lends a pooled effect to the
 * plane that took it. Start enables the trigger and prepares the pool; PickupGot disables the
 * trigger and starts the wait that ends in PickupRespawn. PlayerParticle runs beside that cycle:
 * it spawns, attaches and plays the effect, and Recycle later returns it. The collider's enabled
 * state is the only record of availability.
 */
#include "game/PickupScript.h"

#include "game/GameManager.h"
#include "game/PickupPlayerParticle.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/KorvelObjectPoolObject.h"

void PickupScript::Start() {
  // Without a manager the value already in waittospawn stays, 10 s by default.
  if (const GameManager* gm = GameManager::gm_instance) waittospawn = gm->pickupFreq;
  if (!boxCollider) boxCollider = GetComponent<BoxCollider>();
  if (boxCollider) boxCollider->SetEnabled(true);
  if (ParticleSystem* p = mainPart.get()) p->Play(true);
  PoolPlayerParticle();
}

void PickupScript::PoolPlayerParticle() {
  KorvelObjectPool* pools = KorvelObjectPool::instance;
  if (!pools || !playerPart) return;
  myPlayerParticlePool = pools->FindOrCreatePool(playerPart);
  if (myPlayerParticlePool) myPlayerParticlePool->InstantiateCount(1);
}

bool PickupScript::available() const { return boxCollider && boxCollider->enabled(); }

void PickupScript::PickupGot() {
  if (ParticleSystem* p = mainPart.get()) p->Stop(true);
  if (ParticleSystem* p = gotPart.get()) p->Play();
  if (boxCollider) boxCollider->SetEnabled(false);
  StartCoroutine(WaitToSpawn());
}

Routine PickupScript::WaitToSpawn() {
  co_await WaitForSeconds(waittospawn);
  PickupRespawn();
}

void PickupScript::PickupRespawn() {
  if (boxCollider) boxCollider->SetEnabled(true);
  if (ParticleSystem* p = respawnPart.get()) p->Play();
  if (ParticleSystem* p = mainPart.get()) p->Play(true);
}

void PickupScript::PlayerParticle(Transform* attachTo) {
  // The pool belongs to the scene's pool manager: it is gone once that manager has ended.
  if (!attachTo || !myPlayerParticlePool || !KorvelObjectPool::instance) return;
  KorvelObjectPoolObject* opo = myPlayerParticlePool->SpawnObject();
  PickupPlayerParticle* ppp = opo ? opo->GetComponent<PickupPlayerParticle>() : nullptr;
  // Covers both a spawn that gave nothing and an object without the component.
  if (!ppp) return;
  ppp->gameObject()->SetActive(true);
  ppp->transform().SetParent(attachTo, false);
  ppp->transform().SetLocalPosition(Vec3::zero);
  const float d = ppp->Play();
  StartCoroutine(Recycle(ppp, d));
}

// The effect hangs under the plane and can be destroyed with it during the wait, so it is held by
// Ref and looked up again afterwards.
Routine PickupScript::Recycle(Ref<PickupPlayerParticle> ppp, float delay) {
  co_await WaitForSeconds(delay);
  PickupPlayerParticle* p = ppp.get();
  KorvelObjectPool* pools = KorvelObjectPool::instance;
  if (!p || !pools) co_return;
  const KorvelObjectPoolObject* opo = p->myOpo ? p->myOpo : p->GetComponent<KorvelObjectPoolObject>();
  Transform* root = opo && opo->owner ? opo->owner->poolRoot : nullptr;
  // Moved off the plane before recycling, so that a pooled object does not remain its child.
  p->transform().SetParent(root, true);
  pools->Recycle(p->gameObject());
}
