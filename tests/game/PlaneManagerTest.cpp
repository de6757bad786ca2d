// The plane base: the respawn's game-state gate, what a respawn restores, freezing and
// releasing with the stored velocity, and the missing-collider message.
#include <gtest/gtest.h>

#include "FlightTestKit.h"
#include "platform/core/Debug.h"

namespace {
using Match = GameManager::MatchType;

// Builds plain PlaneManager objects on the flight bench next to a game manager, whose match kind
// and running flags decide whether a respawn goes ahead. The tests put a plane into a downed or
// frozen state, make one call, and compare what came back.
class PlaneManagerTest : public FlightFixture {
 protected:
  void SetUp() override {
    FlightFixture::SetUp();
    gm = MakeGameManager();
  }
  // A base plane wired as a subclass would wire it.
  PlaneManager* MakeBasePlane() {
    // The flight and damage links are assigned by hand here. The limits of 100 and 30 are the
    // values a respawn is expected to restore.
    PlaneManager* p = MakePlane<PlaneManager>();
    p->flight = p->GetComponent<FlightSystem>();
    p->damageManager = p->GetComponent<DamageManager>();
    p->damageManager->maxHP = 100;
    p->damageManager->maxARM = 30;
    return p;
  }
  GameManager* gm = nullptr;
};

// Each kind of match looks at its own flag only, raceOn for a race and battleOn for a battle,
// unless the caller passes ignore.
TEST_F(PlaneManagerTest, RespawnRunsOnlyWhileItsKindOfMatchRuns) {
  struct Case {
    Match match;
    bool battleOn, raceOn, ignore, respawns;
  };
  const Case cases[] = {
      {Match::Race, false, true, false, true},     // a running race
      {Match::Battle, true, false, false, true},   // a running battle
      {Match::Battle, false, false, false, false},  // battle over or paused
      {Match::Battle, false, true, false, false},   // the race flag does not run a battle
      {Match::Race, true, false, false, false},     // nor the battle flag a race
      {Match::Battle, false, false, true, true},    // the caller overrides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "battle match " << (c.match == Match::Battle) << " battleOn " << c.battleOn
                                    << " raceOn " << c.raceOn << " ignore " << c.ignore);
    PlaneManager* p = MakeBasePlane();
    gm->currentMatch = c.match;
    gm->battleOn = c.battleOn;
    gm->raceOn = c.raceOn;
    // Puts the plane in a downed state: low health, hidden, collider off. A refused respawn must
    // leave all of it untouched, so health stays at 10, while an accepted one brings it to 100.
    p->damageManager->currHP = 10;
    p->vizContainer->SetActive(false);
    p->planeCollider->SetEnabled(false);
    p->Respawn(true, c.ignore);
    EXPECT_EQ(p->damageManager->currHP, c.respawns ? 100 : 10);
    EXPECT_EQ(p->planeCollider->enabled(), c.respawns);
    EXPECT_EQ(p->vizContainer->activeSelf(), c.respawns);
    EXPECT_EQ(p->Active, c.respawns);
    EXPECT_EQ(p->flight->Active, c.respawns);
  }
}

TEST_F(PlaneManagerTest, PlacingRespawnRestoresStatsAndColliderButNotVisibilityOrFlight) {
  PlaneManager* p = MakeBasePlane();
  p->damageManager->currHP = -5;
  p->damageManager->currARM = 0;
  p->vizContainer->SetActive(false);
  p->planeCollider->SetEnabled(false);
  // The first argument decides whether the plane is also shown and set flying. With false it gets
  // back health, armour and collider but stays hidden and inactive until something else activates
  // it.
  p->Respawn(false, true);
  EXPECT_EQ(p->damageManager->currHP, 100);
  EXPECT_EQ(p->damageManager->currARM, 30);
  EXPECT_TRUE(p->planeCollider->enabled());
  EXPECT_FALSE(p->vizContainer->activeSelf());
  EXPECT_FALSE(p->Active);
  EXPECT_FALSE(p->flight->Active);
}

TEST_F(PlaneManagerTest, FreezingAndReleasingWithStoredVelocityResumesTheFlight) {
  PlaneManager* p = MakeBasePlane();
  p->Activate(true, false);
  // A hundred fixed steps let the flight model build up speed, so the stored velocity is clearly
  // different from rest.
  for (int i = 0; i < 100; ++i) StepFixed();
  const Vector3 v = p->flight->planebod->velocity();
  ASSERT_GT(Vec3::Magnitude(v), 20);

  // The second argument stores the velocity on freezing and gives it back on release. The body is
  // kinematic in between, so physics cannot move it.
  p->Activate(false, true);
  EXPECT_FALSE(p->Active);
  EXPECT_FALSE(p->flight->Active);
  EXPECT_TRUE(p->flight->planebod->isKinematic());
  const Vector3 at = p->transform().position();
  for (int i = 0; i < 20; ++i) StepFixed();
  EXPECT_EQ(p->transform().position(), at) << "frozen";

  p->Activate(true, true);
  EXPECT_EQ(p->flight->planebod->velocity(), v);
  // Freezes with the velocity stored, then releases without asking for it: the stored value must
  // not come back by itself.
  p->Activate(false, true);
  p->Activate(true, false);
  EXPECT_EQ(p->flight->planebod->velocity(), Vector3(0, 0, 0)) << "without the stored velocity it starts from rest";
}

TEST_F(PlaneManagerTest, CreationFindsTheVisualContainerAndReportsAMissingCollider) {
  PlaneManager* p = MakeBasePlane();
  EXPECT_EQ(p->vizContainer->name, "Visual");
  EXPECT_EQ(p->planeCollider, p->GetComponent<Collider>());

  // Empties the log, so the last message read below comes from creating this plane.
  Debug::ClearMessages();
  engine.world().HoldActivation();
  GameObject* go = GameObject::Create("Glider");
  auto* bare = go->AddComponent<PlaneManager>();
  engine.world().ReleaseActivation();
  EXPECT_EQ(bare->planeCollider, nullptr);
  // Has to stop the test on an empty log, because back() on an empty container is undefined.
  ASSERT_FALSE(Debug::Messages().empty());
  EXPECT_EQ(Debug::Messages().back().text, "Glider has no plane collider!");
  EXPECT_EQ(Debug::Messages().back().level, LogLevel::Info);
  bare->Respawn(true, true);  // keeps working without one
  EXPECT_TRUE(bare->Active);
}

}  // namespace
