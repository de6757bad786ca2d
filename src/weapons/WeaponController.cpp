#include "weapons/WeaponController.h"

#include "weapons/WeaponLauncher.h"

void WeaponController::AssignTargetsToLaunchers(const std::vector<Ref<PlaneManager>>& array) {
  for (WeaponLauncher* l : WeaponLists)
    if (l) l->AssignTargetTeam(array);
}

void WeaponController::AssignTargetTag(const std::string& tag) {
  for (WeaponLauncher* l : WeaponLists)
    if (l) l->TargetTag = tag;
}

void WeaponController::AttachButtons() {
  for (WeaponLauncher* l : WeaponLists)
    if (l) l->AttachPlayerWeaponButton(FindWeaponButton(l));
}

// Only the first two launchers have a button on the HUD.
const HudUI::WeaponButton* WeaponController::FindWeaponButton(const WeaponLauncher* launcher) const {
  HudUI* hud = HudUI::instance;
  if (!hud) return nullptr;
  for (size_t i = 0; i < WeaponLists.size() && i < 2; ++i)
    if (WeaponLists[i] == launcher) return i == 0 ? &hud->mainWeapon : &hud->secondWeapon;
  return nullptr;
}

void WeaponController::LauncherLock() {
  for (WeaponLauncher* l : WeaponLists)
    if (l) l->UpdateTarget();
}

void WeaponController::LaunchWeapon(int index) {
  if (index < 0 || index >= static_cast<int>(WeaponLists.size()) || !WeaponLists[static_cast<size_t>(index)]) return;
  WeaponLists[static_cast<size_t>(index)]->Shoot();
}

// Without an armed and ready skill a secondary launcher fires as a primary one does.
void WeaponController::TryVRShoot() {
  for (WeaponLauncher* l : WeaponLists) {
    if (!l) continue;
    switch (l->myIndiciator) {
      case WeaponLauncher::IndicatorType::primary:
      case WeaponLauncher::IndicatorType::secondary:
        l->TryVRShoot();
        break;
    }
  }
}
