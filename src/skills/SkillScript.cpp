/*
 * Supplies the run bookkeeping and the pausable clock that skill routines are built from. A
 * routine calls BeginRun, awaits its Phase steps and finishes with EndRun; runs_ counts
 * overlapping runs, which share one effect, sound and phase record.
 */
#include "skills/SkillScript.h"

#include <algorithm>

#include "game/GameManager.h"
#include "plane/PlayerController.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"

bool SkillScript::BattleRunning() {
  const GameManager* gm = GameManager::gm_instance;
  return gm && gm->battleOn;
}

void SkillScript::Start() { play = FindObjectOfType<PlayerController>(); }

// Deactivation stops the routines mid-run: nothing of theirs is left under way.
void SkillScript::OnDisable() {
  runs_ = 0;
  phase_ = RunPhase::none;
  phaseProgress_ = 0;
  frozen_ = false;
}

FlightSystem* SkillScript::PlayerFlight() const {
  const PlayerController* p = play.get();
  return p ? p->flight : nullptr;
}

DamageManager* SkillScript::PlayerDamage() const {
  const PlayerController* p = play.get();
  return p ? p->damageManager : nullptr;
}

Routine SkillScript::Phase(float length, std::function<void(float progress)> apply, RunPhase tag) {
  float dur = 0;
  phase_ = tag;
  phaseProgress_ = 0;
  // With length 0.5 and frames of 0.2, the clock reads 0.2, 0.4, 0.6: apply gets 0.4, 0.8, 1.2,
  // while phaseProgress_ stops at 1. A length of zero ends at once without calling apply.
  while (dur < length) {
    if (StepRunning()) {
      dur += GameManager::globalSmoothDeltaTime;
      phaseProgress_ = length > 0 ? std::min(dur / length, 1.0f) : 1.0f;
      if (apply) apply(dur / length);
    }
    co_await NextFrame();
  }
}

bool SkillScript::StepRunning() {
  const bool on = BattleRunning();
  Freeze(!on);
  return on;
}

void SkillScript::BeginRun() {
  ++runs_;
  if (runEffect) runEffect->Play();
  if (runSound) runSound->Play();
}

void SkillScript::EndRun() {
  if (runs_ > 0) --runs_;
  if (runs_ > 0) return;  // an overlapping run still shows its effect
  phase_ = RunPhase::none;
  phaseProgress_ = 0;
  // Clears the paused state before stopping, so the next run does not begin marked as frozen.
  Freeze(false);
  if (runEffect) runEffect->Stop();
  if (runSound) runSound->Stop();
}

void SkillScript::Freeze(bool frozen) {
  // StepRunning calls this every frame; acting on changes alone avoids replaying the effect each
  // time.
  if (frozen == frozen_) return;
  frozen_ = frozen;
  if (runEffect) {
    if (frozen) runEffect->Pause();
    else runEffect->Play();
  }
  if (runSound) {
    if (frozen) runSound->Pause();
    else runSound->UnPause();
  }
}
