// The race track of the loaded scene: its rings in course order, the spawn point, the lap
// clock, the best lap of this race and the end of the race. Rings count only in order and
// flown the right way; the first lap that does not beat the best ends the race.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class AudioClip;
class AudioSource;
class Checkpoint;
class Collider;
class Material;
class MeshRenderer;
class RaceHudUI;
class RaceGhost;
class RacePauseMenu;
class RaceSpeedScript;

class RaceManager : public Behaviour {
 public:
  // The track of the loaded scene; reads as none once that scene has been unloaded.
  static Ref<RaceManager> rm_instance;

  Transform* spawnPoint = nullptr;  // authored: where the race plane starts and restarts
  std::vector<Checkpoint*> checkpoints;  // authored, in course order; [0] is the start/finish ring
  std::shared_ptr<Material> checkpointOrangeMaterial;  // authored, applied by no step
  std::shared_ptr<Material> checkpointGreenMaterial;   // a ring that is not the target
  std::shared_ptr<Material> checkpointGoldMaterial;    // the next ring to fly through
  float coinValue = 1;                 // ceiling raise per speed coin
  AudioSource* fxAudio = nullptr;      // authored: plays the race's effects
  // [0] speed coin, [1] ring passed, [2] wrong ring, [3] lap completed
  std::vector<std::shared_ptr<AudioClip>> fxClips;
  float timer = 0;      // seconds of the lap in progress
  float lastTime = 0;   // the lap just completed
  float bestTime = 0;   // best lap of this race; 0 until a lap is completed
  int checkpointTarget = 2;  // 1-based number of the ring to pass next
  int checkpointMax = 0;
  bool isHighScore = false;  // the race's best lap entered the stored top five
  int scorePosition = 0;     // its place 1..5, 0 when not placed
  int lapsCompleted = 0;        // laps of this race, for the harness
  std::vector<float> lapTimes;  // every lap of this race, in order
  Ref<RaceHudUI> raceHud;
  Ref<RacePauseMenu> racePauseMenu;
  Ref<RaceGhost> ghost;  // the best lap's ghost; the track's own when not assigned

  // Flying away from the next ring this long brings up the wrong-way notice.
  static constexpr float kWrongWaySeconds = 2;
  float wrongWayTimer = 0;  // seconds the plane has flown away from the target ring
  bool wrongWay = false;    // the notice is up

  void FirstTimeSetup();
  void SetupPath();
  void Reset();
  void CheckpointCollide(Transform* racer, Collider& checkpointCollider);
  bool CheckCheckpointRotation(const Transform& racer, const Checkpoint& checkpoint) const;
  static float Dot(const Vector3& a, const Vector3& b);
  void AdvanceCheckpoint();
  void LapComplete();
  void CheckpointGreenColor();
  static void CheckpointSetColor(MeshRenderer* renderer, const std::shared_ptr<Material>& material);
  void PlayFXAudio(float pitch, int i, float volume);
  void EndOfRace();
  Routine ItsOver(float delay);
  // The ring to fly through next, or none on a track without rings.
  Checkpoint* TargetCheckpoint() const;
  // Gives the target ring the gold material.
  void ShowTarget();
  // Follows the plane's heading against the target ring; the HUD shows the notice.
  void UpdateWrongWay(const Transform& racer, float dt);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool ending_ = false;  // the race-end routine has begun: a second end enters nothing again
};
