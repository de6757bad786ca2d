// The battle player's combat awareness in whole battles: the edge arrow finds an enemy behind
// the camera, the cycle button moves the lock between enemies ahead, an enemy on the tail
// raises the warning, the arena edge counts down and turns a plane back in, and W steers in
// mouse mode.
#include "BattleSessionKit.h"
#include "game/ArenaManager.h"
#include "plane/ArenaBoundary.h"
#include "plane/FlightSystem.h"
#include "plane/TargetFinder.h"
#include "platform/core/Snapshot.h"
#include "platform/physics/Rigidbody.h"
#include "ui/CombatHud.h"
#include "ui/HudUI.h"
#include "weapons/ProjectileBase.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

#include <nlohmann/json.hpp>

using namespace battle_session;

namespace {
using CombatAwarenessTest = BattleSession;

// Puts a plane at `at` with its nose along `forward`, as if it had flown there.
void Place(PlaneManager& plane, const Vector3& at, const Vector3& forward) {
  const Quaternion q = Quat::LookRotation(glm::normalize(forward), Vec3::up);
  if (FlightSystem* f = plane.flight) {
    f->mainRot = q;
    f->roll = f->pitch = f->yaw = 0;
    if (Rigidbody* body = f->planebod) {
      body->SetPosition(at);
      body->SetRotation(q);
      body->SetVelocity(q * Vec3::forward * f->MoveSpeed);
    }
  }
  plane.transform().SetPosition(at);
  plane.transform().SetRotation(q);
}

std::vector<PlaneManager*> Enemies() {
  std::vector<PlaneManager*> out;
  for (const Ref<PlaneManager>& p : GameManager::gm_instance->enemyTeam.planes)
    if (p && p->Active) out.push_back(p.get());
  return out;
}

CombatHud* Marks() { return HudUI::instance ? HudUI::instance->GetComponentInChildren<CombatHud>() : nullptr; }
}  // namespace

TEST_F(CombatAwarenessTest, AnEnemyBehindTheCameraGetsAnEdgeArrowPointingAtIt) {
  Begin({}, "");
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(Marks(), nullptr);
  std::vector<PlaneManager*> enemies = Enemies();
  ASSERT_FALSE(enemies.empty());
  const Transform& me = player->transform();
  // Behind and to the right: the arrow sits on the right half of the screen and leans down.
  Place(*enemies[0], me.position() - me.forward() * 300.0f + me.right() * 120.0f, me.forward());
  Step(2);
  const CombatHud& marks = *Marks();
  ASSERT_TRUE(marks.arrowShown);
  EXPECT_EQ(marks.arrowTarget, enemies[0]->gameObject()->name);
  EXPECT_GT(std::cos(marks.arrowAngle * Mathf::Deg2Rad), 0.2f) << "points right, angle " << marks.arrowAngle;
  EXPECT_GT(marks.arrow.x, 640.0f);
  EXPECT_NEAR(marks.arrowDistance, 323.0f, 30.0f);
  EXPECT_FALSE(marks.leadShown) << "no lead marker for an enemy behind";

  // Left of the camera the arrow swaps sides.
  Place(*enemies[0], me.position() - me.forward() * 300.0f - me.right() * 160.0f, me.forward());
  Step(2);
  ASSERT_TRUE(marks.arrowShown);
  EXPECT_LT(std::cos(marks.arrowAngle * Mathf::Deg2Rad), -0.2f) << "points left, angle " << marks.arrowAngle;
  EXPECT_LT(marks.arrow.x, 640.0f);

  // Straight ahead and in view it needs no arrow, and the lead marker shows instead.
  Place(*enemies[0], me.position() + me.forward() * 250.0f, me.forward());
  Step(2);
  EXPECT_FALSE(marks.arrowShown);
  EXPECT_TRUE(marks.leadShown);
  EXPECT_TRUE(marks.reticleShown);
}

TEST_F(CombatAwarenessTest, TheCycleButtonMovesTheLockToAnotherEnemyInFront) {
  Begin({"--enemies", "3"}, "");
  auto device = std::make_unique<TestControls>();
  TestControls* controls = device.get();
  InputSystem::Current()->AddDevice(std::move(device));
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  TargetFinder* finder = player->GetComponent<TargetFinder>();
  ASSERT_NE(finder, nullptr);
  std::vector<PlaneManager*> enemies = Enemies();
  ASSERT_EQ(enemies.size(), 3u);
  const Transform& me = player->transform();
  const Vector3 p = me.position(), f = me.forward(), r = me.right();
  // Two ahead, one nearly dead ahead and one off to the side; the third behind.
  Place(*enemies[0], p + f * 400.0f + r * 150.0f, f);
  Place(*enemies[1], p + f * 400.0f + r * 10.0f, f);
  Place(*enemies[2], p - f * 400.0f, f);
  auto press = [&] {
    controls->buttons["CycleTarget"] = true;
    Step();
    controls->buttons["CycleTarget"] = false;
    Step();
  };
  EXPECT_EQ(finder->lockTarget.get(), nullptr);
  press();
  EXPECT_EQ(finder->lockTarget.get(), enemies[1]) << "first the one most nearly straight ahead";
  EXPECT_EQ(finder->guide, enemies[1]);
  press();
  EXPECT_EQ(finder->lockTarget.get(), enemies[0]) << "then the next one in front";
  press();
  EXPECT_EQ(finder->lockTarget.get(), enemies[1]) << "and round again, never the one behind";
  // The launchers know the choice: a full lock on it is shot at first.
  for (WeaponLauncher* l : player->weapon->WeaponLists) EXPECT_EQ(l->preferredTarget.get(), enemies[1]);
}

TEST_F(CombatAwarenessTest, AnEnemyClosingFromBehindRaisesTheWarning) {
  Begin({}, "");
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  TargetFinder* finder = player->GetComponent<TargetFinder>();
  ASSERT_NE(finder, nullptr);
  std::vector<PlaneManager*> enemies = Enemies();
  ASSERT_FALSE(enemies.empty());
  const Transform& me = player->transform();
  // Far behind: no warning yet.
  Place(*enemies[0], me.position() - me.forward() * 900.0f, me.forward());
  Step(2);
  EXPECT_EQ(finder->warning, TargetFinder::Warning::none);
  // Closed in to firing range, nose on the player.
  Place(*enemies[0], me.position() - me.forward() * 200.0f, me.forward());
  Step(2);
  EXPECT_EQ(finder->warning, TargetFinder::Warning::tail);
  ASSERT_NE(Marks(), nullptr);
  EXPECT_TRUE(Marks()->warningArrowShown);
  EXPECT_LT(std::sin(Marks()->warningAngle * Mathf::Deg2Rad), -0.5f) << "the arrow points down, behind";
  // Near but flying across, not at the player: no warning.
  Place(*enemies[0], me.position() - me.forward() * 200.0f, me.right());
  Step(2);
  EXPECT_EQ(finder->warning, TargetFinder::Warning::none);
}

TEST_F(CombatAwarenessTest, AMissileHomingOnThePlaneOutranksAnEnemyOnTheTail) {
  Begin({}, "");
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  TargetFinder* finder = player->GetComponent<TargetFinder>();
  ASSERT_NE(finder, nullptr);
  std::vector<PlaneManager*> enemies = Enemies();
  ASSERT_FALSE(enemies.empty());
  const Transform& me = player->transform();
  Place(*enemies[0], me.position() - me.forward() * 200.0f, me.forward());
  Step(2);
  ASSERT_EQ(finder->warning, TargetFinder::Warning::tail) << "the parked missiles of every pool do not count";

  ProjectileBase* missile = nullptr;
  for (ProjectileBase* m : ProjectileBase::All())
    if (!m->isActive && !m->gameObject()->isPrototype() && m->tag() == "Missle") missile = m;
  ASSERT_NE(missile, nullptr);
  const Vector3 from = me.position() - me.forward() * 350.0f;
  missile->Begin(enemies[0], player, me.forward(), from, Vec3::zero, 0);
  Step();
  EXPECT_EQ(finder->warning, TargetFinder::Warning::missile);
  EXPECT_LT(glm::length(finder->threatPosition - missile->transform().position()), 1e-3f);

  // One homing on another plane warns no one here.
  missile->Target = enemies[0];
  Step();
  EXPECT_EQ(finder->warning, TargetFinder::Warning::tail);
}

TEST_F(CombatAwarenessTest, APlaneFlyingOutOfTheArenaIsWarnedAndTurnedBackIn) {
  Begin({}, "");
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  const ArenaManager* arena = ArenaManager::instance.get();
  ASSERT_NE(arena, nullptr);
  ArenaBoundary* edge = player->GetComponent<ArenaBoundary>();
  ASSERT_NE(edge, nullptr);
  const Vector3 c = arena->centerPosition;
  const Vector3 out{1, 0, 0};
  Place(*player, c + out * (arena->battleRadius - 100), out);
  player->View->DollyCamera(true);

  ASSERT_TRUE(StepUntil([&] { return edge->outside; }, 10)) << "the plane never got past the edge";
  EXPECT_EQ(edge->CountdownShown(), 5);
  EXPECT_FALSE(edge->turningBack);
  nlohmann::json hud = Snapshot::Take()["hud"];
  EXPECT_TRUE(hud["arena_edge"]["shown"].get<bool>());
  EXPECT_EQ(hud["arena_edge"]["countdown"], 5);

  int seconds = 0;
  while (edge->outside && seconds < 30) {
    Step(60);
    ++seconds;
    if (seconds < 4) {
      EXPECT_FALSE(edge->turningBack) << "turned before the countdown ran out";
    }
  }
  EXPECT_FALSE(edge->outside) << "still outside after 30 s";
  EXPECT_LE(seconds, static_cast<int>(edge->returnSeconds) + 8) << "back inside within the countdown and a few seconds";
  EXPECT_LE(arena->DistanceFromCenter(player->transform().position()), arena->battleRadius);
}

TEST_F(CombatAwarenessTest, HoldingWInMouseModePitchesThePlane) {
  Begin({}, "");
  auto device = std::make_unique<TestControls>();
  TestControls* controls = device.get();
  InputSystem::Current()->AddDevice(std::move(device));
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(GameManager::gm_instance->gameplayMode, GameManager::GameplayMode::mouse);
  auto noseAfter = [&](bool w, bool s) {
    const Vector3 f0 = player->transform().forward();
    Place(*player, player->transform().position(), {f0.x, 0, f0.z});
    controls->keys[KeyCode::W] = w;
    controls->keys[KeyCode::S] = s;
    Step(45);
    controls->keys[KeyCode::W] = controls->keys[KeyCode::S] = false;
    return player->transform().forward().y;
  };
  const float level = noseAfter(false, false);
  const float withW = noseAfter(true, false);
  const float withS = noseAfter(false, true);
  EXPECT_NEAR(level, 0.0f, 0.05f) << "hands off, the nose stays level; W " << withW << ", S " << withS;
  EXPECT_GT(std::fabs(withW), 0.15f) << "W pitched the nose";
  EXPECT_LT(withW * withS, 0.0f) << "S pitches the other way: W " << withW << ", S " << withS << ", level " << level;
}
