// The special skills in whole battles started as the command line starts them: every
// catalogue plane flown through a 4 v 4 by a pilot that fires its skill whenever it is
// charged, to the battle's end with every plane's numbers finite; and the attacker's missile
// salvo homing on the plane it locked. With CONTRAIL_SKILL_SHOTS set to a folder, pictures of
// every skill at work are written there for looking at.
#include <cmath>
#include <cstdlib>

#include "BattleSessionKit.h"
#include "plane/FlightSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "skills/Skill.h"
#include "skills/SkillScript.h"
#include "weapons/DamageManager.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

using namespace battle_session;

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class SkillBattle : public BattleSession {
 protected:
  // The pilot: steers for the nearest enemy as a head looking at it would, holds the gun, and
  // holds the second trigger whenever the skill is armed.
  void Fly(PlayerController& player) {
    if (!mouse_) {
      auto m = std::make_unique<PursuitMouse>();
      mouse_ = m.get();
      auto c = std::make_unique<TestControls>();
      controls_ = c.get();
      InputSystem::Current()->AddDevice(std::move(m));
      InputSystem::Current()->AddDevice(std::move(c));
    }
    if (player.Active && player.View) {
      float yaw, pitch;
      HeadAnglesTowards(*player.View->dolly, NearestEnemy(player).direction, yaw, pitch);
      const Quaternion look = player.View->dolly->rotation() * Quat::Euler(pitch, yaw, 0);
      const Vector3 f = player.transform().forward();
      mouse_->axes = {glm::dot(-f, look * Vec3::right), glm::dot(f, look * Vec3::up)};
    }
    controls_->buttons["Fire1"] = true;
    controls_->buttons["Fire2"] = player.weapon && player.weapon->SkillArmed;
  }
  // Every plane's flight and health numbers are finite.
  static void ExpectFinite() {
    for (const char* tag : {"Ally", "Enemy"}) {
      for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) {
        const PlaneManager* p = go->GetComponent<PlaneManager>();
        if (!p || !p->flight) continue;
        const FlightSystem& f = *p->flight;
        ASSERT_TRUE(Finite(go->transform().position())) << go->name;
        ASSERT_TRUE(std::isfinite(f.Speed) && std::isfinite(f.SpeedMax) && std::isfinite(f.MoveSpeed)) << go->name;
        if (f.planebod) {
          ASSERT_TRUE(Finite(f.planebod->velocity())) << go->name;
        }
        if (p->damageManager) {
          ASSERT_GE(p->damageManager->ArmDur, 1) << go->name;
        }
      }
    }
  }
  PursuitMouse* mouse_ = nullptr;
  TestControls* controls_ = nullptr;
};

class EveryPlaneSkill : public SkillBattle, public ::testing::WithParamInterface<int> {};

TEST_P(EveryPlaneSkill, AFourAgainstFourFlownWithTheSkillFiredWheneverChargedEndsWithEverythingFinite) {
  Begin({"--allies", "4", "--enemies", "4", "--goals", "3", "--plane", std::to_string(GetParam())}, "");
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  const Skill* skill = player->weapon ? player->weapon->skill : nullptr;
  ASSERT_NE(skill, nullptr);
  const SkillScript* script = skill->skillScript;
  ASSERT_NE(script, nullptr) << "every catalogue plane has a scripted skill";
  const GameManager* gm = GameManager::gm_instance;
  int runs = 0;
  bool wasRunning = false;
  // The pilot earns its charges by kills; so that every skill is fired several times, the
  // test also hands it a charge whenever it has gone ten seconds without one.
  float idle = 0;
  for (int frame = 0; frame < 60 * 1200 && gm->battleOn; ++frame) {
    Fly(*player);
    Step();
    if (script->running() && !wasRunning) ++runs;
    wasRunning = script->running();
    idle = player->weapon->SkillReady || script->running() ? 0 : idle + kFrame;
    if (idle > 10 && player->Active) {
      player->ReadySkillButton();
      idle = 0;
    }
    if (frame % 30 == 0) ExpectFinite();
    if (HasFatalFailure()) return;
  }
  ExpectFinite();
  EXPECT_FALSE(gm->battleOn) << "the battle ended";
  const int best = std::max(gm->allyTeam.currentScore, gm->enemyTeam.currentScore);
  EXPECT_EQ(best, 3) << "one side reached the goal";
  EXPECT_GE(runs, 2) << skill->SkillName();
  EXPECT_EQ(player->stats->SkillShots, runs) << "each shot started one run";
}

INSTANTIATE_TEST_SUITE_P(Planes, EveryPlaneSkill, ::testing::Range(0, 8));

// The attacker's skill fires its salvo through the hold; the missiles home on the plane the
// salvo's launcher locked, held well off the nose where shots flying straight would miss it.
TEST_F(SkillBattle, TheSalvosMissilesHomeOnTheLockedPlane) {
  Begin({"--plane", "5"}, "");
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  ASSERT_STREQ(player->weapon->skill->SkillName(), "HawgWild");
  WeaponLauncher* salvo = player->weapon->skill->launcher;
  ASSERT_NE(salvo, nullptr);
  ASSERT_EQ(salvo->possibleTargets.size(), 1u) << "the battle gave the salvo the enemies";
  PlaneManager* enemy = salvo->possibleTargets[0].plane.get();
  ASSERT_NE(enemy, nullptr);
  // The enemy held still 400 units out, 15 degrees right of the player's path.
  const Vector3 at = player->transform().position() + player->transform().rotation() * Vector3(0.26f, 0, 0.97f) * 400.0f;
  auto pin = [&] {
    enemy->transform().SetPosition(at);
    if (enemy->flight && enemy->flight->planebod) enemy->flight->planebod->SetVelocity(Vec3::zero);
  };
  const PlayerStats& stats = *player->stats;
  const int hitsBefore = stats.Hits;
  ASSERT_TRUE(StepUntil([&] { pin(); return salvo->possibleTargets[0].lockAmount >= 1; }, 6)) << "locked";
  player->ReadySkillButton();
  ASSERT_TRUE(StepUntil([&] { pin(); return player->weapon->SkillArmed; }, 2));
  auto controls = std::make_unique<TestControls>();
  controls->buttons["Fire2"] = true;
  InputSystem::Current()->AddDevice(std::move(controls));
  const int ammo = salvo->Ammo;
  ASSERT_TRUE(StepUntil([&] { pin(); return salvo->Ammo < ammo; }, 2)) << "the salvo fired";
  EXPECT_EQ(salvo->target ? salvo->target->plane.get() : nullptr, enemy) << "its missiles were given the target";
  StepUntil([&] { pin(); return stats.Hits > hitsBefore; }, 8);
  EXPECT_GT(stats.Hits, hitsBefore) << "the missiles turned onto the plane off the nose";
}

// Not a check: pictures of each plane's skill at work, off-screen, written when
// CONTRAIL_SKILL_SHOTS names a folder. An enemy is brought in front so that a skill aimed at
// the other side, or a ram, has something to show on.
class SkillPictures : public SkillBattle, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    SkillBattle::TearDown();
    window_.reset();
  }
  std::unique_ptr<Window> window_;
};

TEST_P(SkillPictures, WritesPicturesOfTheSkillAtWork) {
  const char* folder = std::getenv("CONTRAIL_SKILL_SHOTS");
  if (!folder) GTEST_SKIP() << "set CONTRAIL_SKILL_SHOTS to a folder to write pictures of every skill";
  Begin({"--plane", std::to_string(GetParam()), "--enemies", "2"}, "");
  WindowOptions options;
  options.width = 960;
  options.height = 540;
  options.hidden = true;
  std::string error;
  window_ = Window::Create(options, error);
  ASSERT_TRUE(window_) << error;
  auto* renderer = session->engine().AddSystem(std::make_unique<Renderer>(*window_));
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  const Skill* skill = player->weapon->skill;
  GameObject* enemy = GameObject::FindGameObjectsWithTag("Enemy").front();
  const Vector3 ahead = player->transform().position() + player->transform().forward() * 45.0f + Vector3(6, 3, 0);
  enemy->transform().SetPositionAndRotation(ahead, player->transform().rotation());
  player->ReadySkillButton();
  Step(70);
  auto controls = std::make_unique<TestControls>();
  TestControls* held = controls.get();
  held->buttons["Fire2"] = true;
  InputSystem::Current()->AddDevice(std::move(controls));
  StepUntil([&] { return player->stats->SkillShots > 0; }, 1);
  held->buttons["Fire2"] = false;  // let go once it fired, or the held trigger fires the second weapon
  const double t = Time::timeAsDouble;
  const std::string prefix = std::string(folder) + "/skill_" + std::to_string(GetParam()) + "_" + skill->SkillName();
  renderer->ScheduleScreenshots(prefix, {t + 0.2, t + 0.6, t + 1.4});
  Step(100);
  EXPECT_EQ(renderer->screenshotsPending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Planes, SkillPictures, ::testing::Range(0, 8));
}  // namespace
