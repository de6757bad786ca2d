// The weapons of one combat plane: its launchers (index 0 the main weapon, 1 the second),
// their targets and side, their HUD buttons, and firing them by index or by headset aim.
#pragma once

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "ui/HudUI.h"

class PlaneManager;
class WeaponLauncher;

class WeaponController : public Behaviour {
 public:
  std::vector<WeaponLauncher*> WeaponLists;  // authored, in the plane's own hierarchy

  void AssignTargetsToLaunchers(const std::vector<Ref<PlaneManager>>& array);
  void AssignTargetTag(const std::string& tag);
  void AttachButtons();
  const HudUI::WeaponButton* FindWeaponButton(const WeaponLauncher* launcher) const;
  void LauncherLock();
  void LaunchWeapon(int index);
  // Headset auto-fire, once per call from the player's plane.
  void TryVRShoot();
};
