/*
 * Builds the projectile and pooled effect templates and mounts the launchers that fire them on a
 * plane. Each projectile gets its body, trigger, damage and mover from BuildProjectile, then its
 * own numbers and hit effect. Templates refer to each other by name and are looked up when a
 * builder or launcher function runs, so the looks under "fx/" must be registered before the
 * builders run, and the projectile templates before AddPlaneWeapons is called.
 */
#include "content/PlaneWeapons.h"

#include <string>

#include "platform/Collider.h"
#include "platform/ParticleSystem.h"
#include "platform/Rigidbody.h"
#include "platform/Template.h"
#include "platform/TrailRenderer.h"
#include "weapons/ClusterDamage.h"
#include "weapons/Damage.h"
#include "weapons/MoverBullet.h"
#include "weapons/MoverClusterBomb.h"
#include "weapons/MoverMissile.h"
#include "weapons/ParticlePoolObject.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace {
constexpr const char* kBullet = "projectile/bullet";
constexpr const char* kMissile = "projectile/missile";
constexpr const char* kClusterBomb = "projectile/cluster_bomb";
constexpr const char* kClusterPiece = "projectile/cluster_piece";

// A copy of the effect template `look` under `parent`, held still until its owner plays it.
GameObject* AttachLook(GameObject* parent, const char* look) {
  const Template* t = Template::Find(look);
  // A missing look is not fatal: callers get null and build the object without it.
  if (!t) return nullptr;
  GameObject* copy = Instantiate(t, parent->transform().position(), parent->transform().rotation(), &parent->transform());
  if (!copy) return nullptr;
  // Instantiate was given a world pose; resetting the local one puts the copy exactly on its
  // parent.
  copy->transform().SetLocalPosition({0, 0, 0});
  copy->transform().SetLocalRotation(Quat::identity);
  // Passing true takes in inactive children too, so no part of the look starts by itself.
  for (ParticleSystem* ps : copy->GetComponentsInChildren<ParticleSystem>(true)) ps->playOnAwake = false;
  return copy;
}

// The burst a projectile plays where it ends.
ParticleSystem* AttachHitEffect(GameObject* projectile, const char* look) {
  GameObject* fx = AttachLook(projectile, look);
  // Only the copy's own object is searched, so the effect template needs its particle system on
  // its root.
  return fx ? fx->GetComponent<ParticleSystem>() : nullptr;
}

// Body, look and flags every projectile shares; `radius` and `length` size its trigger
// along its flight so that one physics step of travel cannot pass through a plane.
template <class Mover, class Hit = Damage>
GameObject* BuildProjectile(const char* name, const char* look, float radius, float length, Mover*& mover, Hit*& hit) {
  // `mover` and `hit` are results: they come in as null pointers and leave pointing at the new
  // components. Their declared types also choose Mover and Hit, so a caller picks the classes by
  // how it declares the two variables.
  GameObject* root = GameObject::Create(name);
  root->tag = "Missle";
  auto* body = root->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(0.2f);
  auto* trigger = root->AddComponent<CapsuleCollider>();
  trigger->SetDirection(CapsuleCollider::Axis::Z);
  trigger->SetRadius(radius);
  trigger->SetHeight(length);
  // Shifts the capsule back so that it trails the projectile and reaches only `radius` ahead of
  // the origin. For the bullet, radius 0.9 and length 7 give a centre of -2.6 and a span from -6.1
  // to 0.9 along z.
  trigger->SetCenter({0, 0, -0.5f * length + radius});
  trigger->SetTrigger(true);
  hit = root->AddComponent<Hit>();
  hit->collisionType = hit->DoCollide = Damage::CollisionMode::trigger;
  mover = root->AddComponent<Mover>();
  GameObject* lookCopy = AttachLook(root, look);
  // An empty child takes the place of a missing look, so `visual` is set either way.
  mover->visual = lookCopy ? lookCopy : GameObject::Create("Visual", &root->transform());
  if (lookCopy) {
    // Only the look is searched, so a hit effect attached later cannot be taken for the trail.
    // Each result is null when the look has no such component.
    mover->trail = lookCopy->GetComponentInChildren<TrailRenderer>(true);
    mover->particleTrail = lookCopy->GetComponentInChildren<ParticleSystem>(true);
  }
  return root;
}

GameObject* BuildBullet() {
  MoverBullet* bullet = nullptr;
  Damage* hit = nullptr;
  // The 7-unit length exceeds the 6.4 units a round covers in one physics step, so the trigger's
  // positions in consecutive steps overlap. A faster bullet needs a longer capsule.
  GameObject* root = BuildProjectile(kBullet, "fx/tracer", 0.9f, 7.0f, bullet, hit);
  bullet->Lifetime = 1.0f;
  bullet->Speed = bullet->SpeedMax = 80;  // 320 units per second under the global bullet factor
  // The qualifier is needed because plain `Damage`, looked up in class Damage, names the class
  // itself and not the inherited field.
  hit->DamageBase::Damage = 9;
  hit->Effect = AttachHitEffect(root, "fx/hit_sparks");
  return root;
}

GameObject* BuildMissile() {
  MoverMissile* missile = nullptr;
  Damage* hit = nullptr;
  GameObject* root = BuildProjectile(kMissile, "fx/missile", 1.2f, 5.0f, missile, hit);
  missile->Lifetime = 4.0f;
  missile->Speed = 80;
  missile->SpeedMax = 95;
  missile->SpeedMult = 10;
  missile->Noise = {6, 6, 6};
  missile->Seeker = true;
  hit->DamageBase::Damage = 30;
  hit->ArmorBypass = 0.25f;
  hit->Explosive = true;
  hit->ExplosionRadius = 18;
  hit->ExplosionForce = 600;
  hit->Effect = AttachHitEffect(root, "fx/explosion_small");
  return root;
}

GameObject* BuildClusterPiece() {
  // Built without BuildProjectile: a piece has no body, mover or look of its own, only a trigger,
  // its damage and its burst.
  GameObject* root = GameObject::Create(kClusterPiece);
  root->tag = "Missle";
  auto* trigger = root->AddComponent<SphereCollider>();
  trigger->SetRadius(1.0f);
  trigger->SetTrigger(true);
  auto* hit = root->AddComponent<Damage>();
  hit->collisionType = hit->DoCollide = Damage::CollisionMode::trigger;
  hit->DamageBase::Damage = 12;
  hit->Explosive = true;
  hit->ExplosionRadius = 12;
  hit->ExplosionForce = 300;
  hit->Effect = AttachHitEffect(root, "fx/cluster_burst");
  return root;
}

GameObject* BuildClusterBomb() {
  MoverClusterBomb* bomb = nullptr;
  ClusterDamage* hit = nullptr;
  GameObject* root = BuildProjectile(kClusterBomb, "fx/cluster_bomb", 1.4f, 4.0f, bomb, hit);
  bomb->Lifetime = 2.2f;
  bomb->Speed = bomb->SpeedMax = 45;
  bomb->Noise = {2, 2, 2};
  hit->DamageBase::Damage = 25;
  hit->Explosive = true;
  hit->ExplosionRadius = 26;
  hit->ExplosionForce = 800;
  hit->clusterCount = 5;
  // Stored as found at this moment; if the piece were not registered yet, the bomb would keep a
  // null template.
  hit->clusterDamageTemplate = Template::Find(kClusterPiece);
  hit->Effect = AttachHitEffect(root, "fx/explosion_small");
  return root;
}

// A pooled effect wrapping an effect template: the pool restarts its root system and takes
// the copy back once it has stopped. With `burnSeconds` a looping look is made to stop by
// itself: a burning plane's fire is never stopped by anything else, and would stay out of
// its pool for good.
GameObject* BuildPooledEffect(const char* name, const char* look, float burnSeconds = 0) {
  GameObject* root = GameObject::Create(name);
  GameObject* fx = AttachLook(root, look);
  auto* pooled = root->AddComponent<ParticlePoolObject>();
  pooled->system = fx ? fx->GetComponent<ParticleSystem>() : nullptr;
  // Every system in the copy is changed, children included, since one that still looped would keep
  // the effect alive. With the default of 0 the look keeps its own timing, as the explosion does.
  if (fx && burnSeconds > 0)
    for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>(true)) {
      ps->loop = false;
      ps->duration = burnSeconds;
    }
  return root;
}

// `at` and `aim` are relative to the plane, so the launcher moves and turns with it.
WeaponLauncher* AddLauncher(GameObject* plane, const char* name, const Vector3& at, const Quaternion& aim) {
  GameObject* go = GameObject::Create(name, &plane->transform());
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalRotation(aim);
  auto* launcher = go->AddComponent<WeaponLauncher>();
  launcher->WeaponName = name;
  return launcher;
}

Transform* AddMuzzle(WeaponLauncher* launcher, const Vector3& at) {
  GameObject* go = GameObject::Create("Muzzle", &launcher->transform());
  go->transform().SetLocalPosition(at);
  // Muzzles are listed in the order they are added.
  launcher->LauncherMuzzle.push_back(&go->transform());
  return &go->transform();
}

WeaponLauncher* AddGun(GameObject* plane) {
  WeaponLauncher* gun = AddLauncher(plane, "Gun", {0, 0, 4.5f}, Quat::identity);
  gun->MissileTemplate = Template::Find(kBullet);
  gun->FireRate = 0.1f;
  gun->Spread = 1.2f;
  gun->Ammo = gun->AmmoMax = 24;
  gun->ReloadTime = 1.5f;
  AddMuzzle(gun, {-1.6f, -0.2f, 0});
  AddMuzzle(gun, {1.6f, -0.2f, 0});
  // Without the flash look, MuzzleFlash is left as it was.
  if (GameObject* flash = AttachLook(gun->gameObject(), "fx/muzzle_flash")) gun->MuzzleFlash = flash->GetComponent<ParticleSystem>();
  return gun;
}

WeaponLauncher* AddMissileRack(GameObject* plane) {
  WeaponLauncher* rack = AddLauncher(plane, "MissileRack", {0, -0.6f, 1.0f}, Quat::identity);
  rack->MissileTemplate = Template::Find(kMissile);
  rack->FireRate = 0.6f;
  rack->Spread = 0.5f;
  rack->Ammo = rack->AmmoMax = 2;
  rack->ReloadTime = 5;
  rack->doTargetLock = true;
  rack->DistanceLock = 450;
  rack->AimDirection = 0.85f;
  rack->myIndiciator = WeaponLauncher::IndicatorType::secondary;
  AddMuzzle(rack, {-2.4f, 0, 0});
  AddMuzzle(rack, {2.4f, 0, 0});
  return rack;
}

WeaponLauncher* AddBombBay(GameObject* plane) {
  // Tipped nose down so the bombs drop away below the plane's path.
  WeaponLauncher* bay = AddLauncher(plane, "BombBay", {0, -1.0f, 0}, Quat::Euler(18, 0, 0));
  // This launcher gets no muzzle of its own, unlike the gun and the rack.
  bay->MissileTemplate = Template::Find(kClusterBomb);
  bay->FireRate = 1.0f;
  bay->Spread = 2;
  bay->Ammo = bay->AmmoMax = 1;
  bay->ReloadTime = 6;
  return bay;
}

bool CarriesBombs(PlaneStyle style) { return style == PlaneStyle::Fighter || style == PlaneStyle::TwinBoom; }
}  // namespace

void RegisterPlaneWeaponTemplates() {
  // Pieces first: the bomb's builder looks their template up.
  Template::Register(kClusterPiece, BuildClusterPiece);
  Template::Register(kBullet, BuildBullet);
  Template::Register(kMissile, BuildMissile);
  Template::Register(kClusterBomb, BuildClusterBomb);
  // The lambdas give both pooled effects the builder signature that Register takes; only the fire
  // gets a burn time, 8 seconds.
  Template::Register(kDeathEffectTemplate, [] { return BuildPooledEffect(kDeathEffectTemplate, "fx/explosion"); });
  Template::Register(kFireEffectTemplate, [] { return BuildPooledEffect(kFireEffectTemplate, "fx/fire", 8.0f); });
}

WeaponController* AddPlaneWeapons(GameObject* plane, PlaneStyle style) {
  auto* weapons = plane->AddComponent<WeaponController>();
  // List order is part of the result. The gun is at index 0 on each plane, but index 1 is the bomb
  // bay on Fighter and TwinBoom, with missiles at 2, and the missile rack on the other styles.
  // Code that picks a weapon by index must allow for both layouts.
  weapons->WeaponLists.push_back(AddGun(plane));
  if (CarriesBombs(style)) {
    weapons->WeaponLists.push_back(AddBombBay(plane));
    weapons->WeaponLists.push_back(AddMissileRack(plane));
  } else {
    weapons->WeaponLists.push_back(AddMissileRack(plane));
  }
  return weapons;
}
