#include "skills/SkillScript_Stealth.h"

#include "plane/PlayerController.h"
#include "platform/render/MeshRenderer.h"

// The plane's look is read at each run, not once at set-up: the battle paints the plane (its
// renderer's own copy of the material) after the skill may have become active.
Routine SkillScript_Stealth::SkillMain() {
  PlayerController* p = play.get();
  if (!p) co_return;
  MeshRenderer* r = p->meshRenderer;
  const bool alreadyHidden = running();
  if (r && !alreadyHidden) {
    originalWasOwn_ = r->hasOwnMaterial();
    originalMat = originalWasOwn_ ? r->ownMaterial() : r->sharedMaterial();
    if (stealthMat) r->SetSharedMaterial(stealthMat);
  }
  p->canBeTargeted = false;
  BeginRun();
  co_await Phase(skillDuration, nullptr, RunPhase::hold);
  EndRun();
  if (running()) co_return;  // a later run still hides the plane
  p->canBeTargeted = true;
  if (r && originalMat) {
    if (originalWasOwn_) r->SetMaterial(originalMat);
    else r->SetSharedMaterial(originalMat);
  }
}
