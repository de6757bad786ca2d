#include "plane/AIController.h"

#include "game/ArenaManager.h"
#include "game/GameManager.h"
#include "plane/FlightSystem.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/DamageManager.h"
#include "weapons/WeaponController.h"

namespace {
constexpr float kSearchWait = 0.4f;    // seconds between tries of a target search
constexpr float kNoArenaRadius = 1200;  // the arena test's radius when the scene has no arena
constexpr float kNoArenaFloor = -2000;  // an arena's own default floor

ArenaManager* Arena() { return ArenaManager::instance.get(); }
Vector3 ArenaCentre() { return Arena() ? Arena()->centerPosition : Vector3{0, 0, 0}; }
float ArenaFloor() { return Arena() ? Arena()->groundHeight : kNoArenaFloor; }
}  // namespace

const char* ToString(AIState state) {
  switch (state) {
    case AIState::Idle: return "Idle";
    case AIState::Patrol: return "Patrol";
    case AIState::Attacking: return "Attacking";
    case AIState::TurnPosition: return "TurnPosition";
  }
  return "unknown";
}

void AIController::Awake() {
  PlaneManager::Awake();
  flight = GetComponent<FlightSystem>();
  damageManager = GetComponent<DamageManager>();
  weaponControl = GetComponent<WeaponController>();
  if (flight) flight->AutoPilot = true;
  if (ArenaManager* arena = Arena()) doSteering = arena->aiShouldSteer;
  // Without a target a new search starts every other step, and each runs until it finds a
  // plane: with the whole other side dead for a respawn time (7 s by default) some 175 run at
  // once. Room for them up front, so starting one does not allocate during play.
  searches_.reserve(256);
}

void AIController::Activate(bool active, bool useStoredVelocity) {
  PlaneManager::Activate(active, useStoredVelocity);
  timestatetemp = timetolockcount = timesteertemp = GameManager::globalTime;
}

void AIController::BeginRespawn() { StartCoroutine(WaitAndRespawn()); }

Routine AIController::WaitAndRespawn() {
  const GameManager* gm = GameManager::gm_instance;
  co_await WaitForSeconds(gm ? gm->currentBattleSetup.respawnTime : 0.0f);
  gm = GameManager::gm_instance;
  if (gm && gm->battleOn) Respawn(true, false);
}

void AIController::Respawn(bool andActivate, bool ignoreGameState) {
  PlaneManager::Respawn(andActivate, ignoreGameState);
  // Placed whether or not the game state let the respawn through.
  Transform& t = transform();
  const Vector3 facing = Vec3::Normalized(ArenaCentre() - spawnPoint);
  t.SetLocalPosition(spawnPoint);
  t.SetRotation(Quat::LookRotation(facing, t.up()));
}

Vector3 AIController::BodyPosition(const PlaneManager& plane) {
  if (plane.flight && plane.flight->planebod) return plane.flight->planebod->position();
  if (const Rigidbody* body = plane.GetComponent<Rigidbody>()) return body->position();
  return plane.transform().position();
}

int AIController::WeaponCount() const {
  return weaponControl ? static_cast<int>(weaponControl->WeaponLists.size()) : 0;
}

void AIController::Fire(int index) {
  if (weaponControl && index >= 0 && index < WeaponCount()) weaponControl->LaunchWeapon(index);
}

void AIController::FixedUpdate() {
  if (!flight || !Active) return;
  const float now = GameManager::globalTime;
  TargetBehaviorCal();
  if (doSteering && timesteertemp + GameManager::globalAiSteeringDelay < now) Steer();

  switch (AIstate) {
    case AIState::Idle:
      if (PathWithinArena()) {
        AIstate = AIState::Patrol;
        timestatetemp = now;
      } else {
        GotoCenter();
      }
      break;

    case AIState::Patrol:
      if (now > timetolockcount + TimeToLock) {
        CheckCurrentTarget();
        flight->FollowTarget = true;
        AIstate = AIState::Attacking;
        timestatetemp = now;
        WeaponSelected = Random::Range(0, WeaponCount());
      }
      if (PlaneManager* target = myTarget.get()) shootTarget(BodyPosition(*target));
      break;

    case AIState::Attacking:
      if (PlaneManager* target = myTarget.get()) {
        flight->PositionTarget = BodyPosition(*target);
        const bool inRange = shootTarget(flight->PositionTarget);
        if (!inRange && now > timestatetemp + (attacking ? 5.0f : 7.0f)) TurnPosition();
      } else {
        AIstate = AIState::Patrol;
        timestatetemp = now;
      }
      if (!PathWithinArena()) GotoCenter();
      break;

    case AIState::TurnPosition: {
      if (now > timestatetemp + 7) {
        timestatetemp = now;
        AIstate = AIState::Attacking;
      }
      if (!PathWithinArena()) GotoCenter();
      const float y0 = flight->PositionTarget.y;
      if (targetBehaviour == TargetBehavior::Static) directionTurn.y = 0;
      flight->PositionTarget += (transform().forward() + directionTurn) * flight->Speed;
      // The goal climbs by Speed / SpeedPitch every step from the higher of its old height
      // and the floor: the turn never aims below the arena.
      flight->PositionTarget.y = Max(y0, ArenaFloor()) + flight->Speed / flight->SpeedPitch;
      break;
    }
  }
}

void AIController::TargetBehaviorCal() {
  PlaneManager* target = myTarget.get();
  if (!target) return;
  const Vector3 p = BodyPosition(*target);
  const Vector3 moved = targetpositionTemp - p;
  const float dy = Abs(targetpositionTemp.y - p.y);
  targetpositionTemp = p;
  if (moved == Vector3{0, 0, 0}) targetBehaviour = TargetBehavior::Static;
  else if (dy > 0.5f) targetBehaviour = TargetBehavior::Flying;
  else targetBehaviour = TargetBehavior::Moving;
}

void AIController::Steer() {
  timesteertemp = GameManager::globalTime;
  if (!flight) return;
  RaycastHit hit;
  if (!Physics::Raycast(transform().localPosition(), transform().forward(), flight->Speed, hit, steeringMask)) return;
  directionTurn = hit.normal;
  AIstate = AIState::TurnPosition;
  timestatetemp = GameManager::globalTime;
  attacking = false;
}

void AIController::CheckCurrentTarget() {
  const GameManager* gm = GameManager::gm_instance;
  if (!gm || !gm->battleOn) return;
  PlaneManager* target = myTarget.get();
  if (!target) {
    NewTarget();
    return;
  }
  if (!acquiringTarget && (Distance(BodyPosition(*this), BodyPosition(*target)) > DistanceLock || !target->canBeTargeted))
    NewTarget();
}

void AIController::NewTarget() {
  acquiringTarget = true;
  const GameManager* gm = GameManager::gm_instance;
  if (!gm || !gm->battleOn) {
    // The search's loop does not run: it ends at once with no plane.
    myTarget = nullptr;
    acquiringTarget = false;
    return;
  }
  Search s;
  s.resumeAt = Time::time + kSearchWait;
  searches_.push_back(std::move(s));
}

// Advances one search; true when it has ended.
bool AIController::AdvanceSearch(Search& s) {
  GameManager* gm = GameManager::gm_instance;
  if (s.frameWait == 0) {
    if (Time::time < s.resumeAt) return false;
    // The side is looked up at each try: myTeam only ever points at one of the two.
    if (gm) {
      GameManager::Team& other = myTeam == &gm->allyTeam ? gm->enemyTeam : gm->allyTeam;
      if (!other.planes.empty()) {
        const int pick = Random::Range(0, static_cast<int>(other.planes.size()));
        PlaneManager* candidate = other.planes[static_cast<size_t>(pick)].get();
        if (candidate && candidate->Active && candidate->canBeTargeted && candidate->damageManager &&
            candidate->damageManager->currHP > 0 &&
            Distance(BodyPosition(*this), BodyPosition(*candidate)) < DistanceLock)
          s.chosen = candidate;
      }
    }
    s.frameWait = Time::frameCount;
    return false;
  }
  if (Time::frameCount <= s.frameWait) return false;
  s.frameWait = 0;
  if (!s.chosen && gm && gm->battleOn) {
    s.resumeAt = Time::time + kSearchWait;
    return false;
  }
  myTarget = s.chosen;
  acquiringTarget = false;
  return true;
}

void AIController::Update() {
  // By index and with the end checked each time: a finished search is swapped out in place.
  for (size_t i = 0; i < searches_.size();) {
    if (AdvanceSearch(searches_[i])) {
      searches_[i] = std::move(searches_.back());
      searches_.pop_back();
    } else {
      ++i;
    }
  }
}

void AIController::OnDisable() {
  // Like routines, searches stop with their object.
  searches_.clear();
  acquiringTarget = false;
}

bool AIController::shootTarget(const Vector3& targetPos) {
  const Vector3 me = BodyPosition(*this);
  dot = Dot(transform().forward(), Vec3::Normalized(targetPos - me));
  const float d = Distance(targetPos, me);
  if (d > DistanceAttack) {
    flight->SpeedUp();
    return true;
  }
  if (dot >= AttackDirection) {
    attacking = true;
    const int roll = Random::Range(0, 100);
    if (roll <= AttackRate) Fire(WeaponSelected);
    if (d < DistanceAttack * 0.33f) TurnPosition();
    return true;
  }
  WeaponSelected = Random::Range(0, WeaponCount());
  return false;
}

bool AIController::PathWithinArena() const {
  const ArenaManager* arena = Arena();
  const Vector3 centre = arena ? arena->centerPosition : Vector3{0, 0, 0};
  const float radius = arena ? arena->battleRadius : kNoArenaRadius;
  const Vector3 me = BodyPosition(*this);
  if (Distance(me, centre) > radius) return false;
  return me.y - flight->Speed > ArenaFloor();
}

void AIController::GotoCenter() {
  flight->PositionTarget = ArenaCentre();
  timestatetemp = GameManager::globalTime;
  myTarget = nullptr;
  AIstate = AIState::Idle;
}

void AIController::TurnPosition() {
  const FlightSystem& f = *flight;
  const float a = f.RotationSpeed * (f.Speed / f.SpeedYaw);
  const float b = f.RotationSpeed * (f.Speed / f.SpeedPitch);
  const float c = f.RotationSpeed * (f.Speed / f.SpeedRoll);
  const float k = GameManager::globalAiFlightDampening;
  // Drawn one after another so that a seed fixes them in this order.
  const float x = Random::Range(-a, a) * k;
  const float y = Random::Range(-b, b) * k;
  const float z = Random::Range(-c, c) * k;
  directionTurn = {x, y, z};
  AIstate = AIState::TurnPosition;
  timestatetemp = GameManager::globalTime;
  attacking = false;
}
