// The battle's set-up and match flow in a small test arena: which planes each side gets, how
// they are painted, tagged and placed, the countdown, scoring, the exact-goal victory and
// the restart.
#include <string>

#include "BattleTestKit.h"
#include "plane/PlayerStats.h"
#include "platform/render/Material.h"
#include "platform/ui/Text.h"
#include "weapons/ParticlePool.h"

namespace {
// Builds battles with GameManager in the fixture's test arena and follows them from the frozen
// planes through countdown, kills and goal to a restart. Each test calls MakeArena, Setup and
// SetupBattle in that order: Setup chooses the team sizes and, where given, the goal, and
// SetupBattle builds both teams. Running frames then carries the countdown to the point where
// battleOn is set and the planes become active. Kills are reported by calling PlaneDead directly,
// so scoring and victory are tested without any shooting, and the outcome is read from the team
// scores, the HUD texts and the recorded results.
class BattleTest : public BattleFixture {};

// One row of the size table. Each slot list holds one entry per plane expected on that side, in
// the order of the team's planes, so its length is also the expected team size.
struct SizeCase {
  int allies, enemies;
  // The record each slot is built from: 1..4 name the team's planeOne..planeFour, 0 the
  // player's own plane.
  std::vector<int> allySlots, enemySlots;
};

// Slots count from 1. Any other number, 0 included, gives null, so the caller must handle the
// player's own plane before asking here.
PlaneConfig* Slot(const TeamConfig& t, int n) {
  switch (n) {
    case 1: return t.planeOne;
    case 2: return t.planeTwo;
    case 3: return t.planeThree;
    case 4: return t.planeFour;
  }
  return nullptr;
}

TEST_F(BattleTest, EachSideGetsItsPlanesFromItsTeamRecordByTheSizeTable) {
  const SizeCase cases[] = {
      {1, 1, {0}, {1}},
      {2, 2, {0, 1}, {1, 2}},
      {3, 3, {0, 1, 2}, {1, 2, 3}},
      {4, 4, {0, 1, 2, 3}, {1, 2, 3, 4}},  // the enemy's fourth plane flies, the ally's does not
      {1, 4, {0}, {1, 2, 3, 4}},
  };
  MakeArena();
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.allies) + " v " + std::to_string(c.enemies));
    Setup(c.allies, c.enemies);
    gm->SetupBattle();
    const TeamConfig& allyTeam = *gm->currentBattleSetup.allyTeamConfig;
    const TeamConfig& enemyTeam = *gm->currentBattleSetup.enemyTeamConfig;
    ASSERT_EQ(gm->allyTeam.planes.size(), c.allySlots.size());
    ASSERT_EQ(gm->enemyTeam.planes.size(), c.enemySlots.size());
    // The player takes index 0, so ally i flies record i while enemy i flies record i + 1. In 3 v
    // 3 the last ally is therefore planeTwo and the last enemy planeThree.
    for (size_t i = 0; i < c.allySlots.size(); ++i) {
      PlaneManager* p = Ally(i);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->planeConfig, c.allySlots[i] == 0 ? gm->planeInventory[0] : Slot(allyTeam, c.allySlots[i]));
      EXPECT_EQ(dynamic_cast<AIController*>(p) != nullptr, i > 0) << "slot 0 is the player's";
      EXPECT_EQ(p->tag(), "Ally");
      EXPECT_EQ(p->myTeam, &gm->allyTeam);
    }
    for (size_t i = 0; i < c.enemySlots.size(); ++i) {
      PlaneManager* p = Enemy(i);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->planeConfig, Slot(enemyTeam, c.enemySlots[i]));
      EXPECT_NE(dynamic_cast<AIController*>(p), nullptr);
      EXPECT_EQ(p->tag(), "Enemy");
      EXPECT_EQ(p->myTeam, &gm->enemyTeam);
    }
    // Everyone but the player is flown by an AI: 3 v 3 gives 3 - 1 + 3 = 5. Planes left over from
    // the previous row would also show up in this count.
    EXPECT_EQ(FindObjectsOfType<AIController>().size(), static_cast<size_t>(c.allies - 1 + c.enemies));
    for (PlaneManager* p : FindObjectsOfType<PlaneManager>()) Destroy(p->gameObject());
    // The tagged camera may sit below other objects, so its whole hierarchy is removed from the
    // root. The step afterwards lets the removals finish before the next row is built.
    for (GameObject* cam : GameObject::FindGameObjectsWithTag("MainCamera")) Destroy(cam->transform().root()->gameObject());
    engine.Step(kFrame);
  }
}

TEST_F(BattleTest, PlanesAreBuiltFrozenAtTheirSidesSpawnPointsAndPainted) {
  MakeArena();
  Setup(3, 3);
  gm->SetupBattle();
  const float radius = gm->currentBattleSetup.respawnRadius;
  const Vector3 allySpawn = arena->allyRespawnPoint->position(), enemySpawn = arena->enemyRespawnPoint->position();
  const DecalConfig* allyDecal = gm->decalInventory[static_cast<size_t>(gm->allyTeam.decalIndex)];
  const DecalConfig* enemyDecal = gm->decalInventory[static_cast<size_t>(gm->enemyTeam.decalIndex)];
  EXPECT_NE(allyDecal, enemyDecal) << "the two test teams wear different emblems";
  for (int side = 0; side < 2; ++side)
    for (const auto& ref : side == 0 ? gm->allyTeam.planes : gm->enemyTeam.planes) {
      PlaneManager* p = ref.get();
      ASSERT_NE(p, nullptr);
      EXPECT_FALSE(p->Active);
      // The spawn point is scattered around the side's respawn point, so only its distance is
      // bounded, with a small allowance for rounding.
      EXPECT_LE(Vec3::Distance(p->spawnPoint, side == 0 ? allySpawn : enemySpawn), radius + 1e-3f);
      EXPECT_LT(Vec3::Distance(p->transform().position(), p->spawnPoint), 1e-3f) << "placed on its spawn point";
      const Vector3 towardsCentre = Vec3::Normalized(arena->centerPosition - p->spawnPoint);
      // A dot product above 0.999 means the nose is within about 2.6 degrees of the centre.
      EXPECT_GT(Vec3::Dot(p->transform().forward(), towardsCentre), 0.999f) << "facing the centre";
      // The test has run no frame since SetupBattle, so the plane's own reference may still be
      // unset; the component is then looked up directly.
      EXPECT_EQ(p->damageManager ? p->damageManager->currHP : p->GetComponent<DamageManager>()->currHP,
                p->planeConfig->hpStat);
      // Only AI planes wear the team's colour and emblem; the player's plane is checked separately
      // below.
      if (dynamic_cast<AIController*>(p)) {
        const Material* m = p->meshRenderer->drawMaterial();
        const GameManager::Team& team = side == 0 ? gm->allyTeam : gm->enemyTeam;
        EXPECT_EQ(m->GetColor("_TintColor"), team.paintColor);
        EXPECT_EQ(m->GetTexture("_Decal"), (side == 0 ? allyDecal : enemyDecal)->tex);
      }
    }
  // The player's plane wears its own stored paint, not the team's.
  PlaneConfig* own = gm->planeInventory[0];
  const Material* m = Ally(0)->meshRenderer->drawMaterial();
  EXPECT_EQ(m->GetColor("_TintColor"), gm->paintColorInventory[static_cast<size_t>(own->lastPaintColor)]->color);
  EXPECT_EQ(m->GetTexture("_Decal"), gm->decalInventory[static_cast<size_t>(own->lastDecal)]->tex);
  EXPECT_TRUE(gm->cameraInstance) << "the player's chase camera";
}

TEST_F(BattleTest, TheCountdownReleasesThePlanesAfterTheHudShowsIt) {
  MakeArena();
  Setup(2, 2);
  gm->SetupBattle();
  // The countdown ends at 0.3 + 3.2 = 3.5 s, so the two checks fall at 3.3 s and 3.7 s, 0.2 s to
  // either side of it.
  Run(3.3f);
  EXPECT_FALSE(gm->battleOn) << "0.3 s, then 3.2 s of countdown";
  EXPECT_FALSE(Enemy(0)->Active);
  Run(0.4f);
  EXPECT_TRUE(gm->battleOn);
  for (const auto& p : gm->allyTeam.planes) EXPECT_TRUE(p->Active);
  for (const auto& p : gm->enemyTeam.planes) EXPECT_TRUE(p->Active);
}

TEST_F(BattleTest, WithoutAHudTheCountdownKeepsWaitingAndThePlanesStayFrozen) {
  MakeArena(2250, -2000, false, /*hud=*/false);
  Setup(2, 2);
  gm->SetupBattle();
  // Eight seconds is more than twice the normal 3.5 s, so a countdown that merely ran late would
  // be noticed.
  Run(8);
  EXPECT_FALSE(gm->battleOn);
  EXPECT_FALSE(Enemy(1)->Active);
}

TEST_F(BattleTest, APlayerKillScoresOneForTheSideAnd250ForThePlayerAnAllyKillOnlyTheOne) {
  MakeArena();
  Setup(2, 2);
  gm->SetupBattle();
  auto* stats = Ally(0)->GetComponent<PlayerStats>();
  ASSERT_NE(stats, nullptr) << "the player's template carries its statistics";
  // The argument is the plane that made the kill, not the one shot down, so passing an ally raises
  // the allies' score. No frame has run yet, so the score counts even before the battle is on.
  gm->PlaneDead(Ally(0));
  EXPECT_EQ(gm->allyTeam.currentScore, 1);
  EXPECT_EQ(stats->Score, 250);
  gm->PlaneDead(Ally(1));
  EXPECT_EQ(gm->allyTeam.currentScore, 2);
  EXPECT_EQ(stats->Score, 250) << "an ally's kill is not the player's";
  EXPECT_EQ(stats->Kills, 1);
  gm->PlaneDead(Enemy(1));
  EXPECT_EQ(gm->enemyTeam.currentScore, 1);
  gm->PlaneDead(nullptr);  // a crash scores nothing
  EXPECT_EQ(gm->allyTeam.currentScore, 2);
  EXPECT_EQ(gm->enemyTeam.currentScore, 1);
  // No frame is run between the kills and these checks: PlaneDead has to update the HUD texts
  // itself.
  ASSERT_TRUE(hud && hud->allyScore.score && hud->enemyScore.score);
  EXPECT_EQ(hud->allyScore.score->text, "2");
  EXPECT_EQ(hud->enemyScore.score->text, "1");
}

TEST_F(BattleTest, TheKillReachingTheGoalEndsTheBattleOnceAndLaterKillsOnlyCount) {
  MakeArena();
  Setup(2, 2, /*goals=*/3);
  gm->SetupBattle();
  ASSERT_TRUE(RunUntilBattleOn());
  gm->PlaneDead(Ally(1));
  gm->PlaneDead(Ally(1));
  EXPECT_TRUE(gm->battleOn);
  gm->PlaneDead(Ally(1));
  EXPECT_FALSE(gm->battleOn) << "cleared at the goal, at once";
  // The waits of 1.4 s and 0.2 s bracket the 1.5 s delay, the results being due between them.
  Run(1.4f);
  EXPECT_TRUE(results->victories.empty()) << "the results wait 1.5 s";
  EXPECT_TRUE(Enemy(0)->Active) << "the planes fly on until the results page freezes them";
  // These two kills land inside the delay, with the score already at the goal of 3. They must
  // raise it to 5 without queueing a second result.
  gm->PlaneDead(Ally(1));
  gm->PlaneDead(Ally(1));
  Run(0.2f);
  EXPECT_EQ(gm->allyTeam.currentScore, 5);
  EXPECT_EQ(results->victories, std::vector<bool>{true});
  EXPECT_EQ(results->shown, 1);
  // Long enough for a second result, had the later kills started one, to pass its own 1.5 s delay
  // and be counted.
  Run(2);
  EXPECT_EQ(results->shown, 1) << "kills after the goal cannot end it again for that side";
}

TEST_F(BattleTest, TheEnemyReachingTheGoalIsADefeat) {
  MakeArena();
  Setup(1, 2, /*goals=*/1);
  gm->SetupBattle();
  ASSERT_TRUE(RunUntilBattleOn());
  gm->PlaneDead(Enemy(0));
  Run(1.6f);
  EXPECT_EQ(results->victories, std::vector<bool>{false});
}

TEST_F(BattleTest, ARestartClearsClockAndScoresAndBringsThePlanesBackToTheSameSpawnPoints) {
  MakeArena();
  Setup(3, 3);
  gm->SetupBattle();
  auto* stats = Ally(0)->GetComponent<PlayerStats>();
  ASSERT_NE(stats, nullptr);
  ASSERT_TRUE(RunUntilBattleOn());
  // Allies are stored first, then enemies. The loop after the restart walks the teams in the same
  // order with a single running index, so both orders must stay alike.
  std::vector<Vector3> spawns;
  for (const auto& p : gm->allyTeam.planes) spawns.push_back(p->spawnPoint);
  for (const auto& p : gm->enemyTeam.planes) spawns.push_back(p->spawnPoint);
  Run(4);
  gm->PlaneDead(Ally(0));
  gm->PlaneDead(Enemy(2));
  // Together with the distance check below, this makes sure there is a clock and a position to
  // reset; otherwise the checks after the restart could pass without ResetBattle doing anything.
  ASSERT_GT(GameManager::globalTime, 3.0f);
  ASSERT_GT(Vec3::Distance(Enemy(0)->transform().position(), Enemy(0)->spawnPoint), 50.0f) << "the planes have flown";

  // Restarted from the pause page, which has stopped the battle.
  gm->battleOn = false;
  gm->SetPlanesActive(false, true);
  gm->ResetBattle();
  // No frame has run since ResetBattle, so clock, scores, texts and positions must all be restored
  // within the call itself.
  EXPECT_EQ(GameManager::globalTime, 0.0f);
  EXPECT_EQ(gm->allyTeam.currentScore, 0);
  EXPECT_EQ(gm->enemyTeam.currentScore, 0);
  EXPECT_EQ(hud->allyScore.score->text, "0");
  EXPECT_EQ(stats->Score, 0) << "the player's statistics start again";
  EXPECT_EQ(stats->Kills, 0);
  EXPECT_FALSE(gm->battleOn);
  size_t i = 0;
  for (const auto* side : {&gm->allyTeam.planes, &gm->enemyTeam.planes})
    for (const auto& p : *side) {
      EXPECT_EQ(p->spawnPoint, spawns[i++]) << "the same spawn points";
      EXPECT_LT(Vec3::Distance(p->transform().position(), p->spawnPoint), 1e-2f) << p->gameObject()->name;
      EXPECT_FALSE(p->Active);
    }
  ASSERT_TRUE(RunUntilBattleOn()) << "back through the countdown";
  // The run stops as soon as the battle is on. A clock that also counted the countdown would read
  // about 3.5 s here instead of nearly zero.
  EXPECT_LT(GameManager::globalTime, 0.1f);
}

TEST_F(BattleTest, TheEffectPoolsArePrefilledForBothSidesAndOutliveNoScene) {
  MakeArena();
  Setup(3, 4);
  gm->SetupBattle();
  ASSERT_NE(gm->deathParticlePool, nullptr);
  ASSERT_NE(gm->fireParticlePool, nullptr);
  // One effect of each kind per plane: 3 allies + 4 enemies = 7.
  EXPECT_EQ(gm->deathParticlePool->freeObjects.Count(), 7u);
  EXPECT_EQ(gm->fireParticlePool->freeObjects.Count(), 7u);
  gm->SpawnDeathParticle({0, 500, 0});
  // Spawning takes an effect out of the free ones, leaving 6.
  EXPECT_EQ(gm->deathParticlePool->freeObjects.Count(), 6u);

  // The pools end with the scene's pool manager; the game manager lives on.
  Destroy(pools->gameObject());
  engine.Step(kFrame);
  // With the pools gone, the death effect must simply be skipped and the fire effect must come
  // back as null.
  gm->SpawnDeathParticle({0, 500, 0});
  EXPECT_EQ(gm->SpawnFireParticle(&Ally(1)->transform()), nullptr);
}
}  // namespace
