// A skill that is a launcher's shot: its launcher locks on with the plane's own weapons though
// it is not among them, and the skill is spent only when a shot leaves, on the desktop and
// with a headset, where a plane in the cone without a full lock fires nothing.
#include "PlayerControllerTestKit.h"
#include "plane/PlayerStats.h"

namespace {
class WeaponSkillTest : public PlayerFixture {
 protected:
  // An armed weapon skill whose launcher locks on, and a plane straight ahead.
  void SetUpArmed() {
    MakePlayer(true, 1);
    enemy = MakePlane<PlayableController>({0, 100, 80});
    Frames(1);
    enemy->Active = true;
    skillLauncher->doTargetLock = true;
    skillLauncher->FireRate = 0.1f;
    skillLauncher->AssignTargetTeam({enemy});
    second->myIndiciator = WeaponLauncher::IndicatorType::secondary;
    stats->TempVictories = 1;  // the kill that charged it
    player->ReadySkillButton();
    Run(1.1f);
    ASSERT_TRUE(weapons->SkillArmed);
  }
  float Lock() const { return skillLauncher->possibleTargets.at(0).lockAmount; }

  PlayableController* enemy = nullptr;
};

TEST_F(WeaponSkillTest, TheSkillLauncherLocksOnAlongWithTheWeapons) {
  MakePlayer();
  enemy = MakePlane<PlayableController>({0, 100, 80});
  Frames(1);
  enemy->Active = true;
  skillLauncher->doTargetLock = true;
  skillLauncher->AssignTargetTeam({enemy});
  ASSERT_EQ(Lock(), 0);
  Run(0.5f);
  // 0.5 per second times the game's rate of 1.5, counted in frame times once per physics step.
  EXPECT_GT(Lock(), 0.25f);
  Run(2.0f);
  EXPECT_EQ(Lock(), 1) << "fully locked: its missiles home";
  EXPECT_EQ(skillLauncher->FindBestTarget(true)->plane.get(), enemy);
}

TEST_F(WeaponSkillTest, HeadsetSkillWithAPlaneAheadButNoFullLockIsNotSpent) {
  SetUpArmed();
  skillLauncher->lockRate = 0;  // the lock stays where it is
  skillLauncher->possibleTargets[0].lockAmount = 0.5f;
  skillLauncher->decayRate = 0;
  const int ammo = skillLauncher->Ammo;
  gm->SetGameplayMode(Mode::vr, false);
  Frames(10);
  EXPECT_EQ(skillLauncher->Ammo, ammo) << "nothing left the launcher";
  EXPECT_EQ(stats->SkillShots, 0);
  EXPECT_TRUE(weapons->SkillArmed) << "the skill waits for its lock";
  EXPECT_TRUE(weapons->SkillReady);

  skillLauncher->possibleTargets[0].lockAmount = 1;
  Frames(1);
  EXPECT_EQ(skillLauncher->Ammo, ammo - 1);
  EXPECT_EQ(stats->SkillShots, 1);
  EXPECT_FALSE(weapons->SkillArmed);
}

TEST_F(WeaponSkillTest, DesktopSkillHeldBackByItsLauncherStaysArmed) {
  SetUpArmed();
  skillLauncher->Ammo = 0;  // empty, and not endless: the shot is held back
  skillLauncher->InfinityAmmo = false;
  skillLauncher->ReloadTime = 100;
  Hold("Fire2");
  Frames(5);
  EXPECT_EQ(stats->SkillShots, 0);
  EXPECT_TRUE(weapons->SkillArmed) << "not spent";
  EXPECT_EQ(stats->TempVictories, 1) << "the charge is kept";

  skillLauncher->Ammo = 1;
  skillLauncher->Reloading = false;
  Frames(1);
  EXPECT_EQ(stats->SkillShots, 1);
  EXPECT_FALSE(weapons->SkillArmed);
  EXPECT_EQ(stats->TempVictories, 0);
}
}  // namespace
