// The weapons of one combat plane: its launchers (index 0 the main weapon, 1 the second),
// their targets and side, their HUD buttons, and firing them by index or by headset aim.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

class PlaneManager;
class PlayerController;
class Skill;
class WeaponLauncher;
struct WeaponButton;

class WeaponController : public Behaviour {
 public:
  std::vector<WeaponLauncher*> WeaponLists;  // authored, in the plane's own hierarchy
  Skill* skill = nullptr;  // the player plane's special ability, in its own hierarchy; none on computer planes
  bool SkillArmed = false, SkillReady = false;  // set by the player plane
  PlayerController* play = nullptr;  // on the same object, when first active; none on computer planes

  void Start() override;

  void AssignTargetsToLaunchers(const std::vector<Ref<PlaneManager>>& array);
  void AssignTargetTag(const std::string& tag);
  void AttachButtons();
  const WeaponButton* FindWeaponButton(const WeaponLauncher* launcher) const;
  void LauncherLock();
  void LaunchWeapon(int index);
  // Fires the skill; only a skill that went is spent (the player's plane resets it).
  bool LaunchSkill();
  // Headset auto-fire, once per call from the player's plane.
  void TryVRShoot();
};
