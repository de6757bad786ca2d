// Unlocks: what each one owns with it, in memory and in the store, across a restart.
#include "ProgressTestKit.h"

namespace {
// Items are unlocked through GameManager, then checked in its inventories and in SecurePrefs,
// mostly again after Restart, which shows that ownership comes back from the store. Start has to
// run first, since the tests work on the records it leaves in gm. Ownership is stored as a value
// within a range, not as a plain flag, and planes and teams also keep a stored count.
TEST_F(ProgressTest, APlaneUnlockedByIdOwnsItsDefaultPaintJobAcrossARestart) {
  Start();
  GameManager::UnlockPlane(3);
  EXPECT_TRUE(gm->planeInventory[3]->isOwned);
  EXPECT_TRUE(gm->paintJobInventory[GameManager::GetIndexofPaintJobByID(34)]->isOwned);
  EXPECT_FALSE(gm->paintJobInventory[GameManager::GetIndexofPaintJobByID(35)]->isOwned);
  EXPECT_EQ(SecurePrefs::GetInt("p_owned"), 2);

  Restart();
  EXPECT_TRUE(gm->planeInventory[3]->isOwned);
  EXPECT_TRUE(gm->paintJobInventory[GameManager::GetIndexofPaintJobByID(34)]->isOwned);
  EXPECT_TRUE(SecurePrefs::VerifyInt("p_3", 4));
  EXPECT_TRUE(SecurePrefs::VerifyInt("pj_34", 3));
  EXPECT_TRUE(SecurePrefs::VerifyInt("p_owned", 4));
}

// The medal count is set before the unlock and compared after it, so a deduction made inside
// UnlockTeam would show.
TEST_F(ProgressTest, ATeamUnlockOwnsItsDecalAtOnceAndMedalsAreNotSpent) {
  Start();
  gm->medalsCount = 12;
  TeamConfig& vipers = *gm->teamInventory[GameManager::GetIndexofTeamByID(3)];
  // These two checks guard the ones below: the team must point at decal 3, and that decal must
  // start unowned, or finding it owned later would prove nothing.
  ASSERT_EQ(vipers.decalID, 3);
  ASSERT_FALSE(gm->decalInventory[3]->isOwned);
  GameManager::UnlockTeam(vipers);
  EXPECT_TRUE(vipers.isOwned);
  EXPECT_TRUE(gm->decalInventory[3]->isOwned) << "in the hangar at once";
  // The stored number varies within the owned range, so it is tested with Owned and not against a
  // fixed value.
  EXPECT_TRUE(Owned(SecurePrefs::GetInt("d_3")));
  EXPECT_TRUE(SecurePrefs::VerifyInt("d_3", 3)) << "and in the store";
  EXPECT_EQ(SecurePrefs::GetInt("t_owned"), 2);
  EXPECT_EQ(gm->medalsCount, 12);
  Restart();
  EXPECT_TRUE(gm->teamInventory[GameManager::GetIndexofTeamByID(3)]->isOwned);
  EXPECT_TRUE(gm->decalInventory[3]->isOwned);
}

TEST_F(ProgressTest, EachPurchaseOwnsOneItemUnderItsOwnKey) {
  Start();
  GameManager::UnlockPaintJob(26);
  GameManager::UnlockPaintColor(7);
  GameManager::UnlockDecal(5);
  Restart();
  // Inventories are indexed by position, not ID: paint job 26 sits at index 1, and its neighbour
  // at index 2 must stay unowned.
  EXPECT_TRUE(gm->paintJobInventory[1]->isOwned);
  EXPECT_FALSE(gm->paintJobInventory[2]->isOwned);
  EXPECT_TRUE(gm->paintColorInventory[7]->isOwned);
  EXPECT_TRUE(gm->decalInventory[5]->isOwned);
  EXPECT_FALSE(gm->decalInventory[6]->isOwned);
  EXPECT_EQ(SecurePrefs::GetInt("p_owned"), 1) << "item purchases leave the counts alone";
  EXPECT_EQ(SecurePrefs::GetInt("t_owned"), 1);
}

// An ID no record carries lands on the first record of its kind: that record is owned, and
// the key written is its own, so memory and store agree after a restart.
TEST_F(ProgressTest, AnUnknownIdUnlocksTheFirstRecordUnderThatRecordsKey) {
  Start();
  GameManager::UnlockPaintColor(99);
  GameManager::UnlockTeam(42);
  EXPECT_TRUE(gm->paintColorInventory[0]->isOwned);
  EXPECT_TRUE(gm->teamInventory[0]->isOwned) << "already the starter team";
  // A key built from the requested ID would leave an entry that belongs to no record.
  EXPECT_FALSE(PlayerPrefs::HasKey("pc_99"));
  EXPECT_FALSE(PlayerPrefs::HasKey("t_42"));
  Restart();
  EXPECT_TRUE(gm->paintColorInventory[0]->isOwned);
}

TEST_F(ProgressTest, UnlockEverythingOwnsTheWholeCatalogueAndCountsPlanesAndTeams) {
  Start();
  gm->UnlockEverything();
  Restart();
  for (const PlaneConfig* p : gm->planeInventory) EXPECT_TRUE(p->isOwned) << p->planeID;
  for (const PaintJobConfig* j : gm->paintJobInventory) EXPECT_TRUE(j->isOwned) << j->paintJobID;
  for (const PaintColorConfig* c : gm->paintColorInventory) EXPECT_TRUE(c->isOwned) << c->paintColorID;
  for (const DecalConfig* d : gm->decalInventory) EXPECT_TRUE(d->isOwned) << d->decalID;
  for (const TeamConfig* t : gm->teamInventory) EXPECT_TRUE(t->isOwned) << t->teamID;
  // The stored counts must equal the inventory sizes, so an item already owned at the start must
  // not be counted twice.
  EXPECT_EQ(SecurePrefs::GetInt("p_owned"), static_cast<int>(gm->planeInventory.size()));
  EXPECT_EQ(SecurePrefs::GetInt("t_owned"), static_cast<int>(gm->teamInventory.size()));
}

TEST_F(ProgressTest, OwnershipValuesAndTheirRanges) {
  Start();
  // The values are random, so many draws are checked against both ranges.
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(Owned(GameManager::RandomOwnedValue()));
    EXPECT_TRUE(NotOwned(GameManager::RandomUnOwnedValue()));
  }
  // The ranges must not overlap, or one stored value could read as both owned and unowned.
  EXPECT_LT(GameManager::kUnOwnedMax, GameManager::kOwnedMin);
  EXPECT_EQ(GameManager::kUnOwnedMin, 0);
  // A missing key reads as its slot number: not owned, and nothing is written for it.
  EXPECT_FALSE(gm->CheckIfOwned("pj_", 777, 3));
  EXPECT_FALSE(PlayerPrefs::HasKey("pj_777"));
  // Both ends of the owned range count.
  struct Case {
    int value;
    bool owned;
  };
  for (const Case c : {Case{GameManager::kOwnedMin, true}, Case{GameManager::kOwnedMax, true},
                       Case{GameManager::kOwnedMin - 1, false}, Case{GameManager::kOwnedMax + 1, false}}) {
    SCOPED_TRACE(c.value);
    // The key is the prefix and ID that CheckIfOwned receives, "d_" and 77, and both calls pass
    // the same slot, 3.
    SecurePrefs::SetInt("d_77", c.value, 3);
    EXPECT_EQ(gm->CheckIfOwned("d_", 77, 3), c.owned);
  }
}
}  // namespace
