// The battle player's combat awareness in whole battles: the edge arrow finds an enemy behind
// the camera, the cycle button moves the lock between enemies ahead, an enemy on the tail
// raises the warning, the arena edge counts down and turns a plane back in, W steers in
// mouse mode, the HUD shows the player's real values from its first frame, and the two sides
// keep one colour on the markers, the radar and the score box.
#include "BattleSessionKit.h"
#include "game/ArenaManager.h"
#include "input/VR_ButtonDecorator.h"
#include "plane/ArenaBoundary.h"
#include "plane/FlightSystem.h"
#include "plane/RadarSystem.h"
#include "plane/SideColours.h"
#include "plane/ThreeDIndicator.h"
#include "plane/TargetFinder.h"
#include "platform/core/Snapshot.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/CatalogueRecords.h"
#include "weapons/DamageManager.h"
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

TEST_F(CombatAwarenessTest, TheHudShowsThePlayersValuesFromItsFirstShownFrame) {
  Begin({}, "");
  // The arena (and its HUD) is up a few frames before the planes are made.
  bool sawHudWithoutPlayer = false;
  HudUI* hud = nullptr;
  for (int i = 0; i < 60 * 10; ++i) {
    Step();
    hud = HudUI::instance;
    if (!hud) continue;
    const CanvasGroup* group = hud->hudCanvas.get();
    ASSERT_NE(group, nullptr);
    const PlayerController* player = FindObjectOfType<PlayerController>();
    if (!player) sawHudWithoutPlayer = true;
    if (group->alpha > 0) break;
  }
  ASSERT_NE(hud, nullptr);
  ASSERT_GT(hud->hudCanvas->alpha, 0.0f) << "the HUD shows once the player's plane is in";
  EXPECT_TRUE(sawHudWithoutPlayer) << "the case this guards: a HUD waiting for its plane";
  const PlayerController* player = FindObjectOfType<PlayerController>();
  ASSERT_NE(player, nullptr);
  const DamageManager* damage = player->GetComponent<DamageManager>();
  ASSERT_NE(damage, nullptr);
  ASSERT_GT(damage->currARM, 0) << "a plane with armour, so that a placeholder 0 shows as wrong";
  EXPECT_EQ(hud->armDisplay.txt->text, std::to_string(damage->currARM));
  EXPECT_EQ(hud->hpDisplay.txt->text, std::to_string(damage->currHP));
  EXPECT_TRUE(hud->mainWeapon.container->activeSelf());
  EXPECT_TRUE(hud->secondWeapon.container->activeSelf());
  EXPECT_FALSE(hud->skillWeapon.container->activeSelf()) << "the skill starts unearned: two weapons, not three";
  ASSERT_NE(player->planeConfig, nullptr);
  EXPECT_EQ(hud->mainWeapon.weaponButton->myButtonImage->sprite, player->planeConfig->basicAttack);
  EXPECT_EQ(hud->secondWeapon.weaponButton->myButtonImage->sprite, player->planeConfig->secondaryAttack);
}

TEST_F(CombatAwarenessTest, EachSideHasOneColourOnMarkersRadarAndScoreBoxAndTheRadarHidesTheSky) {
  Begin({"--allies", "2", "--enemies", "2"}, "");
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  const GameManager& gm = *GameManager::gm_instance;
  auto marker = [](const Ref<PlaneManager>& p) { return p && p->indicator ? p->indicator : nullptr; };
  const ThreeDIndicator* ally = marker(gm.allyTeam.planes.at(1));
  const ThreeDIndicator* enemy = marker(gm.enemyTeam.planes.at(0));
  ASSERT_NE(ally, nullptr);
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(ally->baseColor, SideColours::kAlly);
  EXPECT_EQ(ally->lockColor, SideColours::kAlly);
  EXPECT_EQ(enemy->lockColor, SideColours::kEnemy);

  const RadarSystem* radar = player->GetComponentInChildren<RadarSystem>();
  ASSERT_NE(radar, nullptr);
  ASSERT_EQ(radar->EnemyTag.size(), radar->Navtexture.size());
  for (size_t i = 0; i < radar->EnemyTag.size(); ++i) {
    const Texture* icon = radar->Navtexture[i].get();
    ASSERT_NE(icon, nullptr) << radar->EnemyTag[i];
    const Color c = icon->GetPixel(icon->width() / 2, icon->height() / 2);
    const Color& side = radar->EnemyTag[i] == "Ally" ? SideColours::kAlly : SideColours::kEnemy;
    EXPECT_NEAR(c.r, side.r, 1.5f / 255) << radar->EnemyTag[i] << " blip";
    EXPECT_NEAR(c.g, side.g, 1.5f / 255) << radar->EnemyTag[i] << " blip";
    EXPECT_NEAR(c.b, side.b, 1.5f / 255) << radar->EnemyTag[i] << " blip";
  }

  // A bright cloud behind the radar must not wash out its blips: the backing under them is
  // dark and mostly opaque in the middle.
  const Texture* back = radar->NavBack.get();
  ASSERT_NE(back, nullptr);
  const Color middle = back->GetPixel(back->width() / 2, back->height() / 2);
  EXPECT_GE(middle.a * radar->Alpha, 0.5f);
  EXPECT_LE(middle.r + middle.g + middle.b, 0.5f);

  const HudUI* hud = HudUI::instance;
  ASSERT_NE(hud, nullptr);
  const Image* allyStripe = nullptr;
  const Image* enemyStripe = nullptr;
  for (const Image* image : hud->GetComponentsInChildren<Image>(true)) {
    if (image->gameObject()->name == "Ally Score Stripe") allyStripe = image;
    if (image->gameObject()->name == "Enemy Score Stripe") enemyStripe = image;
  }
  ASSERT_NE(allyStripe, nullptr);
  ASSERT_NE(enemyStripe, nullptr);
  EXPECT_EQ(allyStripe->color, SideColours::kAlly);
  EXPECT_EQ(enemyStripe->color, SideColours::kEnemy);
}

// Flown hands-off into a mountainside, the plane was held there by the slope for good: unhurt
// after the first contact, going nowhere. It must come free and fly on.
TEST_F(CombatAwarenessTest, APlaneFlownIntoAMountainsideDoesNotStickToIt) {
  Begin({}, "");
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  ArenaBoundary* edge = player->GetComponent<ArenaBoundary>();
  ASSERT_NE(edge, nullptr);
  // A slope of the altitude arena, rising ahead of a plane flying east.
  const Vector3 east = glm::normalize(Vector3{0.98f, 0, -0.17f});
  const Vector3 start{1000, 360, -1120};
  Place(*player, start, east);
  player->View->DollyCamera(true);
  ASSERT_GT(edge->FloorAt(start + east * 120.0f), start.y) << "the ground ahead must rise above the plane";

  Vector3 last = player->transform().position();
  float stillSeconds = 0, longestStill = 0;
  for (int i = 0; i < 60 * 12 && player->Active; ++i) {
    Step();
    const Vector3 p = player->transform().position();
    stillSeconds = glm::length(p - last) < 0.2f ? stillSeconds + kFrame : 0;
    longestStill = std::max(longestStill, stillSeconds);
    last = p;
  }
  EXPECT_LT(longestStill, 2.0f) << "held still against the slope";
  if (player->Active) {
    EXPECT_GT(glm::length(player->transform().position() - start), 300.0f) << "the plane flew on";
  }
}
