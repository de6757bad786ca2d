// A plane's health and armour: the base values from the plane's catalogue record, the reset
// on every respawn, hits turned into armour and health loss, the read-outs on the HUD, the
// fire below half health, and the death: reported, shown, and the respawn started. Flying
// into scenery hurts too, and makes a computer pilot steer away.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

class AudioClip;
class AudioSource;
class PlaneManager;
struct PlaneConfig;

// What the damage model needs of a computer pilot: the pilot implements it, so a scenery
// contact can ask it to steer away.
class ObstacleSteering {
 public:
  virtual void Steer() = 0;

 protected:
  ~ObstacleSteering() = default;
};

class DamageManager : public Behaviour {
 public:
  // The HUD's health and armour read-outs. The HUD sets this while it exists (and clears it
  // when it goes); with none set, UpdateStatDisplays shows nothing.
  static std::function<void(int currHP, int currARM)> statDisplays;

  AudioSource* HitSoundSource = nullptr;  // plays hit and death sounds
  std::vector<std::shared_ptr<AudioClip>> HitSound;  // one picked at random per hit
  std::shared_ptr<AudioClip> deathSound;             // optional
  std::vector<std::string> tagsToCollide{"Scene"};   // tags of objects that hurt on contact
  int collisionDamage = 10;  // damage of such a contact; 0 while a melee skill runs
  int currHP = 100, maxHP = 0;
  int currARM = 0, maxARM = 0;  // armour points
  int ArmDur = 2;  // damage one armour point absorbs; at least 1
  PlaneConfig* myPlaneConfig = nullptr;    // source of the base stats
  PlaneManager* myPlaneManager = nullptr;  // the plane on the same object
  bool updateHudDisplays = false;  // true on the player's plane
  int OnFireCount = 0;             // 1 while an on-fire effect runs for this life
  bool isAI = true;  // scenery contacts ask the pilot to steer; false once a contact finds none

  void SetBaseStats();
  void ResetStats();
  void ApplyDamage(int damage, float hpDamMul, float armDamMul, float armBypass, PlaneManager* killer);
  void PlayHitSound();
  void PlayOnFireParticle();
  void UpdateStatDisplays();
  void OnDead(PlaneManager* killer);
  void DeadFX();
  void AttemptAISteering();

  void Awake() override;
  void OnCollisionEnter(const Collision& collision) override;
};
