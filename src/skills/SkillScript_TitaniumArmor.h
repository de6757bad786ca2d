// Armour piled on: one armour point a frame of battle time, armorGain in all (it may pass
// the plane's maximum), each point absorbing armorEffectivenessBoost damage while they are
// being added.
#pragma once

#include "skills/SkillScript.h"

class SkillScript_TitaniumArmor : public SkillScript {
 public:
  int armorEffectivenessBoost = 2;  // authored: armour durability while points are being added
  int armorGain = 0;                // authored: armour points added per use
  int baseArmorEffectiveness = 2;   // the plane's ArmDur when the skill first became active

  int pointsAdded = 0;

  void Start() override;
  void UseSkill() override { StartCoroutine(SkillMain()); }
  const char* SkillName() const override { return "TitaniumArmor"; }
  Routine SkillMain();
};
