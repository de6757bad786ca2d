// The computer pilot of every ally and enemy plane in a battle. It never reads input: its
// flight model runs on auto-pilot and, once per physics step, a four-state machine (idle,
// patrol, attacking, turning away) moves the model's goal point and decides when to fire.
// Targets are found by a search that retries every 0.4 s; a ray probe ahead turns the plane
// away from scenery, and a test against the arena's centre, radius and floor sends it home.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "plane/PlaneManager.h"
#include "weapons/DamageManager.h"

class WeaponController;

enum class AIState : int32_t { Idle = 0, Patrol = 1, Attacking = 2, TurnPosition = 3 };
enum class TargetBehavior : int32_t { Static = 0, Moving = 1, Flying = 2 };

const char* ToString(AIState state);

class AIController : public PlaneManager, public ObstacleSteering {
 public:
  AIState AIstate = AIState::Patrol;
  bool attacking = false;       // an attack run is under way: the target was in range and in front
  uint32_t steeringMask = 0;    // authored: layers the obstacle probe hits
  float TimeToLock = 0;         // authored: seconds after activation before the first attack
  float AttackDirection = 0.5f;  // least nose-to-target dot product for firing
  float dot = 0;                 // that dot product, from the last shooting check
  float DistanceLock = std::numeric_limits<float>::max();  // targets farther than this are dropped
  float DistanceAttack = 300;    // firing range
  int WeaponSelected = 0;        // index in the plane's weapon list
  int AttackRate = 80;           // fire when a roll of 0..99 is at most this
  Ref<PlaneManager> myTarget;
  float timestatetemp = 0;    // match-clock time of the last state change
  float timetolockcount = 0;  // match-clock time of the last activation
  float timesteertemp = 0;    // match-clock time of the last obstacle probe
  Vector3 directionTurn{0, 0, 0};  // turn offset used while turning away
  TargetBehavior targetBehaviour = TargetBehavior::Static;
  Vector3 targetpositionTemp{0, 0, 0};  // the target's position in the last step
  bool doSteering = false;      // obstacle probing, copied from the arena
  bool acquiringTarget = false;  // a target search is running

  WeaponController* weaponControl = nullptr;  // found on the plane's object

  void Awake() override;
  void Activate(bool active, bool useStoredVelocity) override;
  void BeginRespawn() override;
  Routine WaitAndRespawn() override;
  void Respawn(bool andActivate, bool ignoreGameState) override;
  // The obstacle probe; also called by the damage model when the plane bumps into scenery.
  void Steer() override;

  void TargetBehaviorCal();
  void CheckCurrentTarget();
  // Starts one more target search (several may run at once).
  void NewTarget();
  bool shootTarget(const Vector3& targetPos);
  bool PathWithinArena() const;
  void GotoCenter();
  void TurnPosition();

  // Searches under way, for the snapshot.
  size_t runningSearches() const { return searches_.size(); }

  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;

 private:
  // One target search, a routine kept as data so that starting one allocates nothing: it
  // waits 0.4 s, tries a random plane of the other side, waits a frame, and repeats until it
  // has a plane or the battle ends.
  struct Search {
    float resumeAt = 0;       // engine time the 0.4 s wait ends
    uint64_t frameWait = 0;   // frame after which the one-frame wait ends; 0 while not waiting on it
    Ref<PlaneManager> chosen;
  };
  bool AdvanceSearch(Search& s);
  int WeaponCount() const;
  void Fire(int index);
  static Vector3 BodyPosition(const PlaneManager& plane);

  std::vector<Search> searches_;
};
