#include "weapons/WeaponLauncher.h"

#include <cmath>

void WeaponLauncher::AttachPlayerWeaponButton(const HudUI::WeaponButton* myButton) { myWeaponButton = myButton; }
void WeaponLauncher::AssignTargetTeam(const std::vector<Ref<PlaneManager>>&) {}
void WeaponLauncher::UpdateTarget() {}
void WeaponLauncher::LockEachTarget() {}
WeaponLauncher::TargetPlane* WeaponLauncher::FindBestTarget(bool) { return nullptr; }
bool WeaponLauncher::TryVRShoot() { return false; }
void WeaponLauncher::AimAndShoot(TargetPlane&) {}
void WeaponLauncher::Shoot() {}
void WeaponLauncher::FireBullets() {}
void WeaponLauncher::Unlock() { target = nullptr; }
void WeaponLauncher::AimMuzzles(const Vector3&) {}
void WeaponLauncher::ResetMuzzles() {}
void WeaponLauncher::PlayMuzzleFlash() {}
void WeaponLauncher::PlayShootAudio() {}
void WeaponLauncher::PlayReloadAudio() {}
void WeaponLauncher::SetupPoolBullets() {}
void WeaponLauncher::CacheRotations() {}
int WeaponLauncher::PoolPrefill() const { return 0; }
float WeaponLauncher::Magnitude(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
float WeaponLauncher::DotTest(const Vector3&, const Vector3&) const { return 0; }
void WeaponLauncher::Start() {}
void WeaponLauncher::Update() {}
void WeaponLauncher::ReloadStep() {}
