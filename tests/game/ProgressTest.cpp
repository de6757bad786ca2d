// Saved progress: the first run's data, what a restart loads back, and stored values that
// were damaged or edited by hand.
#include <set>

#include "ProgressTestKit.h"

using nlohmann::json;

namespace {
// Reduces a section of the file to its key names, so a comparison finds missing and surplus keys
// alike, whatever their values.
std::set<std::string> Keys(const json& section) {
  std::set<std::string> keys;
  for (const auto& [k, v] : section.items()) keys.insert(k);
  return keys;
}

TEST_F(ProgressTest, AFreshInstallStoresExactlyTheFirstRunKeys) {
  Start();
  const json file = ReadFile();

  // Twelve single keys here and 52 numbered ones below make 64 whole numbers. With the 15 lap keys
  // that gives 79 values, each of which needs its own record in the string section.
  std::set<std::string> ints = {"firstTime", "CoinCount", "MedalCount", "PreviousDay", "PreviousMonth",
                                "PreviousYear", "PreviousLevel", "PreviousTeams", "PreviousGoal", "p_owned",
                                "t_owned", "LastPlaneIndex"};
  for (int id = 0; id < 8; ++id) ints.insert("p_" + std::to_string(id));
  // Paint job IDs start at 25, not at 0, and the key carries the ID itself.
  for (int id = 25; id <= 48; ++id) ints.insert("pj_" + std::to_string(id));
  for (int id = 0; id < 8; ++id) ints.insert("pc_" + std::to_string(id));
  for (int id = 0; id < 8; ++id) ints.insert("d_" + std::to_string(id));
  for (int id = 0; id < 4; ++id) ints.insert("t_" + std::to_string(id));
  std::set<std::string> floats;
  for (int t = 0; t < 3; ++t)
    for (int p = 1; p <= 5; ++p) floats.insert("lvl" + std::to_string(t) + "_" + std::to_string(p));
  EXPECT_EQ(Keys(file["int"]), ints);
  EXPECT_EQ(Keys(file["float"]), floats);
  // Beside the values, only their verification records.
  std::set<std::string> records;
  for (const auto& k : ints) records.insert(SecurePrefs::RecordKey(k));
  for (const auto& k : floats) records.insert(SecurePrefs::RecordKey(k));
  EXPECT_EQ(Keys(file["string"]), records);

  EXPECT_EQ(file["int"]["CoinCount"], 0);
  // The second argument is the slot a value is signed under. A value verifies only with the slot
  // it was stored with: 1 for coins, 2 for medals.
  EXPECT_TRUE(SecurePrefs::VerifyInt("CoinCount", 1));
  EXPECT_EQ(file["int"]["MedalCount"], 0);
  EXPECT_TRUE(SecurePrefs::VerifyInt("MedalCount", 2));
  EXPECT_EQ(file["int"]["p_owned"], 1);
  EXPECT_EQ(file["int"]["t_owned"], 1);
  EXPECT_EQ(file["int"]["firstTime"], 1);
  EXPECT_EQ(file["int"]["LastPlaneIndex"], 0);
  EXPECT_EQ(file["int"]["PreviousDay"], 20);
  EXPECT_EQ(file["int"]["PreviousMonth"], 5);
  EXPECT_EQ(file["int"]["PreviousYear"], 2030);
  // The same five times are stored for each of the three levels. They are small whole numbers,
  // which a float holds exactly, so an exact comparison works.
  const float laps[] = {48, 57, 66, 75, 84};
  for (int t = 0; t < 3; ++t)
    for (int p = 0; p < 5; ++p)
      EXPECT_EQ(file["float"]["lvl" + std::to_string(t) + "_" + std::to_string(p + 1)].get<float>(), laps[p]);

  const std::set<std::string> owned = {"p_0", "pj_25", "pc_1", "d_0", "d_1", "t_2"};
  for (const std::string prefix : {"p_", "pj_", "pc_", "d_", "t_"})
    for (const auto& [key, value] : file["int"].items()) {
      // rfind with position 0 tests whether the key begins with the prefix. The two "_owned" keys
      // share a prefix with the items but hold counts, not ownership values, so they are left out.
      if (key.rfind(prefix, 0) != 0 || key == "p_owned" || key == "t_owned") continue;
      if (prefix == "p_" && key.rfind("pj_", 0) == 0) continue;
      if (prefix == "p_" && key.rfind("pc_", 0) == 0) continue;
      SCOPED_TRACE(key);
      // Planes are signed under slot 4, all other items under slot 3.
      const int slot = prefix == "p_" ? 4 : 3;
      EXPECT_TRUE(SecurePrefs::VerifyInt(key, slot));
      // Ownership is stored as a number from an owned or a not-owned range, not as 1 or 0, so the
      // value is tested by range.
      EXPECT_TRUE(owned.count(key) ? Owned(value.get<int>()) : NotOwned(value.get<int>())) << value;
    }

  // The inventories in memory must agree with what was stored: one item of each kind is owned,
  // except decals, where IDs 0 and 1 both are.
  for (const PlaneConfig* p : gm->planeInventory) EXPECT_EQ(p->isOwned, p->planeID == 0);
  for (const PaintJobConfig* j : gm->paintJobInventory) EXPECT_EQ(j->isOwned, j->paintJobID == 25);
  for (const PaintColorConfig* c : gm->paintColorInventory) EXPECT_EQ(c->isOwned, c->paintColorID == 1);
  for (const DecalConfig* d : gm->decalInventory) EXPECT_EQ(d->isOwned, d->decalID <= 1);
  for (const TeamConfig* t : gm->teamInventory) EXPECT_EQ(t->isOwned, t->teamID == 2);
  EXPECT_EQ(gm->coinsCount, 0);
  EXPECT_EQ(gm->medalsCount, 0);

  const PlaneConfig& starter = *gm->planeInventory[0];
  // The saved field holds an ID and the last field a position in the plane's own choices: paint
  // job 25 is the starter's first, hence 0. For colours and decals the two numbers are equal here.
  EXPECT_EQ(starter.savedPaintJob, 25);
  EXPECT_EQ(starter.lastPaintJob, 0);
  EXPECT_EQ(starter.savedDecal, 0);
  EXPECT_EQ(starter.lastDecal, 0);
  EXPECT_EQ(starter.savedPaintColor, 1);
  EXPECT_EQ(starter.lastPaintColor, 1);
}

TEST_F(ProgressTest, ARestartLoadsTheProgressBackAndDoesNotRunTheFirstRunAgain) {
  Start();
  gm->coinsCount = 120;
  gm->medalsCount = 7;
  gm->SaveCurrency();
  GameManager::UnlockPaintColor(3);
  // The raw number is kept because the ownership flag alone would not show that the record had
  // been written again with another owned value.
  const int ownedValue = ReadFile()["int"]["p_0"];

  Restart();
  EXPECT_EQ(gm->coinsCount, 120);
  EXPECT_EQ(gm->medalsCount, 7);
  EXPECT_TRUE(gm->paintColorInventory[3]->isOwned);
  EXPECT_TRUE(gm->planeInventory[0]->isOwned);
  EXPECT_FALSE(gm->planeInventory[1]->isOwned);
  EXPECT_EQ(SecurePrefs::GetInt("p_owned"), 1);
  EXPECT_EQ(ReadFile()["int"]["p_0"], ownedValue) << "the starter plane's record was not written again";
}

// A first run cut short before it marked itself done runs again in full; however often that
// happens, the store ends as one first run leaves it.
TEST_F(ProgressTest, AFirstRunCutShortAndRunAgainGivesTheSameCounts) {
  Start();
  const nlohmann::json once = ReadFile();
  for (int rerun = 0; rerun < 3; ++rerun) {
    nlohmann::json cut = ReadFile();
    // Only the mark of a finished first run is removed; the counts from the earlier run stay in
    // the file. A first run that added to them would reach 2, 3 and 4 over the three passes, so it
    // has to set them afresh.
    cut["int"].erase("firstTime");
    WriteFile(cut);
    Restart();
    EXPECT_EQ(SecurePrefs::GetInt("p_owned"), 1);
    EXPECT_EQ(SecurePrefs::GetInt("t_owned"), 1);
    EXPECT_TRUE(SecurePrefs::VerifyInt("p_owned", 4));
    EXPECT_TRUE(SecurePrefs::VerifyInt("t_owned", 3));
    EXPECT_EQ(ReadFile()["int"]["p_owned"], once["int"]["p_owned"]);
    EXPECT_EQ(ReadFile()["int"]["t_owned"], once["int"]["t_owned"]);
  }
}

// A stored value the player edited, or a record copied or made under another slot, does not
// verify: at the next start the item is locked again (or the currency reset to 0) and the
// key is rewritten so that it verifies as that.
TEST_F(ProgressTest, TamperedOwnershipAndCurrencyAreResetAtTheNextStart) {
  // One way of damaging the store. tamper runs on the saved file or preferences before the
  // restart, expect runs on the manager made by it, and key with slot names the value that must
  // verify afterwards.
  struct Case {
    const char* name;
    std::function<void(ProgressTest&)> tamper;
    std::function<void(GameManager&)> expect;
    const char* key;
    int slot;
  };
  const Case cases[] = {
      {"coins edited in the file",
       [](ProgressTest& t) {
         // Only the value changes; the record beside it still belongs to the 250 coins saved
         // before.
         json f = t.ReadFile();
         f["int"]["CoinCount"] = 5000;
         t.WriteFile(f);
       },
       [](GameManager& g) { EXPECT_EQ(g.coinsCount, 0); }, "CoinCount", 1},
      {"medals edited in the file",
       [](ProgressTest& t) {
         json f = t.ReadFile();
         f["int"]["MedalCount"] = 99;
         t.WriteFile(f);
       },
       [](GameManager& g) { EXPECT_EQ(g.medalsCount, 0); }, "MedalCount", 2},
      {"an owned plane value under the paint slot",
       [](ProgressTest&) {
         // The value is in the owned range and its record is genuine, but for slot 3. Planes are
         // checked with slot 4, so it must not unlock one.
         SecurePrefs::SetInt("p_1", GameManager::RandomOwnedValue(), 3);
         PlayerPrefs::Save();
       },
       [](GameManager& g) { EXPECT_FALSE(g.planeInventory[1]->isOwned); }, "p_1", 4},
      {"an owned colour record copied to another colour",
       [](ProgressTest& t) {
         json f = t.ReadFile();
         // Value and record are copied together and still match each other. The copy can be caught
         // only because a record is bound to the key it was made for.
         f["int"]["pc_2"] = f["int"]["pc_1"];
         f["string"][SecurePrefs::RecordKey("pc_2")] = f["string"][SecurePrefs::RecordKey("pc_1")];
         t.WriteFile(f);
       },
       [](GameManager& g) {
         EXPECT_FALSE(g.paintColorInventory[2]->isOwned);
         EXPECT_TRUE(g.paintColorInventory[1]->isOwned);
       },
       "pc_2", 3},
      {"an owned decal's value edited within the owned range",
       [](ProgressTest& t) {
         json f = t.ReadFile();
         // Moves the value by one, or from the top of the range to the bottom, so it differs but
         // still reads as owned. The range test would accept it, and only the record gives it
         // away.
         f["int"]["d_0"] = f["int"]["d_0"].get<int>() == GameManager::kOwnedMax ? GameManager::kOwnedMin
                                                                              : f["int"]["d_0"].get<int>() + 1;
         t.WriteFile(f);
       },
       [](GameManager& g) { EXPECT_FALSE(g.decalInventory[0]->isOwned); }, "d_0", 3},
      {"a locked team's record deleted and its value set owned",
       [](ProgressTest& t) {
         json f = t.ReadFile();
         f["int"]["t_3"] = GameManager::kOwnedMin;
         // A missing record must count as a failed check, not as a value that needs none.
         f["string"].erase(SecurePrefs::RecordKey("t_3"));
         t.WriteFile(f);
       },
       [](GameManager& g) { EXPECT_FALSE(g.teamInventory[3]->isOwned); }, "t_3", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    gm->coinsCount = 250;
    gm->medalsCount = 12;
    gm->SaveCurrency();
    c.tamper(*this);
    // Restart replaces the manager, so gm is read again below to hand the new one to expect.
    Restart();
    c.expect(*gm);
    EXPECT_TRUE(SecurePrefs::VerifyInt(c.key, c.slot)) << "rewritten so that it verifies";
    const int value = ReadFile()["int"][c.key];
    // Inventory keys contain an underscore and the two currency keys do not, which decides whether
    // a locked value or 0 is expected.
    if (std::string(c.key).find('_') != std::string::npos) {
      EXPECT_TRUE(NotOwned(value)) << value;
    } else {
      EXPECT_EQ(value, 0);
    }
    // The other currency and the rest of the inventory are untouched.
    if (std::string(c.key) != "CoinCount") {
      EXPECT_EQ(gm->coinsCount, 250);
    }
    if (std::string(c.key) != "MedalCount") {
      EXPECT_EQ(gm->medalsCount, 12);
    }
    EXPECT_TRUE(gm->planeInventory[0]->isOwned);
    // Every case starts from an empty store. The manager is destroyed and a step is run, then the
    // file and its backup are removed, and loading again drops the values still in memory. Without
    // this the next Start would find this case's progress and skip the first run.
    Destroy(gm->gameObject());
    engine.Step(1.0f / 60.0f);
    std::filesystem::remove(dir / PlayerPrefs::kFileName);
    std::filesystem::remove(dir / PlayerPrefs::kBackupName);
    PlayerPrefs::Load();
  }
}

TEST_F(ProgressTest, PlaneSetUpsComeBackAndMissingKeysFallBack) {
  Start();
  PlaneConfig& bulwark = *gm->planeInventory[1];
  EXPECT_EQ(bulwark.savedPaintJob, 28) << "no keys: the plane's default paint job";
  EXPECT_EQ(bulwark.lastPaintJob, 0);
  EXPECT_EQ(bulwark.savedPaintColor, 1);
  EXPECT_EQ(bulwark.lastPaintColor, 1);
  EXPECT_EQ(bulwark.savedDecal, 0);
  EXPECT_EQ(bulwark.lastDecal, 0);

  // The plane's first paint job is 28, so 30 should come back as position 2. All three choices
  // differ from the defaults checked above, so a lost key would show.
  bulwark.savedPaintJob = 30;
  bulwark.savedPaintColor = 6;
  bulwark.savedDecal = 4;
  gm->SaveAllPlaneSetups();
  // The key begins with the plane's ID, and set-ups are signed under slot 3 like the paint items.
  EXPECT_TRUE(SecurePrefs::VerifyInt("1_pj", 3));
  // A choice that names nothing of the plane's (here the Kestrel's paint job) picks the first.
  gm->planeInventory[2]->savedPaintJob = 25;
  gm->RecordPlaneSetup(*gm->planeInventory[2]);

  Restart();
  const PlaneConfig& b = *gm->planeInventory[1];
  EXPECT_EQ(b.savedPaintJob, 30);
  EXPECT_EQ(b.lastPaintJob, 2);
  EXPECT_EQ(b.savedPaintColor, 6);
  EXPECT_EQ(b.lastPaintColor, 6);
  EXPECT_EQ(b.savedDecal, 4);
  EXPECT_EQ(b.lastDecal, 4);
  // The stored ID comes back as it was, although it is not one of this plane's; only the position
  // falls back to 0.
  EXPECT_EQ(gm->planeInventory[2]->savedPaintJob, 25);
  EXPECT_EQ(gm->planeInventory[2]->lastPaintJob, 0);
  EXPECT_EQ(gm->planeInventory[3]->savedPaintJob, 34) << "still no keys for the Heron";
}

TEST_F(ProgressTest, TheBattleSetUpHasItsDefaultsAndComesBack) {
  Start();
  // This reference belongs to the present manager and must not be used after Restart, which is why
  // the later checks go through gm.
  const GameManager::BattleSetup& b = gm->currentBattleSetup;
  EXPECT_EQ(b.allyTeamSize, 3);
  EXPECT_EQ(b.enemyTeamSize, 4);
  EXPECT_EQ(b.goalsToWin, 5);
  EXPECT_EQ(b.allyTeamIndex, 0);
  EXPECT_EQ(b.enemyTeamIndex, 2);

  // Each value differs from its default, so a key that was not saved or not loaded cannot pass
  // unnoticed.
  gm->currentBattleSetup.allyTeamSize = 2;
  gm->currentBattleSetup.enemyTeamSize = 1;
  gm->currentBattleSetup.goalsToWin = 20;
  gm->currentBattleSetup.allyTeamIndex = 3;
  gm->currentBattleSetup.enemyTeamIndex = 1;
  gm->SaveBattleSetup();
  Restart();
  EXPECT_EQ(gm->currentBattleSetup.allyTeamSize, 2);
  EXPECT_EQ(gm->currentBattleSetup.enemyTeamSize, 1);
  EXPECT_EQ(gm->currentBattleSetup.goalsToWin, 20);
  EXPECT_EQ(gm->currentBattleSetup.allyTeamIndex, 3);
  EXPECT_EQ(gm->currentBattleSetup.enemyTeamIndex, 1);
}

// Sizes and team indexes choose array slots when the battle is built: a damaged stored value
// must not point outside them.
TEST_F(ProgressTest, DamagedBattleSetUpValuesFallBackToTheirDefaults) {
  Start();
  // The values go in through SecurePrefs and not by editing the file, so the test is about their
  // range. 0 and 9 are outside the team sizes, and 4 and -1 lie just beyond the indexes 0 to 3.
  SecurePrefs::SetInt("BattleSetup_AllyTeamSize", 0);
  SecurePrefs::SetInt("BattleSetup_EnemyTeamSize", 9);
  SecurePrefs::SetInt("BattleSetup_AllyTeamIndex", 4);
  SecurePrefs::SetInt("BattleSetup_EnemyTeamIndex", -1);
  PlayerPrefs::Save();
  Restart();
  EXPECT_EQ(gm->currentBattleSetup.allyTeamSize, 3);
  EXPECT_EQ(gm->currentBattleSetup.enemyTeamSize, 4);
  EXPECT_EQ(gm->currentBattleSetup.allyTeamIndex, 0);
  EXPECT_EQ(gm->currentBattleSetup.enemyTeamIndex, 2);

  // Kills to win outside the menu's 5..20 never end a battle (-3) or end it at once (0).
  for (int goals : {-3, 0, 4, 21}) {
    SecurePrefs::SetInt("BattleSetup_GoalsToWin", goals);
    PlayerPrefs::Save();
    Restart();
    EXPECT_EQ(gm->currentBattleSetup.goalsToWin, 5) << goals;
  }
}

TEST_F(ProgressTest, TheLastHangarPlaneIsAPlainKeyWithinThePlanes) {
  Start();
  EXPECT_EQ(gm->LoadLastHangarPlaneIndex(), 0);
  gm->RecordLastHangarPlane(2);
  // No record is kept beside this value, so an edit goes undetected and the range check on loading
  // is the only guard.
  EXPECT_FALSE(ReadFile()["string"].contains(SecurePrefs::RecordKey("HangarPlaneID")));
  Restart();
  EXPECT_EQ(gm->LoadLastHangarPlaneIndex(), 2);
  gm->RecordLastHangarPlane(11);
  // There are eight planes, so index 11 names none and loading gives 0, the first plane.
  EXPECT_EQ(gm->LoadLastHangarPlaneIndex(), 0);
}

// A catalogue that does not load ends the start before anything is read or written: the
// player's progress is exactly as it was for the next, working start.
TEST_F(ProgressTest, ABrokenCatalogueStopsTheStartAndLeavesTheProgressAlone) {
  Start();
  gm->coinsCount = 40;
  gm->SaveCurrency();
  const json before = ReadFile();

  const auto broken = dir / "broken-catalogue";
  // The damage is done to a copy in the test's own directory, which leaves the real catalogue
  // alone for the other tests.
  std::filesystem::copy(Catalogue::DefaultRoot(), broken, std::filesystem::copy_options::recursive);
  // The object has no closing brace. The temporary stream overwrites the file and closes it at the
  // end of this statement, so the broken text is on disk before the restart reads it.
  std::ofstream(broken / "Teams" / "03_sand_vipers.json") << "{\"teamID\": 3";
  Catalogue::SetRoot(broken.string());
  Restart();
  EXPECT_EQ(gm->startError, (broken / "Teams" / "03_sand_vipers.json").string() + ": is not valid JSON");
  EXPECT_TRUE(engine.quitRequested());
  // Even the parts of the catalogue that are intact must not be taken over, so no half-filled
  // inventory is left.
  EXPECT_TRUE(gm->planeInventory.empty());
  // A manager that failed to start has no loaded progress. If these calls wrote anything, its
  // empty values would replace the 40 coins, so each has to do nothing.
  gm->SaveCurrency();
  gm->SaveBattleSetup();
  gm->SaveAllPlaneSetups();
  PlayerPrefs::Save();
  EXPECT_EQ(ReadFile(), before);

  // The root belongs to Catalogue and not to the manager, so it survives a restart and has to be
  // put back before the last one.
  Catalogue::SetRoot("");
  Restart();
  EXPECT_TRUE(gm->startError.empty());
  EXPECT_EQ(gm->coinsCount, 40);
}
}  // namespace
