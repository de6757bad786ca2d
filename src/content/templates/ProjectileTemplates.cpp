#include "content/templates/ProjectileTemplates.h"

#include <algorithm>
#include <memory>

#include "audio/EffectSound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/TrailRenderer.h"
#include "weapons/ClusterDamage.h"
#include "weapons/Damage.h"
#include "weapons/Explosion.h"
#include "weapons/ExplosionObject.h"
#include "weapons/MoverBullet.h"
#include "weapons/MoverClusterBomb.h"
#include "weapons/MoverMissile.h"
#include "weapons/ProjectileBase.h"
#include "weapons/WeaponLauncher.h"

namespace {
using namespace ProjectileTemplates;

// Shared by every copy: the debris piece is made once.
struct Looks {
  std::shared_ptr<Mesh> debris = Primitives::Box({1, 1, 1});
  std::shared_ptr<Material> debrisLook = Material::Create("Contrail/Lit");
  Looks() { debrisLook->SetColor({0.2f, 0.18f, 0.16f, 1}); }
};

const Looks& SharedLooks() {
  static const Looks looks;
  return looks;
}

// A copy of the effect template `name` riding `parent` at its origin, scaled by `scale`
// (particle sizes and trail widths with it, which the transform does not reach). Nothing in
// it plays until its owner asks: idle pool copies stay dark.
GameObject* AttachEffect(GameObject* parent, const char* name, float scale = 1.0f) {
  const Template* t = Template::Find(name);
  if (!t) return nullptr;
  GameObject* copy = Instantiate(t, parent->transform().position(), parent->transform().rotation(), &parent->transform());
  if (!copy) return nullptr;
  copy->transform().SetLocalPosition(Vec3::zero);
  copy->transform().SetLocalRotation(Quat::identity);
  copy->transform().SetLocalScale({scale, scale, scale});
  for (ParticleSystem* ps : copy->GetComponentsInChildren<ParticleSystem>(true)) {
    ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    ps->playOnAwake = false;
    ps->startSize *= scale;
    ps->endSize *= scale;
    ps->startSpeed *= scale;
    ps->shapeRadius *= scale;
  }
  for (TrailRenderer* tr : copy->GetComponentsInChildren<TrailRenderer>(true)) {
    tr->startWidth *= scale;
    tr->endWidth *= scale;
    tr->minVertexDistance *= scale;
  }
  return copy;
}

// Hands a projectile look's parts to the mover: "Visual" is the body it hides, the one trail
// is the trail it clears, and "Exhaust" (when there is one) the systems it plays in flight.
// Systems under "Visual" come and go with the body, so they play whenever it is shown.
void WearLook(ProjectileBase* mover, const char* name, float scale = 1.0f) {
  GameObject* look = AttachEffect(mover->gameObject(), name, scale);
  if (!look) return;
  if (Transform* visual = look->transform().Find("Visual")) {
    mover->visual = visual->gameObject();
    for (ParticleSystem* ps : mover->visual->GetComponentsInChildren<ParticleSystem>(true)) ps->playOnAwake = true;
  }
  mover->trail = look->GetComponentInChildren<TrailRenderer>(true);
  if (Transform* exhaust = look->transform().Find("Exhaust"))
    mover->particleTrail = exhaust->gameObject()->GetComponent<ParticleSystem>();
}

// The hit or explosion effect of a projectile: an effect template left in the world where
// the projectile ends. The projectile reads its root system's duration as the time it is held
// back, frozen and hidden, before it returns to its pool: `holdSeconds`, long enough for the
// effect's flash and light (its parts burst at the start, so the longer root emits nothing).
ParticleSystem* HitEffect(GameObject* projectile, const char* name, float holdSeconds) {
  GameObject* fx = AttachEffect(projectile, name);
  auto* root = fx ? fx->GetComponent<ParticleSystem>() : nullptr;
  if (root) root->duration = holdSeconds;
  return root;
}

// Cuts an effect short: every part's particles die within `seconds` of the start, and the
// root reads as stopped then. For effects that many copies play at once and that are waited
// out, as a cluster's scattered pieces are.
void FitWithin(ParticleSystem* root, float seconds) {
  if (!root) return;
  for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>(true)) {
    float lastEmission = ps->emissionRateOverTime > 0 ? std::min(ps->duration, seconds) : 0.0f;
    for (const ParticleBurst& b : ps->bursts) lastEmission = std::max(lastEmission, b.time);
    ps->duration = std::min(ps->duration, seconds);
    ps->startLifetime = std::clamp(seconds - lastEmission, 0.05f, ps->startLifetime);
  }
  root->duration = seconds;
}

// A projectile's body: no gravity unless ballistic, a trigger sphere so fast shots still
// register, tagged so other projectiles pass through it.
GameObject* ProjectileRoot(const char* name, float radius, bool gravity) {
  GameObject* go = GameObject::Create(name);
  go->tag = "Missle";
  auto* body = go->AddComponent<Rigidbody>();
  body->SetUseGravity(gravity);
  body->SetMass(0.1f);
  auto* col = go->AddComponent<SphereCollider>();
  col->SetRadius(radius);
  col->SetTrigger(true);
  return go;
}

Damage* HitBy(Damage* d, int damage, bool explosive, float radius, float force) {
  d->collisionType = d->DoCollide = Damage::CollisionMode::trigger;
  d->DamageBase::Damage = damage;
  d->Explosive = explosive;
  d->ExplosionRadius = radius;
  d->ExplosionForce = force;
  return d;
}

GameObject* BuildBullet() {
  // A shot covers 6.4 units a physics step; a radius over half of that makes the spheres of
  // consecutive steps overlap, so a round cannot slip through a wing between two steps.
  GameObject* go = ProjectileRoot("Bullet", 4.0f, false);
  auto* mover = go->AddComponent<MoverBullet>();
  mover->Lifetime = 2.5f;  // 800 units at 320 per second
  mover->Speed = mover->SpeedMax = 80;
  WearLook(mover, "fx/tracer");
  Damage* d = HitBy(go->AddComponent<Damage>(), 8, false, 0, 0);
  d->Effect = HitEffect(go, "fx/hit_sparks", 0.3f);
  return go;
}

GameObject* BuildMissile() {
  GameObject* go = ProjectileRoot("Missile", 2.0f, false);
  auto* mover = go->AddComponent<MoverMissile>();
  mover->Lifetime = 6;
  mover->Speed = mover->SpeedMax = 80;
  mover->Seeker = true;
  mover->Damping = 3;
  mover->Noise = {20, 20, 20};
  WearLook(mover, "fx/missile");
  auto* audio = go->AddComponent<AudioSource>();
  audio->playOnAwake = false;
  audio->spatialBlend = 1;
  // Heard as it streaks past, like an engine, not only from a few units away.
  audio->minDistance = 15;
  audio->maxDistance = 400;
  mover->aliveSound = AssetRegistry<AudioClip>::Find("weapon/missile_whoosh");
  Damage* d = HitBy(go->AddComponent<Damage>(), 30, true, 20, 1000);
  d->Effect = HitEffect(go, "fx/explosion_small", 1.0f);
  EffectSound::Attach(d->Effect, AssetRegistry<AudioClip>::Find("fx/explosion_near"), 0.8f);
  return go;
}

// Falls from the bomb's sub-launcher and explodes small where it lands: a bomb at 0.4 scale.
GameObject* BuildBomblet() {
  GameObject* go = ProjectileRoot("Bomblet", 1.0f, true);
  auto* mover = go->AddComponent<MoverBullet>();
  mover->PhysicsProjectile = true;
  mover->Lifetime = 1.5f;
  WearLook(mover, "fx/cluster_bomb", 0.4f);
  Damage* d = HitBy(go->AddComponent<Damage>(), 10, true, 10, 400);
  d->Effect = HitEffect(go, "fx/explosion_small", 0.4f);
  EffectSound::Attach(d->Effect, AssetRegistry<AudioClip>::Find("fx/explosion_near"), 0.35f);
  return go;
}

// Scattered by the bomb's explosion: plays its effect and explodes where it is put. It never
// gets an owner, so its collider stays off and it touches nothing.
GameObject* BuildClusterPiece() {
  GameObject* go = GameObject::Create("ClusterPiece");
  go->AddComponent<SphereCollider>()->SetRadius(1);
  auto* d = go->AddComponent<Damage>();
  d->collisionType = d->DoCollide = Damage::CollisionMode::none;
  d->DamageBase::Damage = 12;
  d->Explosive = true;
  d->ExplosionRadius = 12;
  d->ExplosionForce = 500;
  d->Effect = HitEffect(go, "fx/explosion_small", 0.6f);
  FitWithin(d->Effect, 0.6f);  // a piece goes back to its pool once this has played
  return go;
}

GameObject* BuildClusterBomb() {
  GameObject* go = ProjectileRoot("ClusterBomb", 1.5f, false);
  auto* mover = go->AddComponent<MoverClusterBomb>();
  mover->Lifetime = 2.5f;
  mover->Speed = mover->SpeedMax = 45;
  mover->Noise = {4, 4, 4};
  WearLook(mover, "fx/cluster_bomb");
  auto* d = go->AddComponent<ClusterDamage>();
  HitBy(d, 25, true, 30, 1500);
  d->clusterCount = 4;
  d->clusterDamageTemplate = Template::Find(kClusterPiece);
  // The blast with the split inside it: one handle plays both, and the blast's duration, which
  // outlasts the split's flash, is how long the bomb is held back.
  d->Effect = HitEffect(go, "fx/explosion_small", 1.0f);
  if (d->Effect) AttachEffect(d->Effect->gameObject(), "fx/cluster_burst");
  EffectSound::Attach(d->Effect, AssetRegistry<AudioClip>::Find("fx/explosion_near"), 1.0f);
  // The bomblets burst out downwards and to the sides.
  GameObject* bay = GameObject::Create("SubLauncher", &go->transform());
  bay->transform().SetLocalRotation(Quat::Euler(90, 0, 0));
  auto* sub = bay->AddComponent<WeaponLauncher>();
  sub->WeaponName = "Bomblets";
  sub->MissileTemplate = Template::Find(kBomblet);
  sub->NumBullet = 6;
  sub->Spread = 60;
  sub->ForceShoot = 30;
  sub->FireRate = 0.5f;
  sub->InfinityAmmo = true;
  mover->subLauncher = sub;
  return go;
}

// Debris thrown by a one-shot scatter.
GameObject* BuildDebrisPiece() {
  const Looks& looks = SharedLooks();
  GameObject* go = GameObject::Create("Debris");
  go->AddComponent<Rigidbody>()->SetMass(0.5f);
  go->AddComponent<BoxCollider>();
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = looks.debris;
  r->SetSharedMaterial(looks.debrisLook);
  return go;
}

GameObject* BuildBlast() {
  GameObject* go = GameObject::Create("Blast");
  auto* e = go->AddComponent<Explosion>();
  e->Force = 2000;
  e->Radius = 30;
  e->Sounds = {AssetRegistry<AudioClip>::Find("fx/explosion_near"), AssetRegistry<AudioClip>::Find("fx/explosion_far")};
  if (GameObject* fx = AttachEffect(go, "fx/explosion"))
    if (auto* fireball = fx->GetComponent<ParticleSystem>()) {
      fireball->playOnAwake = true;
      fireball->Play();
    }
  return go;
}

GameObject* BuildDebris() {
  GameObject* go = GameObject::Create("DebrisScatter");
  auto* e = go->AddComponent<ExplosionObject>();
  e->Force = {300, 400, 300};
  e->Template = Template::Find(kDebrisPiece);
  e->Num = 6;
  e->Scale = 3;
  e->RandomScale = true;
  e->Sounds = {AssetRegistry<AudioClip>::Find("fx/hit")};
  return go;
}
}  // namespace

void RegisterProjectileTemplates() {
  // Pieces and bomblets first: the bomb's builder looks them up.
  Template::Register(kClusterPiece, BuildClusterPiece);
  Template::Register(kBomblet, BuildBomblet);
  Template::Register(kBullet, BuildBullet);
  Template::Register(kMissile, BuildMissile);
  Template::Register(kClusterBomb, BuildClusterBomb);
  Template::Register(kDebrisPiece, BuildDebrisPiece);
  Template::Register(kBlast, BuildBlast);
  Template::Register(kDebris, BuildDebris);
}
