// The damage model's stats: base values from the catalogue record, the reset on respawn and
// the HUD read-outs through the display hook.
#include <gtest/gtest.h>

#include <vector>

#include "FlightTestKit.h"
#include "progression/CatalogueRecords.h"

namespace {
// Follows a plane's health and armour from its catalogue record into the damage component and out
// to the HUD. SetBaseStats fills the current and maximum values, and ResetStats later restores the
// current ones from the maximums, so it has to come second. Watch installs a display hook that
// collects each read-out in shown, which lets a test check both the values and how often they were
// sent.
class DamageStatsTest : public FlightFixture {
 protected:
  DamageManager* MakeDamage(PlaneConfig* record) {
    // The damage component is added before the plane manager and the record is set last; holding
    // activation lets both start with everything in place.
    engine.world().HoldActivation();
    GameObject* go = GameObject::Create("Plane");
    auto* dm = go->AddComponent<DamageManager>();
    go->AddComponent<PlaneManager>()->planeConfig = record;
    engine.world().ReleaseActivation();
    return dm;
  }
  std::vector<std::pair<int, int>> shown;
  void Watch() {
    // The hook is static, so it serves every DamageManager, and the flag on each one decides
    // whether it reports. The lambda captures this fixture and is valid only while the test runs.
    DamageManager::statDisplays = [this](int hp, int arm) { shown.emplace_back(hp, arm); };
  }
};

TEST_F(DamageStatsTest, BaseStatsComeFromThePlanesRecord) {
  PlaneConfig record;
  record.hpStat = 160;
  record.armorStat = 80;
  record.armorDurability = 3;
  DamageManager* dm = MakeDamage(&record);
  EXPECT_EQ(dm->myPlaneConfig, &record);
  EXPECT_EQ(dm->myPlaneManager, dm->GetComponent<PlaneManager>());
  dm->SetBaseStats();
  EXPECT_EQ(dm->currHP, 160);
  EXPECT_EQ(dm->maxHP, 160);
  EXPECT_EQ(dm->currARM, 80);
  EXPECT_EQ(dm->maxARM, 80);
  EXPECT_EQ(dm->ArmDur, 3);

  DamageManager* unrecorded = MakeDamage(nullptr);
  unrecorded->SetBaseStats();
  EXPECT_EQ(unrecorded->currHP, 100) << "no record: the initial values stay";
  EXPECT_EQ(unrecorded->maxHP, 0);
}

TEST_F(DamageStatsTest, ResetRestoresBothStatsAndShowsThemOnlyOnThePlayersPlane) {
  Watch();
  PlaneConfig record;
  record.hpStat = 100;
  record.armorStat = 30;
  DamageManager* dm = MakeDamage(&record);
  dm->SetBaseStats();
  dm->currHP = -12;
  dm->currARM = 0;
  dm->ArmDur = 5;
  dm->OnFireCount = 1;
  dm->ResetStats();
  EXPECT_EQ(dm->currHP, 100);
  EXPECT_EQ(dm->currARM, 30);
  EXPECT_EQ(dm->ArmDur, 5) << "untouched";
  EXPECT_EQ(dm->OnFireCount, 1) << "untouched";
  EXPECT_TRUE(shown.empty()) << "a computer plane shows nothing";

  dm->updateHudDisplays = true;
  dm->currHP = 40;
  dm->ResetStats();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::make_pair(100, 30));
}

TEST_F(DamageStatsTest, WithoutAHudTheDisplaysAreSkipped) {
  DamageManager* dm = MakeDamage(nullptr);
  dm->updateHudDisplays = true;
  // This test has not set a hook yet, so both calls have to pass over the missing display even
  // with the flag on.
  dm->UpdateStatDisplays();
  dm->ResetStats();
  Watch();
  dm->currHP = 7;
  dm->currARM = 3;
  dm->UpdateStatDisplays();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::make_pair(7, 3));
}

TEST_F(DamageStatsTest, ThePlayersFirstActivationTurnsTheReadOutsOn) {
  Watch();
  MakeGameManager();
  PlayableController* player = MakePlane();
  DamageManager* dm = player->GetComponent<DamageManager>();
  EXPECT_FALSE(dm->updateHudDisplays);
  Frames(1);
  EXPECT_TRUE(dm->updateHudDisplays);
  // One entry exactly: the first frame turns the flag on and sends a single read-out, not one for
  // each stat.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::make_pair(100, 0));
}
}  // namespace
