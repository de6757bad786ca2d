// The computer pilot's state table, flown headless in a small test arena against scripted
// targets: the lock-on delay, the target search and what it refuses, closing in, firing,
// breaking off, turning away, leaving the arena, the obstacle probe and the return after a
// death.
#include <set>

#include "BattleTestKit.h"
#include "game/Layers.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace {
// A scripted target: a plane that flies only where the test puts it.
class Target : public PlaneManager {
 public:
  // Both pointers have to be set by the time MakePlane returns, because MakeTarget writes health
  // through damageManager straight away.
  void Awake() override {
    PlaneManager::Awake();
    flight = GetComponent<FlightSystem>();
    damageManager = GetComponent<DamageManager>();
  }
};

// Tests write the pilot's state, target and timers directly and then step the game, so one
// transition can be seen without flying the whole path that leads to it.
class AIControllerTest : public BattleFixture {
 protected:
  // The arena, a running battle, and the kestrel's computer plane at `at` facing +z on the
  // ally side, released now.
  void SetUp() override {
    BattleFixture::SetUp();
    // Later cases lean on these numbers: a plane 2400 from the centre is past the 2250 radius, and
    // one at -1990 is only 10 above -2000. The obstacle test turns doSteering on for its own
    // pilot.
    MakeArena(2250, -2000, /*steer=*/false, /*hud=*/false);
    gm->battleOn = true;
  }

  // With the default timeToLock of 0 a pilot has no lock delay to sit out. The team, spawn point
  // and base stats are filled in before Activate releases the plane.
  AIController* MakePilot(const Vector3& at = {0, kArenaHeight, 0}, float timeToLock = 0) {
    GameObject* go = Instantiate(Template::Find("plane/kestrel_ai"), at, Quat::identity);
    auto* ai = go->GetComponent<AIController>();
    ai->TimeToLock = timeToLock;
    ai->myTeam = &gm->allyTeam;
    ai->spawnPoint = at;
    ai->damageManager->SetBaseStats();
    // This replaces the list instead of adding to it, so a test that makes several pilots in turn
    // has just the newest on the ally side.
    gm->allyTeam.planes = {ai};
    engine.Step(kFrame);  // launchers set up their pools when first active
    ai->Activate(true, false);
    return ai;
  }

  // The target starts in the state the search accepts: active and with health. It is appended to
  // the enemy team, so a test that loops over cases must clear that list itself.
  Target* MakeTarget(const Vector3& at) {
    Target* t = MakePlane<Target>(at);
    t->Active = true;
    t->damageManager->currHP = t->damageManager->maxHP = 100;
    t->myTeam = &gm->enemyTeam;
    gm->enemyTeam.planes.push_back(t);
    return t;
  }

  // Shots left the plane's launchers since `ResetShots`.
  int Shots(const AIController* ai) const {
    // Shots are inferred from missing ammunition: a launcher with AmmoMax 10 and Ammo 7 adds 3.
    // Ammo refilled between the reset and the count would not show up as fired.
    int shots = 0;
    for (const WeaponLauncher* l : ai->weaponControl->WeaponLists) shots += l->AmmoMax - l->Ammo;
    return shots;
  }
  static void ResetShots(AIController* ai) {
    for (WeaponLauncher* l : ai->weaponControl->WeaponLists) l->Ammo = l->AmmoMax;
  }
  // A negative distance gives a point behind the plane. The result follows the current position
  // and heading, so it has to be asked for again after each step to hold a fixed offset.
  static Vector3 Ahead(const AIController* ai, float d) {
    return ai->transform().position() + ai->transform().forward() * d;
  }
};

TEST_F(AIControllerTest, BeforeTheLockDelayThePilotPicksNoTargetButFiresAtOneAheadOfIt) {
  AIController* ai = MakePilot({0, kArenaHeight, 0}, /*timeToLock=*/3);
  Target* t = MakeTarget({0, kArenaHeight, 200});
  EXPECT_EQ(ai->AIstate, AIState::Patrol);
  Run(1);
  EXPECT_EQ(ai->AIstate, AIState::Patrol);
  EXPECT_FALSE(ai->myTarget) << "no search before the lock delay";
  EXPECT_EQ(ai->runningSearches(), 0u);
  EXPECT_FALSE(ai->flight->FollowTarget) << "it flies straight until its first attack";

  // The target is handed over directly, since no search runs yet. This separates firing, which
  // works during the delay, from choosing a target, which does not.
  ai->myTarget = t;
  ai->WeaponSelected = 0;
  ResetShots(ai);
  // The plane flies on with every step, so the target is moved first to keep the gap at 250.
  for (int i = 0; i < 30; ++i) {
    t->transform().SetPosition(Ahead(ai, 250));  // in range, but not so close that it breaks off
    StepFixed();
  }
  EXPECT_EQ(ai->AIstate, AIState::Patrol);
  EXPECT_TRUE(ai->attacking);
  EXPECT_GT(Shots(ai), 0);
  EXPECT_EQ(ai->myTarget, t) << "the target is kept";
}

TEST_F(AIControllerTest, AfterTheLockDelayTheSearchTakesTheOnlyValidPlaneAfterItsWait) {
  AIController* ai = MakePilot({0, kArenaHeight, 0}, /*timeToLock=*/0.5f);
  Target* t = MakeTarget({0, kArenaHeight, 800});
  // 0.55 s is just past the 0.5 s delay, so the search has begun but is still waiting. The further
  // 0.5 s below reaches 1.05 s, beyond the first try at about 0.9 s.
  Run(0.55f);
  EXPECT_EQ(ai->AIstate, AIState::Attacking);
  EXPECT_TRUE(ai->flight->FollowTarget);
  EXPECT_TRUE(ai->acquiringTarget);
  EXPECT_FALSE(ai->myTarget) << "the search waits 0.4 s before its first try";
  Run(0.5f);
  EXPECT_EQ(ai->myTarget, t);
  EXPECT_EQ(ai->AIstate, AIState::Attacking);
}

TEST_F(AIControllerTest, ADeadInactiveOrHiddenPlaneIsNeverChosenAndTheSearchKeepsTrying) {
  struct Case {
    const char* name;
    void (*spoil)(Target&);
  };
  // The lambdas capture nothing, which is what lets them convert to the plain function pointer in
  // Case.
  const Case cases[] = {
      {"no health", [](Target& t) { t.damageManager->currHP = 0; }},
      {"inactive", [](Target& t) { t.Active = false; }},
      {"untargetable", [](Target& t) { t.canBeTargeted = false; }},
  };
  AIController* ai = MakePilot();
  Target* t = MakeTarget({0, kArenaHeight, 800});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fully valid target and then spoils one property, so a refusal can
    // only come from that property.
    ai->myTarget = nullptr;
    t->Active = true;
    t->canBeTargeted = true;
    t->damageManager->currHP = 100;
    c.spoil(*t);
    // Half a second is enough for the next try further down, so three seconds cover several
    // refused tries and not just the first wait.
    Run(3);
    EXPECT_FALSE(ai->myTarget);
    EXPECT_TRUE(ai->acquiringTarget);
    EXPECT_GT(ai->runningSearches(), 0u);
    t->Active = true;
    t->canBeTargeted = true;
    t->damageManager->currHP = 100;
    Run(0.5f);
    EXPECT_EQ(ai->myTarget, t) << "taken at the next try once it is valid";
  }
}

TEST_F(AIControllerTest, ATargetBeyondRangeDrawsNoFireAndOneExtraSpeedStepPerStep) {
  AIController* ai = MakePilot();
  Target* t = MakeTarget({0, kArenaHeight, 1500});
  ai->myTarget = t;
  ai->AIstate = AIState::Attacking;
  // The high limit keeps the speed from being capped during the ten steps.
  ai->flight->SpeedMax = 1000;
  ai->flight->Speed = 50;
  ResetShots(ai);
  StepFixed(10);
  // Two increments of 0.2 per step over ten steps add 4, so the speed goes from 50 to 54. With the
  // flight system's own step alone it would be 52.
  EXPECT_NEAR(ai->flight->Speed, 50 + 10 * 2 * 0.2f, 1e-3f) << "its own step and the pilot's";
  EXPECT_EQ(Shots(ai), 0);
  EXPECT_FALSE(ai->attacking);
}

TEST_F(AIControllerTest, ATargetInRangeButBehindRerollsTheWeaponAndBreaksOffAfterSevenSeconds) {
  AIController* ai = MakePilot();
  ai->flight->RotationSpeed = 0;  // it cannot turn to face the target
  Target* t = MakeTarget(Ahead(ai, -150));
  ai->myTarget = t;
  ai->AIstate = AIState::Attacking;
  // The break-off time counts from this stamp, so the seven seconds start here.
  ai->timestatetemp = GameManager::globalTime;
  // A set keeps each weapon index once, so its size tells how many different weapons were picked.
  std::set<int> weapons;
  ResetShots(ai);
  // Keeps the target 150 behind the moving plane for the given time. The small margin of 1e-6
  // stops rounding in the clock from adding an extra step at the end.
  auto follow = [&](float seconds) {
    const double end = Time::timeAsDouble + seconds;
    while (Time::timeAsDouble + 1e-6 < end) {
      t->transform().SetPosition(Ahead(ai, -150));
      StepFixed();
      weapons.insert(ai->WeaponSelected);
    }
  };
  // 6.8 s stays short of the seven seconds, and the 0.4 s that follows brings the total to 7.2 s,
  // so the change is pinned between the two.
  follow(6.8f);
  EXPECT_EQ(ai->AIstate, AIState::Attacking);
  EXPECT_EQ(weapons.size(), 3u) << "a new random weapon every step";
  EXPECT_EQ(Shots(ai), 0);
  follow(0.4f);
  EXPECT_EQ(ai->AIstate, AIState::TurnPosition);
  EXPECT_FALSE(ai->attacking);
}

TEST_F(AIControllerTest, CloserThanAThirdOfTheRangeInFrontThePilotBreaksOffWithARandomTurn) {
  AIController* ai = MakePilot();
  Target* t = MakeTarget(Ahead(ai, 60));
  ai->myTarget = t;
  ai->AIstate = AIState::Attacking;
  StepFixed();
  EXPECT_EQ(ai->AIstate, AIState::TurnPosition);
  EXPECT_FALSE(ai->attacking);
  // The turn is random, so only its limits are checked: x against the yaw rate, z against the roll
  // rate, both scaled by the dampening. The last check rules out a zero turn, which would leave
  // the pilot without a new direction.
  const FlightSystem& f = *ai->flight;
  const float k = GameManager::globalAiFlightDampening;
  EXPECT_LE(std::abs(ai->directionTurn.x), f.RotationSpeed * f.Speed / f.SpeedYaw * k);
  EXPECT_LE(std::abs(ai->directionTurn.z), f.RotationSpeed * f.Speed / f.SpeedRoll * k);
  EXPECT_GT(Vec3::Magnitude(ai->directionTurn), 0.0f);
}

TEST_F(AIControllerTest, TurningAwayClimbsTheGoalEveryStepAndReturnsToTheAttackAfterSevenSeconds) {
  AIController* ai = MakePilot();
  ai->AIstate = AIState::TurnPosition;
  ai->timestatetemp = GameManager::globalTime;
  ai->directionTurn = {1, 2, 0};
  // A known starting height lets the climb of the first step be measured.
  ai->flight->PositionTarget = {0, kArenaHeight, 0};
  StepFixed();
  // The speed is read after the step and may differ slightly from the one the step used; the
  // tolerance of 0.5 below leaves room for that.
  const float climb = ai->flight->Speed / ai->flight->SpeedPitch;
  const float y1 = ai->flight->PositionTarget.y;
  EXPECT_NEAR(y1, kArenaHeight + climb, 0.5f);
  StepFixed();
  EXPECT_GT(ai->flight->PositionTarget.y, y1) << "y0 plus Speed / SpeedPitch each step";
  // Two steps and 6.5 s are still under seven seconds; another 0.7 s takes the total past 7.2 s.
  Run(6.5f);
  EXPECT_EQ(ai->AIstate, AIState::TurnPosition);
  Run(0.7f);
  EXPECT_EQ(ai->AIstate, AIState::Attacking);
}

TEST_F(AIControllerTest, OutsideTheArenaOrTooLowThePilotDropsItsTargetAndHeadsForTheCentre) {
  struct Case {
    const char* name;
    Vector3 at;
  };
  const Case cases[] = {
      {"beyond the radius", {0, kArenaHeight, 2400}},
      {"at the floor", {0, -1990, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AIController* ai = MakePilot(c.at);
    // The target itself is well inside the arena, so it is dropped because of where the pilot is.
    ai->myTarget = MakeTarget({300, kArenaHeight, 0});
    ai->AIstate = AIState::Attacking;
    StepFixed();
    EXPECT_EQ(ai->AIstate, AIState::Idle);
    EXPECT_FALSE(ai->myTarget);
    EXPECT_EQ(ai->flight->PositionTarget, arena->centerPosition);
    // Back inside and high enough: patrol again.
    ai->transform().SetPosition({0, kArenaHeight, 0});
    StepFixed(2);
    EXPECT_NE(ai->AIstate, AIState::Idle);
    Destroy(ai->gameObject());
    // MakeTarget appends, so without this the next case would begin with the old target still
    // listed.
    gm->enemyTeam.planes.clear();
    engine.Step(kFrame);
  }
}

TEST_F(AIControllerTest, WithoutAnArenaTheTestUsesTheOriginAndRadius1200) {
  Destroy(arena->gameObject());
  engine.Step(kFrame);
  // 1150 and 1250 lie 50 to either side of the fallback radius of 1200.
  AIController* ai = MakePilot({0, 0, 1150});
  StepFixed();
  EXPECT_NE(ai->AIstate, AIState::Idle);
  ai->transform().SetPosition({0, 0, 1250});
  // Set again so that Idle can only come from the step that follows.
  ai->AIstate = AIState::Attacking;
  StepFixed();
  EXPECT_EQ(ai->AIstate, AIState::Idle);
  EXPECT_EQ(ai->flight->PositionTarget, Vector3(0, 0, 0));
}

TEST_F(AIControllerTest, TheTargetsMotionIsStaticMovingOrFlying) {
  AIController* ai = MakePilot();
  Target* t = MakeTarget({0, kArenaHeight, 1500});
  ai->myTarget = t;
  // The target does not move between the two calls, so the second finds it where the first did.
  ai->TargetBehaviorCal();
  ai->TargetBehaviorCal();
  EXPECT_EQ(ai->targetBehaviour, TargetBehavior::Static);
  // A rise of 0.4 with 10 sideways still counts as Moving, while a further rise of 1.6 with no
  // sideways motion counts as Flying: height decides between them.
  t->transform().SetPosition({10, kArenaHeight + 0.4f, 1500});
  StepFixed();
  EXPECT_EQ(ai->targetBehaviour, TargetBehavior::Moving);
  t->transform().SetPosition({10, kArenaHeight + 2, 1500});
  StepFixed();
  EXPECT_EQ(ai->targetBehaviour, TargetBehavior::Flying);
}

TEST_F(AIControllerTest, SceneryAheadTurnsThePilotAlongItsNormalAtMostOncePerSteeringDelay) {
  AIController* ai = MakePilot();
  ai->doSteering = true;
  // A wall on the scenery layer closer ahead than one second of flight.
  GameObject* wall = GameObject::Create("Wall");
  wall->layer = Layers::kScenery;
  wall->tag = "Scene";
  wall->transform().SetPosition(Ahead(ai, 40));
  // The box is 2 thick and centred 40 ahead, so its near face is at 39. That face looks back along
  // -z, which gives the normal of -1 checked below.
  wall->AddComponent<BoxCollider>()->SetSize({400, 400, 2});
  ai->myTarget = MakeTarget(Ahead(ai, 1500));  // out of range: the attack goes on
  ai->AIstate = AIState::Attacking;
  // Backdating the timer by the delay plus 0.1 s makes the probe due on the very next step.
  ai->timesteertemp = GameManager::globalTime - GameManager::globalAiSteeringDelay - 0.1f;
  StepFixed();
  EXPECT_EQ(ai->AIstate, AIState::TurnPosition);
  EXPECT_NEAR(ai->directionTurn.z, -1, 1e-3f) << "the wall's normal, facing the plane";
  // Probed again only once the delay has passed.
  ai->AIstate = AIState::Attacking;
  StepFixed(5);
  EXPECT_EQ(ai->AIstate, AIState::Attacking);
  // A contact reported by the damage model steers at once.
  ai->Steer();
  EXPECT_EQ(ai->AIstate, AIState::TurnPosition);
}

TEST_F(AIControllerTest, AfterADeathThePilotReturnsToItsSpawnPointFacingTheCentreOnlyWhileTheBattleRuns) {
  const Vector3 spawn = arena->allyRespawnPoint->position();
  AIController* ai = MakePilot(spawn);
  // Moved away from the spawn point, so that being found there later proves the return.
  ai->transform().SetPosition({300, kArenaHeight, 300});
  ai->damageManager->ApplyDamage(1000, 1, 1, 1, nullptr);
  EXPECT_FALSE(ai->Active);
  // The two runs stop 0.1 s before and 0.1 s after the respawn time.
  Run(gm->currentBattleSetup.respawnTime - 0.1f);
  EXPECT_FALSE(ai->Active);
  Run(0.2f);
  EXPECT_TRUE(ai->Active);
  EXPECT_EQ(ai->damageManager->currHP, ai->damageManager->maxHP);
  EXPECT_LT(Vec3::Distance(ai->transform().position(), spawn), 1.0f);
  EXPECT_GT(Vec3::Dot(ai->transform().forward(), Vec3::Normalized(arena->centerPosition - spawn)), 0.9f)
      << "placed facing the centre a few steps ago";

  // Once the battle is over a respawn leaves health and visibility alone but still places it.
  ai->damageManager->ApplyDamage(1000, 1, 1, 1, nullptr);
  // The battle ends after the death but before Respawn is called by hand, so only the respawn sees
  // it as over.
  gm->battleOn = false;
  ai->transform().SetPosition({300, kArenaHeight, 300});
  ai->Respawn(true, false);
  EXPECT_LE(ai->damageManager->currHP, 0);
  EXPECT_FALSE(ai->vizContainer->activeSelf());
  EXPECT_LT(Vec3::Distance(ai->transform().position(), spawn), 1e-3f);
  // No step has run since the placing, so the heading must match almost exactly, unlike the 0.9
  // allowed above.
  EXPECT_GT(Vec3::Dot(ai->transform().forward(), Vec3::Normalized(arena->centerPosition - spawn)), 0.9999f);
}
}  // namespace
