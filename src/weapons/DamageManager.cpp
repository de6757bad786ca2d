#include "weapons/DamageManager.h"

#include "plane/PlaneManager.h"
#include "progression/CatalogueRecords.h"

std::function<void(int, int)> DamageManager::statDisplays;

void DamageManager::Awake() {
  myPlaneManager = GetComponent<PlaneManager>();
  if (myPlaneManager) myPlaneConfig = myPlaneManager->planeConfig;
}

void DamageManager::SetBaseStats() {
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

void DamageManager::ApplyDamage(int, float, float, float, PlaneManager*) {}
void DamageManager::PlayHitSound() {}
void DamageManager::PlayOnFireParticle() {}
void DamageManager::OnDead(PlaneManager*) {}
void DamageManager::DeadFX() {}
void DamageManager::AttemptAISteering() {}
void DamageManager::OnCollisionEnter(const Collision&) {}
