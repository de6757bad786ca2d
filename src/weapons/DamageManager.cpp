/*
 * Keeps the running health and armour of a plane and carries a hit through to its consequences.
 * Weapon hits and scenery contacts both enter through ApplyDamage, which spends armour, then
 * health, then starts the fire or the death, and refreshes the HUD last. SetBaseStats has to fill
 * the maxima before ResetStats copies them back, since a plane left at zero health counts as dead
 * and ignores hits.
 */
#include "weapons/DamageManager.h"

#include <cmath>

#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "plane/PlaneManager.h"
#include "plane/PlayerController.h"
#include "plane/PlayerStats.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "progression/CatalogueRecords.h"

std::function<void(int, int)> DamageManager::statDisplays;

void DamageManager::Awake() {
  myPlaneManager = GetComponent<PlaneManager>();
  if (myPlaneManager) myPlaneConfig = myPlaneManager->planeConfig;
}

void DamageManager::SetBaseStats() {
  // Without a record the current numbers stay as they are.
  if (!myPlaneConfig) return;
  currHP = maxHP = myPlaneConfig->hpStat;
  currARM = maxARM = myPlaneConfig->armorStat;
  ArmDur = myPlaneConfig->armorDurability;
}

void DamageManager::ResetStats() {
  currHP = maxHP;
  currARM = maxARM;
  if (updateHudDisplays) UpdateStatDisplays();
}

void DamageManager::UpdateStatDisplays() {
  if (statDisplays) statDisplays(currHP, currARM);
}

// While armour lasts only the bypass share reaches health; one armour point absorbs
// ArmDur / armDamMul damage, and a hit worth less than one point costs no armour at all.
void DamageManager::ApplyDamage(int damage, float hpDamMul, float armDamMul, float armBypass, PlaneManager* killer) {
  if (currHP <= 0) return;  // dead already
  PlayHitSound();
  float h = static_cast<float>(damage);
  // Example with ArmDur 2 and armDamMul 1: 32 damage at bypass 0.25 gives 8 past the armour and 24
  // facing it, a loss of 12 points. Against 9 points a is -3, so 3/12 of the 24, that is 6, gets
  // through as well and h is 14. A loss of zero keeps a positive, so the division by loss below is
  // not reached.
  if (currARM > 0) {
    const float bypass = static_cast<float>(damage) * armBypass;
    const float facing = static_cast<float>(damage) - bypass;
    const float loss = facing * armDamMul / static_cast<float>(ArmDur);
    int a = currARM - static_cast<int>(loss);
    h = bypass;
    if (a <= 0) {
      // The armour ran out: the share of the armour-facing damage it could not absorb.
      h += static_cast<float>(static_cast<int>(facing * (static_cast<float>(-a) / loss)));
      a = 0;
    }
    currARM = a;
  }
  currHP -= static_cast<int>(h * hpDamMul);
  // Runs before OnDead because DeadFX clears OnFireCount: checked after it, the dead plane's low
  // health would set the count again and the next life would show no fire.
  PlayOnFireParticle();
  if (currHP <= 0) OnDead(killer);
  if (updateHudDisplays) UpdateStatDisplays();
  // A null killer or one that is not the player fails the cast. The killing hit counts too; hits
  // on a dead plane returned earlier.
  if (auto* player = dynamic_cast<PlayerController*>(killer); player && player->stats) ++player->stats->Hits;
}

void DamageManager::PlayHitSound() {
  if (HitSound.empty()) return;
  // The integer range excludes its top, so the index stays inside the list.
  const auto& clip = HitSound[static_cast<size_t>(Random::Range(0, static_cast<int>(HitSound.size())))];
  if (!clip || !HitSoundSource) return;
  HitSoundSource->clip = clip;
  HitSoundSource->Play();
}

void DamageManager::PlayOnFireParticle() {
  // The half is rounded down: with maxHP 101 the limit is 50 and the fire starts at 49.
  if (!(currHP < static_cast<int>(std::floor(static_cast<float>(maxHP) * 0.5f)) && OnFireCount == 0)) return;
  OnFireCount = 1;
  GameManager* gm = GameManager::gm_instance;
  GameObject* viz = myPlaneManager ? myPlaneManager->vizContainer : nullptr;
  if (gm && viz) gm->SpawnFireParticle(&viz->transform());
}

void DamageManager::OnDead(PlaneManager* killer) {
  if (GameManager* gm = GameManager::gm_instance) gm->PlaneDead(killer);
  DeadFX();
  if (myPlaneManager) myPlaneManager->BeginRespawn();
}

void DamageManager::DeadFX() {
  if (GameManager* gm = GameManager::gm_instance) {
    // The flight system's transform is preferred for the place of the effect, with this object's
    // own as the fallback.
    const FlightSystem* flight = myPlaneManager ? myPlaneManager->flight : nullptr;
    gm->SpawnDeathParticle(flight && flight->myTrans ? flight->myTrans->position() : transform().position());
  }
  if (deathSound && HitSoundSource) {
    HitSoundSource->clip = deathSound;
    HitSoundSource->Play();
  }
  OnFireCount = 0;
  if (!myPlaneManager) return;
  if (myPlaneManager->vizContainer) myPlaneManager->vizContainer->SetActive(false);
  myPlaneManager->Activate(false, false);
  if (myPlaneManager->planeCollider) myPlaneManager->planeCollider->SetEnabled(false);
}

void DamageManager::OnCollisionEnter(const Collision& collision) {
  if (!collision.gameObject) return;
  for (const std::string& t : tagsToCollide) {
    if (collision.gameObject->tag != t) continue;
    // With no bypass, standing armour takes the whole contact: 10 damage at ArmDur 2 costs 5
    // points and no health. Scenery without a PlaneManager credits nobody.
    ApplyDamage(collisionDamage, 1, 1, 0, collision.gameObject->GetComponent<PlaneManager>());
    if (isAI) AttemptAISteering();
  }
}

void DamageManager::AttemptAISteering() {
  if (auto* pilot = dynamic_cast<ObstacleSteering*>(myPlaneManager)) pilot->Steer();
  else isAI = false;
}
