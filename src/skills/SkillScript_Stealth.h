// Hidden from the computer pilots: for skillDuration of battle time the plane cannot be
// chosen as a target and wears the stealth look; then both come back. The launchers' own
// lock-on does not look at it.
#pragma once

#include <memory>

#include "skills/SkillScript.h"

class Material;

class SkillScript_Stealth : public SkillScript {
 public:
  std::shared_ptr<Material> stealthMat;   // authored: the plane's look while hidden
  std::shared_ptr<Material> originalMat;  // the plane's look when the run started

  void UseSkill() override { StartCoroutine(SkillMain()); }
  const char* SkillName() const override { return "Stealth"; }
  Routine SkillMain();

 private:
  bool originalWasOwn_ = false;  // the look was the renderer's own copy (painted), not the shared one
};
