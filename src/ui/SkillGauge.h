// The battle HUD's skill gauge over the skill button's place: the skill's icon, dim while it
// charges; a bar that fills with the kills towards it, stands full while it arms and when it
// is armed, and drains while it runs; and a one-word state. Reads the player's plane every
// frame and changes a text only when what it says changes.
#pragma once

#include "platform/core/Behaviour.h"
#include "skills/SkillStatus.h"

class Image;
class PlayerController;
class Text;

class SkillGauge : public Behaviour {
 public:
  Ref<Image> icon;  // the skill's picture
  Ref<Image> bar;   // filled horizontally
  Ref<Text> label;

  void Update() override;

  // The bar's share for a status: the charge, full while arming or armed, what is left of a run.
  static float BarAmount(const SkillStatus& s);

 private:
  void Show(const SkillStatus& s);
  Ref<PlayerController> player_;
  int findCooldown_ = 0;  // frames until the next search for the player's plane
  bool iconSet_ = false;
  SkillState shownState_ = SkillState::none;
  int shownKills_ = -1, shownNeeded_ = -1;
};
