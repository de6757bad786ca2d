/*
 * Gives a plane its special skill, chosen by its model. AddPlaneSkill makes a child object for the
 * skill, the arming and firing effects and the Skill component, then has AddScript put the model's
 * own script on the child and fill in what that script plays, strikes or launches with. The
 * effects and sounds are built silent, and the skill code starts them. Looks, clips and templates
 * are fetched by id as the plane is built, so they have to be registered by then.
 */
#include "content/templates/PlaneSkills.h"

#include "content/meshes/PlaneModel.h"
#include "content/templates/PlaneWeapons.h"
#include "content/templates/ProjectileTemplates.h"
#include "content/templates/SkillEffects.h"
#include "content/templates/Sounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "skills/RamImpact.h"
#include "skills/Skill.h"
#include "skills/SkillScript_Afterburner.h"
#include "skills/SkillScript_ClawCharge.h"
#include "skills/SkillScript_ColdWar.h"
#include "skills/SkillScript_HawgWild.h"
#include "skills/SkillScript_Jump.h"
#include "skills/SkillScript_Stealth.h"
#include "skills/SkillScript_TalonDive.h"
#include "skills/SkillScript_TitaniumArmor.h"
#include "weapons/Damage.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace {
std::shared_ptr<AudioClip> Clip(const char* id) { return AssetRegistry<AudioClip>::Find(id); }

ParticleSystem* Effect(GameObject* parent, const char* name) {
  auto* ps = GameObject::Create(name, &parent->transform())->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->shape = ParticleShape::Sphere;
  // Local space carries the particles along with the plane; in world space a fast plane would
  // leave them behind.
  ps->simulationSpace = ParticleSimulationSpace::Local;
  return ps;
}

// An effect look placed on the plane; its root system is the handle to play and stop.
ParticleSystem* Look(GameObject* plane, const char* look, const Vector3& at) {
  // Gives null when the look cannot be attached, so the effect fields filled from here can be
  // empty.
  GameObject* copy = AttachLook(plane, look);
  if (!copy) return nullptr;
  copy->transform().SetLocalPosition(at);
  return copy->GetComponent<ParticleSystem>();
}

// A flat loop for a run's sound: the player hears its own skill as it hears its engine.
AudioSource* RunLoop(GameObject* holder, const char* clip, float volume) {
  // Sits on an object of its own, which keeps its clip, volume and looping apart from other sounds
  // on the plane.
  auto* s = GameObject::Create("SkillSound", &holder->transform())->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->loop = true;
  s->clip = Clip(clip);
  s->volume = volume;
  s->outputAudioMixerGroup = MixerGroup("FX");
  return s;
}

// The ram on the nose: a trigger sphere whose Damage the skill switches on, and the strike's
// flash and clang.
Damage* AddRam(GameObject* plane, GameObject* skillObject, float radius, const Vector3& at) {
  // The sphere rides on the plane, while the strike's flash is attached to the skill object.
  // RamImpact is given the Damage it belongs to and the flash, which stays unset if the look is
  // missing.
  GameObject* go = GameObject::Create("Ram", &plane->transform());
  go->transform().SetLocalPosition(at);
  auto* sphere = go->AddComponent<SphereCollider>();
  sphere->SetRadius(radius);
  sphere->SetTrigger(true);
  auto* ram = go->AddComponent<Damage>();
  ram->collisionType = Damage::CollisionMode::trigger;
  ram->DoCollide = Damage::CollisionMode::none;
  // The qualifier is required: inside class Damage the plain name means the class itself and hides
  // the base's field of the same name.
  ram->DamageBase::Damage = 45;
  ram->ArmorBypass = 0.5f;  // a ram crushes through half the armour
  auto* impact = go->AddComponent<RamImpact>();
  impact->ram = ram;
  impact->impactClip = Clip("skill/ram_impact");
  if (GameObject* fx = AttachLook(skillObject, "fx/skill_ram_impact")) impact->impact = fx->GetComponent<ParticleSystem>();
  return ram;
}

// The hog's salvo: four homing missiles a shot from a launcher of its own, locking on as the
// missile rack does, fired as fast as it allows through the skill's hold.
WeaponLauncher* AddSalvo(GameObject* skillObject) {
  // Moves the skill object itself, and the muzzles are its children, so the first one lies at (-3,
  // -0.8, 1.5) from the plane. Anything else hung on this object would shift as well.
  skillObject->transform().SetLocalPosition({0, -0.8f, 1.5f});
  auto* salvo = skillObject->AddComponent<WeaponLauncher>();
  salvo->WeaponName = "Missile salvo";
  salvo->MissileTemplate = Template::Find(ProjectileTemplates::kMissile);
  salvo->NumBullet = 2;
  salvo->Spread = 6;
  salvo->FireRate = 0.3f;
  // Starts with a full magazine.
  salvo->Ammo = salvo->AmmoMax = 4;
  salvo->ReloadTime = 4;
  salvo->doTargetLock = true;
  salvo->DistanceLock = 600;
  salvo->AimDirection = 0.8f;
  salvo->myIndiciator = WeaponLauncher::IndicatorType::secondary;
  // Four muzzles, 2 units apart and even about the centre line, so the salvo leaves on both sides
  // alike.
  for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) {
    GameObject* muzzle = GameObject::Create("Muzzle", &skillObject->transform());
    muzzle->transform().SetLocalPosition({x, 0, 0});
    salvo->LauncherMuzzle.push_back(&muzzle->transform());
  }
  return salvo;
}

std::shared_ptr<Material> StealthLook() {
  auto m = Material::Create("Contrail/UnlitTransparent", "skill/stealth");
  // Alpha 0.2 leaves a faint blue tint with most of the background showing through.
  m->SetColor({0.62f, 0.8f, 1.0f, 0.2f});
  return m;
}

// The scripted skill of each model, on `skillObject`, with its run effect and sound; the
// skill's firing sound is returned through `fireClip`.
SkillScript* AddScript(GameObject* plane, GameObject* skillObject, PlaneStyle style, Skill& skill) {
  // Run effects hang on the plane, jump flashes on the skill object. Fighter and TwinBoom set no
  // fireClip, as their sounds come through runSound and flashClip. A new style needs a case here,
  // or its plane gets the effects of a skill without a script.
  switch (style) {
    case PlaneStyle::Fighter: {
      auto* s = skillObject->AddComponent<SkillScript_Afterburner>();
      s->targetSpeed = 45;
      s->skillDuration = 3;
      s->runEffect = Look(plane, "fx/skill_flame", {0, 0.1f, -4.3f});
      s->runSound = RunLoop(skillObject, "skill/afterburner", 0.7f);
      return s;
    }
    case PlaneStyle::Gunship: {
      auto* s = skillObject->AddComponent<SkillScript_TitaniumArmor>();
      s->armorGain = 40;
      s->armorEffectivenessBoost = 4;
      s->runEffect = Look(plane, "fx/skill_armor_plates", {0, 0, 0});
      skill.fireClip = Clip("skill/armor");
      return s;
    }
    case PlaneStyle::Delta: {
      auto* s = skillObject->AddComponent<SkillScript_ColdWar>();
      s->speedModifier = -30;
      s->skillDuration = 5;
      // A template, not a live copy on this plane as in the other cases, so the script has to make
      // its own copies.
      s->fxParticle = Template::Find(kFrostEffectTemplate);
      skill.fireClip = Clip("skill/freeze");
      return s;
    }
    case PlaneStyle::TwinBoom: {
      auto* s = skillObject->AddComponent<SkillScript_Jump>();
      s->jumpRate = 2;
      s->skillDuration = 0.5f;
      // Two copies of one look, so the arrival flash can start while the departure flash is still
      // fading.
      s->departFlash = Look(skillObject, "fx/skill_jump_flash", {0, 0, 0});
      s->arriveFlash = Look(skillObject, "fx/skill_jump_flash", {0, 0, 0});
      s->flashClip = Clip("skill/jump");
      return s;
    }
    case PlaneStyle::Rammer: {
      auto* s = skillObject->AddComponent<SkillScript_ClawCharge>();
      s->targetSpeed = 55;
      s->skillDuration = 2.5f;
      // With radius 3.5 at z 4.8 the ram reaches from 1.3 to 8.3 along the plane's length, with
      // the glow set just behind its centre.
      s->meleeDamageObject = AddRam(plane, skillObject, 3.5f, {0, 0, 4.8f});
      s->meleeParticle = Look(plane, "fx/skill_ram_glow", {0, 0, 4.4f});
      s->runEffect = Look(plane, "fx/skill_flame", {0, 0.1f, -4.0f});
      skill.fireClip = Clip("skill/ram");
      return s;
    }
    case PlaneStyle::Attacker: {
      auto* s = skillObject->AddComponent<SkillScript_HawgWild>();
      s->slowDown = -26;  // the attacker is slow already: half its speed, not nearly all
      s->skillDuration = 3;
      s->launcher = AddSalvo(skillObject);
      skill.launcher = s->launcher;  // the battle gives it the enemies to lock on
      s->runEffect = Look(plane, "fx/skill_heat", {0, 0.8f, -2.8f});
      skill.fireClip = Clip("skill/armor");
      return s;
    }
    case PlaneStyle::Diver: {
      auto* s = skillObject->AddComponent<SkillScript_TalonDive>();
      s->jumpRate = 1.5f;
      s->skillDuration = 0.5f;
      // Larger and further back than the Rammer's: radius 4 at z 3.5 covers -0.5 to 7.5, and it
      // sits half a unit low.
      s->meleeDamageObject = AddRam(plane, skillObject, 4.0f, {0, -0.5f, 3.5f});
      s->meleeParticle = Look(plane, "fx/skill_ram_glow", {0, -0.3f, 3.8f});
      s->departFlash = Look(skillObject, "fx/skill_jump_flash", {0, 0, 0});
      s->arriveFlash = Look(skillObject, "fx/skill_jump_flash", {0, 0, 0});
      s->flashClip = Clip("skill/jump");
      skill.fireClip = Clip("skill/ram");
      return s;
    }
    case PlaneStyle::FlyingWing: {
      auto* s = skillObject->AddComponent<SkillScript_Stealth>();
      s->skillDuration = 6;
      s->stealthMat = StealthLook();
      s->runEffect = Look(plane, "fx/skill_shimmer", {0, 0, 0});
      skill.fireClip = Clip("skill/stealth");
      return s;
    }
  }
  return nullptr;
}
}  // namespace

Skill* AddPlaneSkill(GameObject* plane, PlaneStyle style) {
  GameObject* skillObject = GameObject::Create("SkillObject", &plane->transform());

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
  // The only source of particles, as the rate is 0. At speed 14 for 0.45 seconds the sparks fly a
  // little over 6 units.
  fire->bursts = {{0, 40}};
  fire->shapeRadius = 1;
  fire->startSpeed = 14;
  fire->startLifetime = 0.45f;
  fire->startSize = 1.2f;
  fire->endSize = 0.2f;
  fire->startColor = {1.0f, 0.9f, 0.55f, 1};
  fire->endColor = {1.0f, 0.45f, 0.2f, 0};

  auto* skill = plane->AddComponent<Skill>();
  // The skill takes the effects' game objects here, not their particle systems.
  skill->arm = arm->gameObject();
  skill->main = fire->gameObject();
  skill->armClip = Clip("weapon/lock_tone");
  skill->armTime = 1;
  skill->SkillVictories = 2;
  skill->skillObj = skillObject;
  skill->IsWeapon = false;
  // The Skill must exist by now, because AddScript writes the firing clip and, for the Attacker,
  // the launcher into it. The returned script is not needed, since it stays on the skill object.
  AddScript(plane, skillObject, style, *skill);
  // Add the WeaponController to the plane before calling this function; without one the skill is
  // still built and returned, but no controller knows of it.
  if (auto* weapons = plane->GetComponent<WeaponController>()) weapons->skill = skill;
  return skill;
}
