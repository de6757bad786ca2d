// The player's special ability: either a shot from its own launcher or one of the scripted
// effects (a SkillScript), with an arming effect and sound while it is being armed and a
// firing effect and sound when it goes. Charged by kills and fired by the player's plane.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"

class AudioClip;
class ParticleSystem;
class SkillScript;
class WeaponLauncher;

class Skill : public Behaviour {
 public:
  Ref<GameObject> main;  // authored: holds the particle system played when the skill fires
  Ref<GameObject> arm;   // authored: holds the particle system played while it is armed
  std::shared_ptr<AudioClip> armClip, fireClip;  // optional
  float armTime = 1;       // seconds from earning the skill to being able to fire it
  int SkillVictories = 1;  // kills that charge it
  Ref<GameObject> skillObj;  // authored: carries the SkillScript or the launcher
  bool IsWeapon = false;     // a launcher shot rather than a script
  WeaponLauncher* launcher = nullptr;  // in the plane's own hierarchy; found on skillObj when missing

  // Run time, taken when first active.
  ParticleSystem* mainParticle = nullptr;
  ParticleSystem* armParticle = nullptr;
  SkillScript* skillScript = nullptr;

  void Start() override;

  void PlayArm();
  // Whether the skill went: a weapon skill whose launcher holds its shot back (reloading, or
  // between shots) is not spent, and plays no fire effect or sound.
  bool ShootSkill();
  // Headset auto-fire: false, with no effect, when a weapon skill finds nothing to shoot at
  // or its launcher does not fire (the lock is not yet full).
  bool ShootVRSkill();
  // The skill's name as the snapshot reports it: the script's, or the launcher's weapon name.
  const char* SkillName() const;
  static void PlayFXSound(const std::shared_ptr<AudioClip>& clip);

 private:
  void Setup();
  void PlayFireEffects();
  bool setUp_ = false;
};
