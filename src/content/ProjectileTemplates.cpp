/*
 * Builds projectiles, scatter pieces and explosions from primitive meshes and plain materials, and
 * registers them as templates. A projectile starts from ProjectileRoot, then gets a mover, a
 * visual, damage through HitBy and a hit effect from Burst; all but the bomblet also get a trail.
 * The meshes and materials come from one shared set, so changing one changes it for every copy.
 * Builders look up other templates by name when they run, which fixes the order of registration.
 */
#include "content/ProjectileTemplates.h"

#include <memory>

#include "platform/AssetRegistry.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Collider.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Primitives.h"
#include "platform/Rigidbody.h"
#include "platform/Template.h"
#include "platform/TrailRenderer.h"
#include "weapons/ClusterDamage.h"
#include "weapons/Damage.h"
#include "weapons/Explosion.h"
#include "weapons/ExplosionObject.h"
#include "weapons/MoverBullet.h"
#include "weapons/MoverClusterBomb.h"
#include "weapons/MoverMissile.h"
#include "weapons/WeaponLauncher.h"

namespace {
using namespace ProjectileTemplates;

// Shared by every copy: meshes and materials are made once.
struct Looks {
  std::shared_ptr<Mesh> tracer = Primitives::Box({0.25f, 0.25f, 3.0f});
  std::shared_ptr<Mesh> missileBody = Primitives::Cylinder(0.35f, 3.2f, 10);
  std::shared_ptr<Mesh> bomb = Primitives::Sphere(0.8f, 12, 8);
  std::shared_ptr<Mesh> bomblet = Primitives::Sphere(0.35f, 8, 6);
  std::shared_ptr<Mesh> debris = Primitives::Box({1, 1, 1});
  std::shared_ptr<Material> tracerLook = Glow({1.0f, 0.86f, 0.35f, 1});
  std::shared_ptr<Material> missileLook = Glow({0.86f, 0.88f, 0.9f, 1});
  std::shared_ptr<Material> bombLook = Glow({0.25f, 0.27f, 0.24f, 1});
  std::shared_ptr<Material> debrisLook = Glow({0.2f, 0.18f, 0.16f, 1});

  static std::shared_ptr<Material> Glow(const Color& c) {
    auto m = Material::Create("Contrail/Unlit");
    m->SetColor(c);
    return m;
  }
};

const Looks& SharedLooks() {
  // Made on the first call, not during static initialisation, so no material is created before a
  // builder needs one. The reference stays valid until the program ends.
  static const Looks looks;
  return looks;
}

GameObject* Visual(Transform* parent, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& look,
                   const Quaternion& rotation = Quat::identity) {
  GameObject* go = GameObject::Create("Visual", parent);
  go->transform().SetLocalRotation(rotation);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  // The material is shared, not copied: tinting it through one projectile would tint the others
  // that use it.
  r->SetSharedMaterial(look);
  return go;
}

// A burst that plays once for `duration` seconds when asked and stops by itself: the hit or
// explosion effect, whose duration is how long the projectile waits before going back.
ParticleSystem* Burst(Transform* parent, const char* name, float duration, int count, float speed, float size,
                      const Color& from, const Color& to) {
  GameObject* go = GameObject::Create(name, parent);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->playOnAwake = false;
  ps->duration = duration;
  // No steady emission: the single burst at time 0 supplies all the particles.
  ps->emissionRateOverTime = 0;
  ps->bursts = {ParticleBurst{0, count}};
  // Lifetime equals duration, so particles born at 0 are gone just as the effect ends. Bullet
  // sparks at speed 12 for 0.3 s fly about 3.6 units.
  ps->startLifetime = duration;
  ps->startSpeed = speed;
  ps->startSize = size;
  // Particles swell as they fade: bullet sparks grow from 0.4 to 1.0.
  ps->endSize = size * 2.5f;
  ps->startColor = from;
  ps->endColor = to;
  ps->shape = ParticleShape::Sphere;
  ps->shapeRadius = 0.5f;
  // In world space, particles already thrown stay where they burst even if the projectile's object
  // is moved afterwards.
  ps->simulationSpace = ParticleSimulationSpace::World;
  // The cap and the burst both come from `count`, so they cannot drift apart.
  ps->maxParticles = count;
  return ps;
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

// Fills in the settings that the trigger-driven projectiles share. Radius and force describe the
// explosion, so the non-explosive bullet passes 0 for both. It returns the component it was given,
// which lets callers add and configure it in one expression.
Damage* HitBy(Damage* d, int damage, bool explosive, float radius, float force) {
  d->collisionType = d->DoCollide = Damage::CollisionMode::trigger;
  // Qualified because plain `Damage` would name the class here, not the inherited field.
  d->DamageBase::Damage = damage;
  d->Explosive = explosive;
  d->ExplosionRadius = radius;
  d->ExplosionForce = force;
  return d;
}

TrailRenderer* Trail(GameObject* go, float time, float width, const Color& c) {
  auto* t = go->AddComponent<TrailRenderer>();
  t->time = time;
  t->startWidth = width;
  t->endWidth = 0;
  t->startColor = c;
  // The tail keeps the start colour and loses only its alpha, so the trail fades out without
  // shifting in hue.
  t->endColor = {c.r, c.g, c.b, 0};
  t->minVertexDistance = 1.0f;
  return t;
}

GameObject* BuildBullet() {
  const Looks& looks = SharedLooks();
  // A shot covers 6.4 units a physics step; a radius over half of that makes the spheres of
  // consecutive steps overlap, so a round cannot slip through a wing between two steps.
  GameObject* go = ProjectileRoot("Bullet", 4.0f, false);
  auto* mover = go->AddComponent<MoverBullet>();
  mover->Lifetime = 2.5f;  // 800 units at 320 per second
  mover->Speed = mover->SpeedMax = 80;
  mover->visual = Visual(&go->transform(), looks.tracer, looks.tracerLook);
  // At 320 units per second, 0.08 s of trail is a streak of about 25 units.
  mover->trail = Trail(go, 0.08f, 0.3f, {1.0f, 0.9f, 0.5f, 0.8f});
  Damage* d = HitBy(go->AddComponent<Damage>(), 8, false, 0, 0);
  d->Effect = Burst(&go->transform(), "HitSparks", 0.3f, 12, 12, 0.4f, {1, 0.9f, 0.5f, 1}, {1, 0.4f, 0.1f, 0});
  return go;
}

GameObject* BuildMissile() {
  const Looks& looks = SharedLooks();
  GameObject* go = ProjectileRoot("Missile", 2.0f, false);
  auto* mover = go->AddComponent<MoverMissile>();
  mover->Lifetime = 6;
  mover->Speed = mover->SpeedMax = 80;
  mover->Seeker = true;
  mover->Damping = 3;
  mover->Noise = {20, 20, 20};
  // The quarter turn about x lays the cylinder's long axis along the direction of flight.
  mover->visual = Visual(&go->transform(), looks.missileBody, looks.missileLook, Quat::Euler(90, 0, 0));
  mover->trail = Trail(go, 0.8f, 1.2f, {0.9f, 0.9f, 0.9f, 0.6f});
  // The source starts silent and without a clip; the whoosh is handed to the mover as aliveSound.
  // A spatialBlend of 1 makes it fully positional.
  auto* audio = go->AddComponent<AudioSource>();
  audio->playOnAwake = false;
  audio->spatialBlend = 1;
  mover->aliveSound = AssetRegistry<AudioClip>::Find("weapon/missile_whoosh");
  Damage* d = HitBy(go->AddComponent<Damage>(), 30, true, 20, 1000);
  d->Effect = Burst(&go->transform(), "Explosion", 1.0f, 40, 18, 2.5f, {1, 0.75f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 0});
  return go;
}

// Falls from the bomb's sub-launcher and explodes small where it lands.
GameObject* BuildBomblet() {
  const Looks& looks = SharedLooks();
  GameObject* go = ProjectileRoot("Bomblet", 1.0f, true);
  auto* mover = go->AddComponent<MoverBullet>();
  // Unlike the bullet, a bomblet has gravity on and gets no Speed here; its push is the ForceShoot
  // of the bomb's sub-launcher.
  mover->PhysicsProjectile = true;
  mover->Lifetime = 1.5f;
  mover->visual = Visual(&go->transform(), looks.bomblet, looks.bombLook);
  Damage* d = HitBy(go->AddComponent<Damage>(), 10, true, 10, 400);
  d->Effect = Burst(&go->transform(), "Pop", 0.4f, 14, 10, 1.2f, {1, 0.7f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 0});
  return go;
}

// Scattered by the bomb's explosion: plays its effect and explodes where it is put. It never
// gets an owner, so its collider stays off and it touches nothing.
GameObject* BuildClusterPiece() {
  GameObject* go = GameObject::Create("ClusterPiece");
  go->AddComponent<SphereCollider>()->SetRadius(1);
  auto* d = go->AddComponent<Damage>();
  // Set by hand because HitBy would switch the piece to trigger mode.
  d->collisionType = d->DoCollide = Damage::CollisionMode::none;
  d->DamageBase::Damage = 12;
  d->Explosive = true;
  d->ExplosionRadius = 12;
  d->ExplosionForce = 500;
  d->Effect = Burst(&go->transform(), "Flash", 0.6f, 20, 14, 1.8f, {1, 0.8f, 0.4f, 1}, {0.25f, 0.25f, 0.25f, 0});
  return go;
}

GameObject* BuildClusterBomb() {
  const Looks& looks = SharedLooks();
  GameObject* go = ProjectileRoot("ClusterBomb", 1.5f, false);
  auto* mover = go->AddComponent<MoverClusterBomb>();
  mover->Lifetime = 2.5f;
  mover->Speed = mover->SpeedMax = 45;
  mover->Noise = {4, 4, 4};
  mover->visual = Visual(&go->transform(), looks.bomb, looks.bombLook);
  mover->trail = Trail(go, 0.5f, 0.8f, {0.6f, 0.6f, 0.6f, 0.5f});
  auto* d = go->AddComponent<ClusterDamage>();
  // The returned pointer is ignored because it is a plain Damage*; `d` keeps the ClusterDamage
  // type that the cluster fields below need.
  HitBy(d, 25, true, 30, 1500);
  // The bomb releases two kinds of munition by separate routes: cluster pieces through its damage
  // component, and bomblets through the launcher that its mover holds.
  d->clusterCount = 4;
  d->clusterDamageTemplate = Template::Find(kClusterPiece);
  d->Effect = Burst(&go->transform(), "Explosion", 1.0f, 50, 22, 3.0f, {1, 0.7f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 0});
  // The bomblets burst out downwards and to the sides.
  GameObject* bay = GameObject::Create("SubLauncher", &go->transform());
  bay->transform().SetLocalRotation(Quat::Euler(90, 0, 0));
  auto* sub = bay->AddComponent<WeaponLauncher>();
  sub->WeaponName = "Bomblets";
  // Found while the bomb is being built, so the bomblet must be registered by then.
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
  // A piece has a body and a collider but no Damage, so it is scenery and not a weapon.
  go->AddComponent<Rigidbody>()->SetMass(0.5f);
  go->AddComponent<BoxCollider>();
  Visual(&go->transform(), looks.debris, looks.debrisLook);
  return go;
}

GameObject* BuildBlast() {
  GameObject* go = GameObject::Create("Blast");
  auto* e = go->AddComponent<Explosion>();
  e->Force = 2000;
  e->Radius = 30;
  e->Sounds = {AssetRegistry<AudioClip>::Find("fx/explosion_near"), AssetRegistry<AudioClip>::Find("fx/explosion_far")};
  // Burst leaves playOnAwake off for effects that a projectile triggers. Nothing triggers this
  // one, so it is switched on and the fireball starts when the blast appears.
  Burst(&go->transform(), "Fireball", 1.2f, 60, 20, 3.0f, {1, 0.7f, 0.3f, 1}, {0.2f, 0.2f, 0.2f, 0})->playOnAwake = true;
  return go;
}

GameObject* BuildDebris() {
  GameObject* go = GameObject::Create("DebrisScatter");
  auto* e = go->AddComponent<ExplosionObject>();
  e->Force = {300, 400, 300};
  // Looked up at build time, so the debris piece has to be registered before this template is
  // built.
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
  // The same order applies here: the scatter's builder looks up the debris piece, so the piece is
  // registered ahead of it.
  Template::Register(kDebrisPiece, BuildDebrisPiece);
  Template::Register(kBlast, BuildBlast);
  Template::Register(kDebris, BuildDebris);
}
