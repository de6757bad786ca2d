/*
 * Fires the special ability through either a launcher or a SkillScript and plays the matching
 * effects. Both shooting methods run Setup first, then try the shot, and reach PlayFireEffects
 * only when the skill went. Their result tells the caller whether to spend the skill.
 */
#include "skills/Skill.h"

#include "audio/AudioGroupManager.h"
#include "audio/AudioSourceManager.h"
#include "platform/render/ParticleSystem.h"
#include "skills/SkillScript.h"
#include "weapons/WeaponLauncher.h"

void Skill::Start() { Setup(); }

// Also run on first use: the plane may fire before the skill's own first frame.
void Skill::Setup() {
  if (setUp_) return;
  setUp_ = true;
  if (GameObject* o = skillObj.get()) skillScript = o->GetComponent<SkillScript>();
  if (GameObject* a = arm.get()) armParticle = a->GetComponent<ParticleSystem>();
  if (GameObject* m = main.get()) mainParticle = m->GetComponent<ParticleSystem>();
  // A launcher assigned beforehand is kept; skillObj is searched only when there is none.
  if (IsWeapon && !launcher)
    if (GameObject* o = skillObj.get()) launcher = o->GetComponent<WeaponLauncher>();
}

void Skill::PlayArm() {
  Setup();
  if (armParticle) armParticle->Play();
  if (armClip) PlayFXSound(armClip);
}

void Skill::PlayFireEffects() {
  // The arming effect ends here, so a shot that was held back leaves it playing.
  if (armParticle) armParticle->Stop();
  if (mainParticle) mainParticle->Play();
  if (fireClip) PlayFXSound(fireClip);
}

bool Skill::ShootSkill() {
  Setup();
  if (IsWeapon) {
    if (!launcher || !launcher->Shoot()) return false;
  } else if (skillScript) {
    skillScript->UseSkill();
  }
  PlayFireEffects();
  return true;
}

// The launcher's own answer says only that a plane is in the cone: whether a shot left is
// what spends the skill.
bool Skill::ShootVRSkill() {
  Setup();
  if (!IsWeapon) {
    if (skillScript) skillScript->UseSkill();
  } else {
    bool fired = false;
    // TryVRShoot may return true with fired still false, so both have to hold.
    if (!launcher || !launcher->TryVRShoot(&fired) || !fired) return false;
  }
  PlayFireEffects();
  return true;
}

// Does not run Setup, so a scripted skill reports "None" until something else has.
const char* Skill::SkillName() const {
  if (skillScript) return skillScript->SkillName();
  if (IsWeapon && launcher && !launcher->WeaponName.empty()) return launcher->WeaponName.c_str();
  return IsWeapon ? "Weapon" : "None";
}

void Skill::PlayFXSound(const std::shared_ptr<AudioClip>& clip) {
  // Without an AudioSourceManager the sound is silently dropped.
  if (!AudioSourceManager::asm_instance) return;
  AudioGroupManager* agm = AudioGroupManager::agm_instance;
  AudioSourceManager::Play(clip, agm ? agm->FindMixerGroup("FX") : nullptr, true, 1, 1);
}
