#include "content/templates/PlaneSkills.h"

#include "content/templates/ProjectileTemplates.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Template.h"
#include "platform/render/ParticleSystem.h"
#include "skills/Skill.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace {
ParticleSystem* Effect(GameObject* parent, const char* name) {
  auto* ps = GameObject::Create(name, &parent->transform())->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->shape = ParticleShape::Sphere;
  ps->simulationSpace = ParticleSimulationSpace::Local;
  return ps;
}
}  // namespace

Skill* AddPlaneSkill(GameObject* plane) {
  GameObject* launcherObject = GameObject::Create("SkillLauncher", &plane->transform());
  launcherObject->transform().SetLocalPosition({0, -0.8f, 1.5f});
  auto* salvo = launcherObject->AddComponent<WeaponLauncher>();
  salvo->WeaponName = "Missile salvo";
  salvo->MissileTemplate = Template::Find(ProjectileTemplates::kMissile);
  salvo->NumBullet = 4;
  salvo->Spread = 8;
  salvo->FireRate = 0.5f;
  salvo->Ammo = salvo->AmmoMax = 1;
  salvo->ReloadTime = 1;
  salvo->doTargetLock = true;
  salvo->DistanceLock = 600;
  salvo->AimDirection = 0.8f;
  salvo->myIndiciator = WeaponLauncher::IndicatorType::secondary;
  salvo->SoundGun = {AssetRegistry<AudioClip>::Find("weapon/missile_launch")};
  for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) {
    GameObject* muzzle = GameObject::Create("Muzzle", &launcherObject->transform());
    muzzle->transform().SetLocalPosition({x, 0, 0});
    salvo->LauncherMuzzle.push_back(&muzzle->transform());
  }

  // Arming: a slow swirl of pale blue sparks around the plane until it fires.
  ParticleSystem* arm = Effect(plane, "SkillArm");
  arm->loop = true;
  arm->shapeRadius = 5;
  arm->startSpeed = 0.5f;
  arm->startLifetime = 0.8f;
  arm->emissionRateOverTime = 40;
  arm->startSize = 0.5f;
  arm->endSize = 0.1f;
  arm->startColor = {0.5f, 0.85f, 1.0f, 0.9f};
  arm->endColor = {0.5f, 0.85f, 1.0f, 0};

  // Firing: one bright burst.
  ParticleSystem* fire = Effect(plane, "SkillFire");
  fire->loop = false;
  fire->duration = 0.5f;
  fire->emissionRateOverTime = 0;
  fire->bursts = {{0, 40}};
  fire->shapeRadius = 1;
  fire->startSpeed = 14;
  fire->startLifetime = 0.45f;
  fire->startSize = 1.2f;
  fire->endSize = 0.2f;
  fire->startColor = {1.0f, 0.9f, 0.55f, 1};
  fire->endColor = {1.0f, 0.45f, 0.2f, 0};

  auto* skill = plane->AddComponent<Skill>();
  skill->arm = arm->gameObject();
  skill->main = fire->gameObject();
  skill->armClip = AssetRegistry<AudioClip>::Find("weapon/lock_tone");
  skill->fireClip = AssetRegistry<AudioClip>::Find("weapon/missile_whoosh");
  skill->armTime = 1;
  skill->SkillVictories = 2;
  skill->skillObj = launcherObject;
  skill->IsWeapon = true;
  skill->launcher = salvo;
  if (auto* weapons = plane->GetComponent<WeaponController>()) weapons->skill = skill;
  return skill;
}
