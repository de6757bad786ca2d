// The player's battle plane: steering from PlayableController, plus the fire inputs read
// every frame (buttons and triggers, or the headset's look-to-shoot), the HUD's weapon
// buttons kept in step, the special skill readied by kills, armed and fired, and after a
// death the fade out and the return to the spawn point.
#pragma once

#include "plane/PlayableController.h"

class PlayerStats;
class WeaponController;

class PlayerController : public PlayableController {
 public:
  WeaponController* weapon = nullptr;  // on the same object, when created
  PlayerStats* stats = nullptr;        // on the same object, may be absent
  bool WeaponOneFire = false;    // main trigger held
  bool WeaponTwoFire = false;    // secondary trigger held
  bool WeaponSkillFire = false;  // secondary trigger held while the skill is ready or armed
  bool vrWeaponHandling = false;  // look-to-shoot instead of the fire inputs

  static constexpr float kTriggerThreshold = 0.6f;  // trigger travel that counts as pulled

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  void UpdateGameplayMode(GameplayMode newMode);
  void VRWeaponInput();
  void WeaponInputs();
  void ProcessWeaponState();
  void FireWeaponOne();
  void FireWeaponTwo();
  void FireSkill();
  void ReadySkillButton();
  void ShowSkillButton();
  Routine ArmSkill();
  void ResetSkill();
  void HideSkillButton();

  Routine WaitAndRespawn() override;
  void Respawn(bool andActivate, bool ignoreGameState) override;

 private:
  void FireWeapon(int index, bool main);
  CoroutineId arming_ = 0;
};
