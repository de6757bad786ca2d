// The player's plane in whole battles started as the command line starts them, stepped
// frame by frame so that the test can fly it: on the desktop the held main trigger fires
// and lands hits; with the simulated headset the weapons fire by themselves exactly while an
// enemy sits in the aim cone, turning the head towards an enemy brings it there, and the HUD
// and the pause menu ride the camera rig, where a long look at the settings button pauses;
// the radar overlay shows on the desktop only, and the headset's faster turning ends with its run.
#include "BattleSessionKit.h"
#include "input/VR_ButtonDecorator.h"
#include "plane/GazeCameraManager.h"
#include "plane/RadarSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/xr/VrRuntime.h"
#include "ui/BattlePauseMenu.h"
#include "ui/HudUI.h"

using namespace battle_session;

namespace {
using PlayerBattleTest = BattleSession;
}  // namespace

TEST_F(PlayerBattleTest, HoldingTheMainTriggerFiresEveryAllowedFrameAndLandsHits) {
  Begin({}, R"({"events": [{"t": 0, "type": "button", "name": "Fire1", "down": true}]})");
  auto mouse = std::make_unique<PursuitMouse>();
  PursuitMouse* pursuit = mouse.get();
  InputSystem::Current()->AddDevice(std::move(mouse));
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->vrWeaponHandling);
  const auto* radar = FindObjectOfType<RadarSystem>();
  ASSERT_NE(radar, nullptr);
  EXPECT_TRUE(radar->Show);

  const PlayerStats& stats = *player->stats;
  int shotsAtCheck = stats.Weapon1Shots, risingChecks = 0, checks = 0;
  for (int frame = 0; frame < 60 * 90 && stats.Hits == 0; ++frame) {
    if (player->Active && player->View) {
      float yaw, pitch;
      HeadAnglesTowards(*player->View->dolly, NearestEnemy(*player).direction, yaw, pitch);
      const Quaternion look = player->View->dolly->rotation() * Quat::Euler(pitch, yaw, 0);
      const Vector3 f = player->transform().forward();
      pursuit->axes = {glm::dot(-f, look * Vec3::right), glm::dot(f, look * Vec3::up)};
    }
    Step();
    if (frame % 60 == 59 && player->Active) {
      ++checks;
      if (stats.Weapon1Shots > shotsAtCheck) ++risingChecks;
      shotsAtCheck = stats.Weapon1Shots;
    }
  }
  // One launch command per frame the trigger is held and the plane flies; the launcher's
  // rate decides how many leave, and chasing the enemy brings some onto it.
  EXPECT_TRUE(player->WeaponOneFire);
  EXPECT_GT(checks, 0);
  EXPECT_EQ(risingChecks, checks) << "the shot count rose in every second of flight";
  EXPECT_GT(stats.Hits, 0);
  EXPECT_EQ(stats.Weapon2Shots, 0) << "the second trigger was never pulled";
}

TEST_F(PlayerBattleTest, InAHeadsetLookingAtAnEnemyFiresAndLookingAwayDoesNot) {
  // The head looks a quarter turn to the right from the start: the plane turns away from the
  // enemy it was released facing.
  Begin({"--headset", "sim"}, R"({"events": [{"t": 0, "type": "headset", "yaw": 90, "pitch": 0}]})");
  auto* headset = dynamic_cast<SimulatedHeadset*>(&VrRuntime::Current());
  ASSERT_NE(headset, nullptr);
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->vrWeaponHandling);
  const PlayerStats& stats = *player->stats;

  // Looking away: no shot in any frame with the enemy well outside the cone.
  int outsideFrames = 0;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    const int before = stats.Weapon2Shots;
    const float dot = NearestEnemy(*player).dot;
    Step();
    if (dot < kAimDot - 0.05f && player->Active) {
      ++outsideFrames;
      EXPECT_EQ(stats.Weapon2Shots, before) << "a shot with the enemy off the nose, dot " << dot;
    }
  }
  EXPECT_GT(outsideFrames, 60 * 4) << "the look away turned the plane off the enemy";

  // Looking at the enemy: the plane turns after the head, the enemy comes into the cone, and
  // the weapons fire by themselves in the frames it is there.
  int insideFrames = 0, firingFrames = 0;
  for (int frame = 0; frame < 60 * 30 && firingFrames < 60; ++frame) {
    float yaw = 0, pitch = 0;
    if (player->View && player->View->dolly)
      HeadAnglesTowards(*player->View->dolly, NearestEnemy(*player).direction, yaw, pitch);
    headset->SetHeadAngles(yaw, pitch, 0);
    const int before = stats.Weapon2Shots;
    const float dot = NearestEnemy(*player).dot;
    Step();
    if (dot > kAimDot + 0.05f && player->Active) {
      ++insideFrames;
      if (stats.Weapon2Shots > before) ++firingFrames;
    }
  }
  EXPECT_GE(firingFrames, 60);
  EXPECT_EQ(firingFrames, insideFrames) << "every frame with the enemy in the cone counts a shot";
  EXPECT_EQ(stats.Weapon1Shots, 0) << "no trigger was pulled";
  EXPECT_FALSE(player->WeaponOneFire);
}

TEST_F(PlayerBattleTest, AHeadsetTurnsThePlaneFasterAndTheNextRunWithoutOneDoesNot) {
  Begin({"--headset", "sim"}, "");
  ASSERT_NE(RunToRelease(), nullptr);
  EXPECT_EQ(GameManager::globalVrTurningMultiplier, 3.0f);
  session.reset();
  Begin({}, "");
  ASSERT_NE(RunToRelease(), nullptr);
  EXPECT_EQ(GameManager::globalVrTurningMultiplier, 1.0f);
}

TEST_F(PlayerBattleTest, InAHeadsetTheHudAndPauseMenuRideTheCameraRigAndALookAtTheGearPauses) {
  Begin({"--headset", "sim"}, "");
  auto* headset = dynamic_cast<SimulatedHeadset*>(&VrRuntime::Current());
  ASSERT_NE(headset, nullptr);
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  Transform* rig = player->View->dolly;
  ASSERT_NE(rig, nullptr);

  HudUI* hud = HudUI::instance;
  ASSERT_NE(hud, nullptr);
  auto* menu = dynamic_cast<BattlePauseMenu*>(hud->pauseMenu.get());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(hud->GetComponent<Canvas>()->renderMode, RenderMode::WorldSpace);
  EXPECT_TRUE(hud->transform().IsChildOf(rig));
  EXPECT_TRUE(menu->transform().IsChildOf(rig));
  // In front of the head: well ahead of the rig, on its axis.
  const Vector3 ahead = rig->InverseTransformPoint(hud->transform().position());
  EXPECT_GT(ahead.z, 1.0f);
  EXPECT_NEAR(ahead.x, 0, 1e-3f);
  // The gaze reticle turns with the head and shows in headset mode.
  const auto* reticle = player->View->GetComponentInChildren<GazeCameraManager>();
  ASSERT_NE(reticle, nullptr);
  ASSERT_TRUE(reticle->reticle);
  EXPECT_TRUE(reticle->reticle->enabled());
  // The radar is a screen overlay, which a headset's view has no place for.
  const auto* radar = FindObjectOfType<RadarSystem>();
  ASSERT_NE(radar, nullptr);
  EXPECT_FALSE(radar->Show);

  // Looking at the settings button long enough pauses; the page stays where it was shown.
  LookAt(*headset, *player->View, *hud->settingsButton->gameObject());
  for (int frame = 0; frame < 60 * 3 && !menu->needsReParent; ++frame) Step();
  ASSERT_TRUE(menu->needsReParent);
  EXPECT_FALSE(GameManager::gm_instance->battleOn);
  EXPECT_TRUE(menu->CG_Settings->gameObject()->activeSelf());
  EXPECT_FALSE(menu->transform().IsChildOf(rig));

  // Looking at "Resume" resumes, and the menu goes back onto the rig.
  LookAt(*headset, *player->View, *menu->cancelButton->gameObject());
  for (int frame = 0; frame < 60 * 3 && menu->needsReParent; ++frame) Step();
  EXPECT_FALSE(menu->needsReParent);
  EXPECT_TRUE(GameManager::gm_instance->battleOn);
  EXPECT_TRUE(menu->transform().IsChildOf(rig));
  EXPECT_FALSE(menu->CG_Settings->gameObject()->activeSelf());
}
