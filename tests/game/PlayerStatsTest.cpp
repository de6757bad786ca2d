// The player's statistics: score and kills, the kills that charge the skill (not counted while
// it is ready), the reset of a restart, and a statistics component on a plane that is not the
// player's.
#include "PlayerControllerTestKit.h"
#include "platform/core/Debug.h"

namespace {
class PlayerStatsTest : public PlayerFixture {};

TEST_F(PlayerStatsTest, ThirdCountedKillReadiesTheSkillAndKillsWhileReadyDoNotCount) {
  // The second argument is the number of kills that charges the skill: with 3, the first two calls
  // leave SkillReady false and the third sets it.
  MakePlayer(true, 3);
  stats->AddScore(250);
  stats->AddScore(250);
  EXPECT_FALSE(weapons->SkillReady);
  EXPECT_EQ(stats->TempVictories, 2);
  stats->AddScore(250);
  EXPECT_TRUE(weapons->SkillReady);
  // Two more kills while ready: Kills reaches 5 and Score 5 * 250 = 1250, but TempVictories stays
  // at 3.
  stats->AddScore(250);
  stats->AddScore(250);
  EXPECT_EQ(stats->TempVictories, 3) << "kills while ready are not counted towards the skill";
  EXPECT_EQ(stats->Kills, 5);
  EXPECT_EQ(stats->Score, 1250);
}

TEST_F(PlayerStatsTest, SkillFiredStartsTheCountAgain) {
  MakePlayer(true, 2);
  stats->AddScore(250);
  stats->AddScore(250);
  Run(1.1f);
  // An assertion that stops the test, because the counts below mean something only if FireSkill
  // has an armed skill to fire.
  ASSERT_TRUE(weapons->SkillArmed);
  player->FireSkill();
  EXPECT_EQ(stats->TempVictories, 0);
  EXPECT_EQ(stats->SkillShots, 1);
  stats->AddScore(250);
  EXPECT_EQ(stats->TempVictories, 1);
  EXPECT_FALSE(weapons->SkillReady);
}

TEST_F(PlayerStatsTest, ResetClearsEveryCounterAndTheSkill) {
  MakePlayer(true, 1);
  stats->AddScore(250);
  // The kill above already made Score, Kills and TempVictories nonzero; the remaining counters are
  // set by hand so that Reset has something to clear in each.
  stats->Hits = 7;
  stats->Weapon1Shots = 30;
  stats->Weapon2Shots = 4;
  stats->SkillShots = 2;
  ASSERT_TRUE(weapons->SkillReady);
  stats->Reset();
  for (int v : {stats->Score, stats->Kills, stats->Hits, stats->Weapon1Shots, stats->Weapon2Shots, stats->SkillShots,
                stats->TempVictories})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(stats->TargetVictories, 1) << "the charge is the skill's, not a counter";
  EXPECT_FALSE(weapons->SkillReady);
  EXPECT_FALSE(Shown(hud->skillWeapon));
}

TEST_F(PlayerStatsTest, OnAPlaneThatIsNotThePlayersLogsAndCountsOnlyScore) {
  // Messages left from earlier would break the check for exactly one error.
  Debug::ClearMessages();
  PlayableController* plane = MakePlane<PlayableController>();
  // Named before the first frame, since the logged error begins with the object's name.
  plane->gameObject()->name = "Stray";
  auto* s = plane->gameObject()->AddComponent<PlayerStats>();
  Frames(1);
  std::vector<std::string> errors;
  for (const LogMessage& m : Debug::Messages())
    if (m.level == LogLevel::Error) errors.push_back(m.text);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Stray PlayerStats can't find PlayerController");
  s->AddScore(250);
  EXPECT_EQ(s->Kills, 1);
}
}  // namespace
