// Base of the scripted skills. Each subclass's UseSkill starts a run of its routine; every
// run keeps to the same timing rules, which this base supplies: a skill's clock advances
// only while the battle runs (a paused match freezes it where it is), by the smoothed frame
// time, and its phases (ramp in, hold, ramp out) each end in the frame that finds their time
// spent, the next one starting in that same frame.
#pragma once

#include <functional>

#include "platform/core/Behaviour.h"

class AudioSource;
class DamageManager;
class FlightSystem;
class ParticleSystem;
class PlayerController;

class SkillScript : public Behaviour {
 public:
  // Where the latest run is, for the HUD and the snapshot.
  enum class RunPhase { none, rampIn, hold, rampOut };

  float skillDuration = 0;  // authored: seconds of the hold phase
  Ref<PlayerController> play;  // the scene's player plane, when first active
  // Authored, optional, in the plane's own hierarchy: what a run shows and sounds like from
  // its first step to its last. Both hold still while the match is paused.
  ParticleSystem* runEffect = nullptr;
  AudioSource* runSound = nullptr;

  void Start() override;
  void OnDisable() override;
  // Starts one run; a run already going on is not stopped. Nothing in the base.
  virtual void UseSkill() {}
  // The skill's name as the snapshot reports it.
  virtual const char* SkillName() const { return "Skill"; }

  bool running() const { return runs_ > 0; }
  RunPhase phase() const { return phase_; }
  // 0..1 through the latest run's current phase.
  float phaseProgress() const { return phaseProgress_; }

  static float Lerp(float a, float b, float amount) { return (b - a) * amount + a; }
  static bool BattleRunning();

 protected:
  // One phase of `length` seconds. In every frame the battle runs, the phase's clock
  // advances by the smoothed frame time and `apply` gets the progress (clock / length,
  // after the advance: the last frame of a phase passes 1 by up to one frame's share); in a
  // paused frame nothing advances or applies. Ends, without waiting, in the first frame that
  // finds the clock at or past `length`. Await it from the skill's routine.
  Routine Phase(float length, std::function<void(float progress)> apply, RunPhase tag = RunPhase::hold);
  // A run's first and last steps: the run effect and sound start and stop with them.
  void BeginRun();
  void EndRun();
  // For a routine that steps itself: whether this frame counts (the battle runs), pausing the
  // run effect and sound while it does not.
  bool StepRunning();
  void SetPhase(RunPhase tag, float progress) {
    phase_ = tag;
    phaseProgress_ = progress;
  }
  FlightSystem* PlayerFlight() const;
  DamageManager* PlayerDamage() const;

 private:
  void Freeze(bool frozen);
  int runs_ = 0;               // runs under way
  RunPhase phase_ = RunPhase::none;
  float phaseProgress_ = 0;
  bool frozen_ = false;        // the run effect and sound are paused with the match
};
