// The player's battle plane: fire inputs and trigger thresholds, the secondary trigger
// reserved for the skill once earned, arming, the HUD buttons, the headset's look-to-shoot
// switching in at the next frame, death and respawn, and a plane without statistics.
#include "PlayerControllerTestKit.h"

namespace {
class PlayerControllerTest : public PlayerFixture {};

TEST_F(PlayerControllerTest, FindsItsPartsAndShowsTheWeaponsNotTheSkill) {
  MakePlayer();
  EXPECT_EQ(player->weapon, weapons);
  EXPECT_EQ(player->stats, stats);
  EXPECT_FALSE(player->vrWeaponHandling);
  EXPECT_EQ(weapons->play, player);
  EXPECT_TRUE(Shown(hud->secondWeapon));
  EXPECT_FALSE(Shown(hud->skillWeapon)) << "no skill earned yet";
  // Taken over from the skill's SkillVictories, which MakePlayer sets to 3 by default.
  EXPECT_EQ(stats->TargetVictories, 3);
}

TEST_F(PlayerControllerTest, MainTriggerFiresEveryFrameWhileHeldAndStopsOnRelease) {
  MakePlayer();
  Hold("Fire1");
  Frames(5);
  EXPECT_TRUE(player->WeaponOneFire);
  EXPECT_EQ(stats->Weapon1Shots, 5) << "one launch command per frame held";
  Hold("Fire1", false);
  Frames(3);
  EXPECT_FALSE(player->WeaponOneFire);
  EXPECT_EQ(stats->Weapon1Shots, 5);
  EXPECT_EQ(stats->Weapon2Shots, 0);
}

// The threshold itself counts: 0.6 fires and 0.59 does not. The shot counters run on over the
// cases, so each case compares the difference made by its one frame.
TEST_F(PlayerControllerTest, TriggersCountFromSixTenths) {
  MakePlayer();
  struct Case {
    float travel;
    bool fires;
  };
  for (const Case c : {Case{0.0f, false}, Case{0.59f, false}, Case{0.6f, true}, Case{1.0f, true}}) {
    SCOPED_TRACE(c.travel);
    Axis("RightTrigger", c.travel);
    Axis("LeftTrigger", c.travel);
    const int one = stats->Weapon1Shots, two = stats->Weapon2Shots;
    Frames(1);
    EXPECT_EQ(player->WeaponOneFire, c.fires);
    EXPECT_EQ(player->WeaponTwoFire, c.fires);
    EXPECT_EQ(stats->Weapon1Shots - one, c.fires ? 1 : 0);
    EXPECT_EQ(stats->Weapon2Shots - two, c.fires ? 1 : 0);
  }
  Axis("RightTrigger", 0.3f);
  Frames(1);
  EXPECT_FALSE(player->WeaponOneFire) << "let back below the threshold";
}

// The trigger flags follow the input even while the plane is frozen; it is the launch that depends
// on the plane being active.
TEST_F(PlayerControllerTest, FrozenPlaneReadsTheTriggersButFiresNothing) {
  MakePlayer();
  player->Activate(false, true);
  Hold("Fire1");
  Frames(3);
  EXPECT_TRUE(player->WeaponOneFire);
  EXPECT_EQ(stats->Weapon1Shots, 0);
}

TEST_F(PlayerControllerTest, SecondaryTriggerIsTheSkillsOnceEarnedAndFiresOnlyWhenArmed) {
  MakePlayer();
  // Each score of 250 counts as one kill, and three kills meet TargetVictories, which readies the
  // skill without a button.
  for (int i = 0; i < 3; ++i) stats->AddScore(250);
  ASSERT_TRUE(weapons->SkillReady);
  EXPECT_FALSE(weapons->SkillArmed);
  EXPECT_TRUE(Shown(hud->skillWeapon));
  EXPECT_FALSE(Shown(hud->secondWeapon)) << "the skill takes the secondary's place";

  Hold("Fire2");
  // Half of the armTime of 1 s. The trigger already belongs to the skill here, so neither weapon
  // may fire.
  Run(0.5f);
  EXPECT_TRUE(player->WeaponSkillFire);
  EXPECT_FALSE(player->WeaponTwoFire);
  EXPECT_EQ(stats->Weapon2Shots, 0) << "arming: the secondary trigger fires nothing";
  EXPECT_EQ(stats->SkillShots, 0);

  // Now 1.1 s in, just past armTime. The trigger was held all along, so no new press is needed.
  Run(0.6f);
  EXPECT_EQ(stats->SkillShots, 1) << "armed after armTime: the held trigger fires the skill";
  EXPECT_FALSE(weapons->SkillReady);
  EXPECT_FALSE(weapons->SkillArmed);
  EXPECT_EQ(stats->TempVictories, 0);
  EXPECT_TRUE(Shown(hud->secondWeapon));
  EXPECT_FALSE(Shown(hud->skillWeapon));

  Frames(2);
  EXPECT_GT(stats->Weapon2Shots, 0) << "after the skill, the trigger holds the secondary again";
}

TEST_F(PlayerControllerTest, ResetWhileArmingLeavesTheSkillUnarmed) {
  MakePlayer();
  player->ReadySkillButton();
  Run(0.5f);
  player->ResetSkill();
  // Brings the time since the button to 1.5 s, beyond the armTime of 1 s, so an arming that was
  // still running would have finished by now.
  Run(1.0f);
  EXPECT_FALSE(weapons->SkillArmed) << "the arming was stopped with the reset";
  EXPECT_FALSE(weapons->SkillReady);
  Hold("Fire2");
  Frames(1);
  EXPECT_EQ(stats->Weapon2Shots, 1) << "and the secondary trigger is the weapon's again";
}

// Fire1 stays held through both mode changes. The main count standing still under vr, and rising
// by one in the first mouse frame, is thus the scheme's doing and not the input's. The
// look-to-shoot fire is counted in Weapon2Shots.
TEST_F(PlayerControllerTest, HeadsetModeSwitchesTheFiringSchemeAtTheNextFrame) {
  MakePlayer();
  PlayableController* enemy = MakePlane<PlayableController>({0, 100, 80});
  Frames(1);
  // The enemy is 80 ahead of the player's nose and is marked active by hand, so that it can serve
  // as a target.
  enemy->Active = true;
  main->AssignTargetTeam({enemy});
  Hold("Fire1");
  Frames(1);
  ASSERT_EQ(stats->Weapon1Shots, 1);

  gm->SetGameplayMode(Mode::vr, false);
  EXPECT_TRUE(player->vrWeaponHandling);
  const int shots = stats->Weapon1Shots;
  Frames(3);
  EXPECT_EQ(stats->Weapon1Shots, shots) << "the buttons no longer fire";
  EXPECT_EQ(stats->Weapon2Shots, 3) << "look-to-shoot: one counted auto-fire per frame with a plane ahead";

  gm->SetGameplayMode(Mode::mouse, false);
  Frames(1);
  EXPECT_EQ(stats->Weapon1Shots, shots + 1);
}

TEST_F(PlayerControllerTest, HeadsetSkillFiresItselfWhenArmedAndAPlaneIsAhead) {
  MakePlayer();
  PlayableController* enemy = MakePlane<PlayableController>({0, 100, 80});
  Frames(1);
  enemy->Active = true;
  skillLauncher->AssignTargetTeam({enemy});
  second->myIndiciator = WeaponLauncher::IndicatorType::secondary;
  gm->SetGameplayMode(Mode::vr, false);
  player->ReadySkillButton();
  // Past the armTime of 1 s. No button is held in this test, so the shot can come only from the
  // look-to-shoot scheme.
  Run(1.1f);
  EXPECT_EQ(stats->SkillShots, 1);
  EXPECT_FALSE(weapons->SkillReady);
}

TEST_F(PlayerControllerTest, DeathCostsTheCountedKillsAndTheSkill) {
  MakePlayer();
  stats->AddScore(250);
  // Two kills, one short of the three that would ready the skill.
  stats->AddScore(250);
  player->spawnPoint = {300, 100, 0};
  player->Activate(false, false);
  player->Respawn(true, false);
  EXPECT_EQ(stats->TempVictories, 0);
  EXPECT_EQ(stats->Kills, 2) << "the kills themselves stay";
  EXPECT_TRUE(player->Active);
  EXPECT_EQ(player->transform().position(), Vector3(300, 100, 0));
  // The arena stands at (0, 100, 1000), so from the spawn point the plane must look along (−300,
  // 0, 1000).
  const Vector3 toCentre = Vec3::Normalized(Vector3(0, 100, 1000) - Vector3(300, 100, 0));
  EXPECT_LT(Vec3::Angle(player->transform().forward(), toCentre), 0.01f) << "facing the arena's centre";

  // Readies the skill without any kills; the second respawn then has an armed skill to take away.
  player->ReadySkillButton();
  Run(1.2f);
  ASSERT_TRUE(weapons->SkillArmed);
  player->Respawn(true, false);
  EXPECT_FALSE(weapons->SkillArmed);
  EXPECT_FALSE(weapons->SkillReady);
  EXPECT_FALSE(Shown(hud->skillWeapon));
}

TEST_F(PlayerControllerTest, RespawnAfterTheBattleEndedDoesNothing) {
  MakePlayer();
  stats->AddScore(250);
  player->ReadySkillButton();
  player->spawnPoint = {300, 100, 0};
  player->Activate(false, false);
  gm->battleOn = false;
  // With the battle over, Respawn must leave before it touches anything: position, kill count and
  // skill are all checked for their old values.
  player->Respawn(true, false);
  EXPECT_FALSE(player->Active);
  EXPECT_EQ(stats->TempVictories, 1);
  EXPECT_TRUE(weapons->SkillReady) << "the skill state stays as it was";
  EXPECT_EQ(player->transform().position(), Vector3(0, 100, 0));
}

TEST_F(PlayerControllerTest, DeathReturnsTheSameBattleAfterTheRespawnTime) {
  MakePlayer();
  player->spawnPoint = {0, 100, -200};
  player->Activate(false, false);
  player->BeginRespawn();
  // Just short of respawnTime; the next run passes it, at 3.1 s.
  Run(2.9f);
  EXPECT_FALSE(player->Active);
  Run(0.2f);
  EXPECT_TRUE(player->Active) << "respawnTime 3 s: back after 2 s of waiting and 1 s of fade";
  // The plane has been flying again for up to 0.1 s, hence the tolerance of 2 instead of an exact
  // position.
  EXPECT_LT(Vec3::Distance(player->transform().position(), Vector3(0, 100, -200)), 2.0f) << "at the spawn point";
}

TEST_F(PlayerControllerTest, BattleEndingDuringTheWaitCancelsTheRespawn) {
  MakePlayer();
  player->Activate(false, false);
  player->BeginRespawn();
  Run(1.0f);
  gm->battleOn = false;
  // 4 s in all, well past the respawnTime of 3 s, so a wait that was still running would have
  // brought the plane back.
  Run(3.0f);
  EXPECT_FALSE(player->Active);
}

TEST_F(PlayerControllerTest, PlaneWithoutStatisticsStillFiresAndRespawns) {
  MakePlayer(false);
  Hold("Fire1");
  // Without statistics there is no shot counter, so the ammunition has to prove the shot.
  const int ammo = main->Ammo;
  // Moves the game clock on, so the gun's fire-rate gate does not hold back the shot in the next
  // frame.
  GameManager::globalTime = 10;
  Frames(1);
  EXPECT_LT(main->Ammo, ammo) << "the gun fired";
  player->Activate(false, false);
  player->Respawn(true, false);
  EXPECT_TRUE(player->Active);
}
}  // namespace
