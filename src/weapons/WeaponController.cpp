#include "weapons/WeaponController.h"

void WeaponController::AssignTargetsToLaunchers(const std::vector<Ref<PlaneManager>>&) {}
void WeaponController::AssignTargetTag(const std::string&) {}
void WeaponController::AttachButtons() {}
const HudUI::WeaponButton* WeaponController::FindWeaponButton(const WeaponLauncher*) const { return nullptr; }
void WeaponController::LauncherLock() {}
void WeaponController::LaunchWeapon(int) {}
void WeaponController::TryVRShoot() {}
