#include "weapons/WeaponController.h"

#include <algorithm>

#include "plane/PlayerController.h"
#include "plane/PlayerStats.h"
#include "skills/Skill.h"
#include "ui/HudUI.h"
#include "weapons/WeaponLauncher.h"

namespace {
PlayerStats* StatsOf(const PlayerController* play) { return play ? play->stats : nullptr; }
}  // namespace

void WeaponController::Start() { play = GetComponent<PlayerController>(); }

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

// The skill's launcher is not among the weapons, yet its missiles home only on what it has
// locked: it locks along with them.
void WeaponController::LauncherLock() {
  for (WeaponLauncher* l : WeaponLists)
    if (l) l->UpdateTarget();
  if (WeaponLauncher* s = skill ? skill->launcher : nullptr)
    if (std::find(WeaponLists.begin(), WeaponLists.end(), s) == WeaponLists.end()) s->UpdateTarget();
}

void WeaponController::LaunchWeapon(int index) {
  if (index < 0 || index >= static_cast<int>(WeaponLists.size()) || !WeaponLists[static_cast<size_t>(index)]) return;
  WeaponLists[static_cast<size_t>(index)]->Shoot();
  // One shot counted per launch command, whether or not the launcher fired.
  if (PlayerStats* stats = StatsOf(play)) {
    if (index == 0) ++stats->Weapon1Shots;
    else if (index == 1) ++stats->Weapon2Shots;
  }
}

// A skill is spent only when it went.
bool WeaponController::LaunchSkill() {
  if (!skill || !skill->ShootSkill()) return false;
  if (play) play->ResetSkill();
  if (PlayerStats* stats = StatsOf(play)) ++stats->SkillShots;
  return true;
}

// Without an armed and ready skill a secondary launcher fires as a primary one does.
void WeaponController::TryVRShoot() {
  for (WeaponLauncher* l : WeaponLists) {
    if (!l) continue;
    PlayerStats* stats = StatsOf(play);
    switch (l->myIndiciator) {
      case WeaponLauncher::IndicatorType::secondary:
        if (skill && SkillArmed && SkillReady) {
          if (skill->ShootVRSkill()) {
            if (stats) stats->TempVictories = 0;
            if (play) play->ResetSkill();
            if (stats) ++stats->SkillShots;
          }
          break;
        }
        [[fallthrough]];
      case WeaponLauncher::IndicatorType::primary:
        if (l->TryVRShoot() && stats) ++stats->Weapon2Shots;
        break;
    }
  }
}
