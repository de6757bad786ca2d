// The end of a race on the real tracks: the best lap ranked against the stored five, the
// results page's headline and coins, a crash before any lap, restarting and leaving; and the
// pickups and speed coins on the way.
#include <gtest/gtest.h>

#include "game/Layers.h"
#include "game/PickupScript.h"
#include "input/VR_ButtonDecorator.h"
#include "integration/RaceSessionKit.h"
#include "plane/FlightSystem.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/RacePauseMenu.h"
#include "ui/RewardItem.h"
#include "weapons/DamageManager.h"

using namespace race_session;

namespace {
std::vector<float> StoredTable(int track) {
  std::vector<float> t;
  for (int i = 1; i <= 5; ++i) t.push_back(SecurePrefs::GetFloat("lvl" + std::to_string(track) + "_" + std::to_string(i)));
  return t;
}

class RaceResultsTest : public RaceSession {
 protected:
  RacePauseMenu& Menu() { return *Track().racePauseMenu.get(); }
  bool ResultsShown() {
    const CanvasGroup* g = Menu().CG_Results.get();
    return g && g->gameObject()->activeSelf();
  }
  std::string Headline() { return Menu().victoryText->text; }
  // Ends the race now with `best` as its best lap, as a crash after that lap would.
  void EndWithBestLap(float best) {
    Track().bestTime = best;
    Track().EndOfRace();
    ASSERT_TRUE(StepUntil([this] { return ResultsShown(); }, 2));
  }
};

TEST_F(RaceResultsTest, TheTableExampleThenARestartAndANonPlacingLapThenLeaving) {
  Begin(1);
  ASSERT_NE(RunToRelease(), nullptr);
  GameManager& gm = *GameManager::gm_instance;
  EXPECT_EQ(gm.trackID, 1);
  ASSERT_EQ(StoredTable(1), (std::vector<float>{48, 57, 66, 75, 84}));  // the first run's table
  const int pendingBefore = gm.coinsEarned;

  EndWithBestLap(50.0f);
  EXPECT_EQ(Track().scorePosition, 2);
  EXPECT_TRUE(Track().isHighScore);
  EXPECT_EQ(Headline(), "NEW RECORD");
  EXPECT_EQ(Menu().victoryText->color, Menu().victoryColor);
  EXPECT_EQ(StoredTable(1), (std::vector<float>{48, 50, 57, 66, 75}));
  EXPECT_EQ(Menu().scoreboard[1].time->text, "50.0");
  EXPECT_EQ(Menu().scoreboard[1].image->color, Menu().winColor);
  EXPECT_EQ(Menu().scoreboard[0].image->color, Menu().defColor);
  EXPECT_EQ(gm.coinsEarned - pendingBefore, 8);
  EXPECT_FALSE(gm.raceOn);
  EXPECT_FALSE(gm.racer->Active);
  EXPECT_TRUE(gm.checkForUnlocks);
  Step(60 * 2);  // the counter counts up one coin per 0.1 s
  EXPECT_EQ(Menu().coinsItem->text->text, "8 Coins");
  EXPECT_TRUE(Menu().rewardsContainer->activeSelf());

  // Race again: back at the start line, a new countdown, the highlight gone, the table kept.
  Menu().restartButton->ClickComplete.Invoke();
  EXPECT_FALSE(ResultsShown());
  RacerController* racer = RunToRelease();
  ASSERT_NE(racer, nullptr);
  EXPECT_EQ(Track().bestTime, 0);
  EXPECT_EQ(Track().scorePosition, 0);
  EXPECT_EQ(Track().checkpointTarget, 2);
  EXPECT_LT(Track().timer, 0.5f);
  EXPECT_EQ(Menu().scoreboard[1].image->color, Menu().defColor);
  EXPECT_LT(Vec3::Distance(racer->transform().position(), Track().spawnPoint->position()), 60.0f);

  // Fifth place pays (1 + 1) x 1; a lap no better than the fifth takes no place, reads
  // "NICE TRY", pays nothing and hides the rewards.
  EndWithBestLap(70.0f);
  EXPECT_EQ(Track().scorePosition, 5);
  const int afterFifth = gm.coinsEarned;
  EXPECT_EQ(afterFifth - pendingBefore, 8 + 2);
  Menu().restartButton->ClickComplete.Invoke();
  ASSERT_NE(RunToRelease(), nullptr);
  EndWithBestLap(84.0f);
  EXPECT_EQ(Track().scorePosition, 0);
  EXPECT_FALSE(Track().isHighScore);
  EXPECT_EQ(Headline(), "NICE TRY");
  EXPECT_EQ(Menu().victoryText->color, Menu().defeatColor);
  EXPECT_EQ(gm.coinsEarned, afterFifth);
  EXPECT_FALSE(Menu().rewardsContainer->activeSelf());
  EXPECT_EQ(StoredTable(1), (std::vector<float>{48, 50, 57, 66, 70}));

  // Leave for the main menu.
  Menu().resultsLeaveButton->ClickComplete.Invoke();
  ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name == "MainMenu_VR"; }, 5));
  EXPECT_FALSE(gm.raceOn);
}

TEST_F(RaceResultsTest, ACrashBeforeAnyLapEndsTheRaceWithNoTimeEntered) {
  Begin(0);
  RacerController* racer = RunToRelease();
  ASSERT_NE(racer, nullptr);
  pilot->flying = false;
  // Nose straight down into the hills, from just above them, on the last of its health: a
  // touch of scenery costs a plane 10.
  racer->damageManager->currHP = 10;
  RaycastHit ground;
  const Vector3 above = racer->transform().position() + Vector3{0, 400, 0};
  ASSERT_TRUE(Physics::Raycast(above, {0, -1, 0}, 2000, ground, Layers::kSceneryMask));
  Place(*racer, ground.point + Vector3{0, 8, 0}, Quat::LookRotation({0, -1, 0.05f}));
  ASSERT_TRUE(StepUntil([&] { return !racer->Active; }, 20));
  EXPECT_FALSE(racer->vizContainer->activeSelf());
  ASSERT_TRUE(StepUntil([this] { return ResultsShown(); }, 3));
  EXPECT_EQ(Track().bestTime, 0);
  EXPECT_EQ(Track().scorePosition, 0);
  EXPECT_EQ(Headline(), "NICE TRY");
  EXPECT_EQ(Menu().coinsAwarded, 0);
  EXPECT_FALSE(Menu().rewardsContainer->activeSelf());
  EXPECT_EQ(StoredTable(0), (std::vector<float>{48, 57, 66, 75, 84}));
  EXPECT_EQ(racer->flight->SpeedMax, racer->flight->SpeedBase);

  // Racing again brings the plane back whole.
  Menu().restartButton->ClickComplete.Invoke();
  ASSERT_EQ(RunToRelease(), racer);
  EXPECT_TRUE(racer->vizContainer->activeSelf());
  EXPECT_TRUE(racer->planeCollider->enabled());
  EXPECT_EQ(racer->damageManager->currHP, racer->damageManager->maxHP);
}

TEST_F(RaceResultsTest, AHealthPickupHealsToAtMostTheMaximumAndReturnsAfterTenSeconds) {
  Begin(0);
  RacerController* racer = RunToRelease();
  ASSERT_NE(racer, nullptr);
  pilot->flying = false;
  DamageManager& dm = *racer->damageManager;
  ASSERT_GT(dm.maxHP, 0);
  std::vector<PickupScript*> health;
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Pickup"))
    if (go->name == "HP_Pickup") health.push_back(go->GetComponent<PickupScript>());
  ASSERT_GE(health.size(), 2u);

  auto flyThrough = [&](PickupScript& p) {
    const Vector3 at = p.transform().position();
    Place(*racer, at - Vector3{0, 0, 50}, Quat::identity);
    return StepUntil([&] { return !p.available(); }, 3);
  };
  dm.currHP = dm.maxHP - 20;
  ASSERT_TRUE(flyThrough(*health[0]));
  EXPECT_EQ(dm.currHP, dm.maxHP);  // 50 more would overshoot
  const float takenAt = Time::time;
  dm.currHP = dm.maxHP - 80;
  ASSERT_TRUE(flyThrough(*health[1]));
  EXPECT_EQ(dm.currHP, dm.maxHP - 30);

  // The first comes back ten seconds after it was taken, not before.
  StepUntil([&] { return Time::time > takenAt + 9.5f; }, 11);
  EXPECT_FALSE(health[0]->available());
  StepUntil([&] { return Time::time > takenAt + 10.5f; }, 2);
  EXPECT_TRUE(health[0]->available());
}

TEST_F(RaceResultsTest, ASpeedCoinRaisesTheCeilingForASecondThenHidesForTenSecondsOfRacing) {
  Begin(0);
  RacerController* racer = RunToRelease();
  ASSERT_NE(racer, nullptr);
  pilot->flying = false;
  GameObject* coin = GameObject::FindWithTag("SpeedCoin");
  ASSERT_NE(coin, nullptr);
  FlightSystem& f = *racer->flight;
  const float base = f.SpeedBase;
  Place(*racer, coin->transform().position() - coin->transform().forward() * 40.0f, coin->transform().rotation());
  ASSERT_TRUE(StepUntil([&] { return racer->coinsTaken == 1; }, 3));
  Step(20);  // the ceiling climbs a unit per physics step
  EXPECT_FLOAT_EQ(f.SpeedMax, base + Track().coinValue);
  EXPECT_FALSE(coin->GetComponent<Collider>()->enabled());
  StepUntil([&] { return !racer->raceSpeedUp; }, 2);
  Step(60);
  EXPECT_FLOAT_EQ(f.SpeedMax, base);
  StepUntil([&] { return coin->GetComponent<Collider>()->enabled(); }, 12);
  EXPECT_TRUE(coin->GetComponent<Collider>()->enabled());
}
}  // namespace
