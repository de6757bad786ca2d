// The player's combat awareness, on the battle player's plane: the enemy it is guided to (the
// one chosen with the cycle button, else the nearest), where to shoot to hit it, the lock the
// missiles build on it with its rising and "locked" tones, and the warning when an enemy sits
// on the player's tail in firing range or a missile homes on the plane.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class AudioClip;
class AudioSource;
class PlaneManager;
class PlayerController;

class TargetFinder : public Behaviour {
 public:
  enum class Warning { none, tail, missile };

  // The battle player's finder while its plane lives.
  static TargetFinder* instance;

  // --- authored ------------------------------------------------------------------------------
  float frontDot = 0.5f;       // least forward-to-enemy dot for the cycle button to pick it
  float tailRange = 450;       // an enemy this near, behind and pointing at the plane warns
  float tailBehindDot = -0.2f;  // most forward-to-enemy dot that counts as behind
  float tailAimDot = 0.85f;    // least dot of the enemy's nose with its line to the plane
  float convergence = 300;     // range ahead where the two guns' rounds meet
  std::shared_ptr<AudioClip> lockTone, lockedTone, warningTone;
  AudioSource* toneSource = nullptr;  // on the same object; plays the cockpit tones

  // --- run time ------------------------------------------------------------------------------
  bool flying = false;            // the player's plane flies in a running battle
  Ref<PlaneManager> lockTarget;   // chosen with the cycle button; none until then
  PlaneManager* guide = nullptr;  // lockTarget while it flies, else the nearest live enemy
  float guideDistance = 0;
  Vector3 leadPoint{0, 0, 0};     // where to aim the guns to hit `guide`
  float lockAmount = 0;           // the missile launcher's lock on `guide`, 0..1
  Warning warning = Warning::none;
  Vector3 threatPosition{0, 0, 0};  // the enemy or missile the warning is about

  // The point ahead where the guns' rounds meet, the aiming reticle's place.
  Vector3 ConvergencePoint() const;
  // Moves the lock to the next enemy in front, ordered from the most nearly straight ahead;
  // the first such enemy when the lock is on none of them.
  void CycleTarget();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool Flying() const;
  void FindGuide();
  void FindWarning();
  void PlayTones();
  float BulletSpeed() const;
  PlayerController* player_ = nullptr;
  std::vector<PlaneManager*> front_;  // reused by the cycle button
  float nextLockBeep_ = 0;
  float nextWarningBeep_ = 0;
  bool wasLocked_ = false;
};
