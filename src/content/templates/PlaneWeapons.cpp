#include "content/templates/PlaneWeapons.h"

#include "content/templates/ProjectileTemplates.h"
#include "platform/core/Template.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/ParticlePoolObject.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace {
using namespace ProjectileTemplates;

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
  launcher->LauncherMuzzle.push_back(&go->transform());
  return &go->transform();
}

// A flash at every muzzle, played together: the launcher plays one system with its children,
// so an empty system at the launcher holds a copy of the flash look per muzzle.
void AddMuzzleFlashes(WeaponLauncher* launcher) {
  GameObject* root = GameObject::Create("MuzzleFlash", &launcher->transform());
  auto* all = root->AddComponent<ParticleSystem>();
  all->loop = false;
  all->playOnAwake = false;
  all->duration = 0.1f;
  all->emissionRateOverTime = 0;
  for (const Transform* muzzle : launcher->LauncherMuzzle)
    if (GameObject* flash = AttachLook(root, "fx/muzzle_flash")) flash->transform().SetLocalPosition(muzzle->localPosition());
  launcher->MuzzleFlash = all;
}

WeaponLauncher* AddGun(GameObject* plane) {
  WeaponLauncher* gun = AddLauncher(plane, "Gun", {0, 0, 4.5f}, Quat::identity);
  gun->MissileTemplate = Template::Find(kBullet);
  gun->FireRate = 0.06f;
  gun->NumBullet = 2;
  gun->Spread = 1.2f;
  gun->Ammo = gun->AmmoMax = 24;
  gun->ReloadTime = 1.5f;
  AddMuzzle(gun, {-1.6f, -0.2f, 0});
  AddMuzzle(gun, {1.6f, -0.2f, 0});
  AddMuzzleFlashes(gun);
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
  AddMuzzleFlashes(rack);
  return rack;
}

WeaponLauncher* AddBombBay(GameObject* plane) {
  // Tipped nose down so the bombs drop away below the plane's path.
  WeaponLauncher* bay = AddLauncher(plane, "BombBay", {0, -1.0f, 0}, Quat::Euler(18, 0, 0));
  bay->MissileTemplate = Template::Find(kClusterBomb);
  bay->FireRate = 1.0f;
  bay->Spread = 2;
  bay->Ammo = bay->AmmoMax = 1;
  bay->ReloadTime = 6;
  return bay;
}

bool CarriesBombs(PlaneStyle style) {
  return style == PlaneStyle::Fighter || style == PlaneStyle::TwinBoom || style == PlaneStyle::Attacker ||
         style == PlaneStyle::Diver;
}
}  // namespace

// A copy of the effect template `look` under `parent`, held still until its owner plays it.
GameObject* AttachLook(GameObject* parent, const char* look) {
  const Template* t = Template::Find(look);
  if (!t) return nullptr;
  GameObject* copy = Instantiate(t, parent->transform().position(), parent->transform().rotation(), &parent->transform());
  if (!copy) return nullptr;
  copy->transform().SetLocalPosition({0, 0, 0});
  copy->transform().SetLocalRotation(Quat::identity);
  for (ParticleSystem* ps : copy->GetComponentsInChildren<ParticleSystem>(true)) ps->playOnAwake = false;
  return copy;
}

// A pooled effect wrapping an effect template: the pool restarts its root system and takes
// the copy back once it has stopped. With `burnSeconds` a looping look is made to stop by
// itself: a burning plane's fire is never stopped by anything else, and would stay out of
// its pool for good.
GameObject* BuildPooledEffect(const char* name, const char* look, float burnSeconds) {
  GameObject* root = GameObject::Create(name);
  GameObject* fx = AttachLook(root, look);
  auto* pooled = root->AddComponent<ParticlePoolObject>();
  pooled->system = fx ? fx->GetComponent<ParticleSystem>() : nullptr;
  if (fx && burnSeconds > 0)
    for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>(true)) {
      ps->loop = false;
      ps->duration = burnSeconds;
    }
  return root;
}

void RegisterPlaneWeaponTemplates() {
  Template::Register(kDeathEffectTemplate, [] { return BuildPooledEffect(kDeathEffectTemplate, "fx/explosion"); });
  Template::Register(kFireEffectTemplate, [] { return BuildPooledEffect(kFireEffectTemplate, "fx/fire", 8.0f); });
}

WeaponController* AddPlaneWeapons(GameObject* plane, PlaneStyle style) {
  auto* weapons = plane->AddComponent<WeaponController>();
  weapons->WeaponLists.push_back(AddGun(plane));
  if (CarriesBombs(style)) {
    weapons->WeaponLists.push_back(AddBombBay(plane));
    weapons->WeaponLists.push_back(AddMissileRack(plane));
  } else {
    weapons->WeaponLists.push_back(AddMissileRack(plane));
  }
  return weapons;
}
