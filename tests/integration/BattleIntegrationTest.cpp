// Whole battles through the command line, as a player would start them from the menus: a
// headless 4 v 4 to five kills with a fixed seed in each arena, played to its end; and the
// command line's battle options.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "contrail/CommandLine.h"
#include "contrail/Harness.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
class BattleIntegrationTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The process id and the arena keep test processes running side by side apart, as in
    // "contrail-battle-4711-island". Clearing it first removes anything left under the same name.
    dir = fs::temp_directory_path() / ("contrail-battle-" + std::to_string(::getpid()) + "-" + GetParam());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs one headless battle in the arena under test and returns its snapshots in file order, one
  // JSON object per line. A failing exit code is recorded but doesn't stop the test, and an absent
  // file gives an empty vector, so callers assert the size before indexing.
  std::vector<json> Play(const std::vector<std::string>& extra, const std::string& times) {
    const std::string out = (dir / "s.jsonl").string();
    // The data directory is the same for each call within a test, which lets a second run find
    // what the first one stored.
    std::vector<std::string> args = {"--headless", "--battle", GetParam(), "--data-dir", (dir / "data").string(),
                                     "--snapshot-at", times, "--snapshot", out};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(RunContrail(args), 0);
    std::vector<json> lines;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  fs::path dir;
};

TEST_P(BattleIntegrationTest, AFourAgainstFourBattleIsPlayedToFiveKillsWithinBoundedPools) {
  // The last snapshot is taken at the 900 second limit, so the checks on the final state need the
  // battle to have been decided by then.
  const auto snaps = Play({"--allies", "4", "--enemies", "4", "--goals", "5", "--seed", "2", "--seconds", "900"},
                          "6,100,200,300,400,500,600,700,800,900");
  ASSERT_EQ(snaps.size(), 10u);
  EXPECT_EQ(snaps.front()["scene"], GetParam());

  // Six seconds in the planes have been released; the pools hold their pre-fill.
  const json& start = snaps.front()["battle"];
  EXPECT_TRUE(start["battleOn"]);
  std::map<std::string, int> prefill;
  for (const auto& pool : start["pools"]) prefill[pool["template"]] = pool["copies"];
  for (const char* kind : {"projectile/bullet", "projectile/missile", "projectile/cluster_bomb", "battle/death", "battle/fire"})
    EXPECT_GT(prefill[kind], 0) << kind;

  for (const json& snap : snaps) {
    const json& b = snap["battle"];
    SCOPED_TRACE("at " + snap["time"].dump());
    // The list must hold all 4 + 4 planes at each snapshot, whatever has happened to them by then.
    ASSERT_EQ(b["planes"].size(), 8u);
    for (const auto& p : b["planes"]) {
      ASSERT_TRUE(p["position"].is_array());
      // JSON has no form for NaN or infinity, and nlohmann writes them as null, so this also
      // catches a position that is no longer finite.
      for (const auto& c : p["position"]) EXPECT_TRUE(c.is_number()) << p.dump();
      // Slot 0 on the allied side is the player's plane, which is not checked for an AI state.
      if (p["side"] == "enemy" || p["slot"] != 0) {
        const std::string state = p["AIstate"];
        EXPECT_TRUE(state == "Idle" || state == "Patrol" || state == "Attacking" || state == "TurnPosition") << state;
      }
    }
    // A pool grows only while fewer than two copies wait: a few over its pre-fill at most.
    for (const auto& pool : b["pools"]) {
      const std::string name = pool["template"];
      const int copies = pool["copies"];
      // The allowance is 4 copies or a twentieth of the pre-fill, whichever is more: 40 may grow
      // to 44, and 200 to 210. A pool missing from the first snapshot may reach 8.
      const int limit = prefill.count(name) ? prefill[name] + std::max(4, prefill[name] / 20) : 8;
      EXPECT_LE(copies, limit) << name;
      EXPECT_LE(pool["free"].get<int>(), copies) << name;
    }
  }

  const json& end = snaps.back()["battle"];
  EXPECT_FALSE(end["battleOn"]);
  const int ally = end["allyScore"], enemy = end["enemyScore"];
  EXPECT_EQ(std::max(ally, enemy), 5) << "one side reached the goal";
  EXPECT_LT(std::min(ally, enemy), 5) << "and only one";
  // The player's missile rack keeps a lock amount for each enemy plane.
  const json& player = end["planes"][0];
  // Must hold before `locks[0]` is read, as indexing an empty const array is undefined. The 4
  // below is the --enemies value.
  ASSERT_FALSE(player["locks"].empty());
  EXPECT_EQ(player["locks"][0]["lockAmount"].size(), 4u);
}

// Two runs share one data directory: the first sets the battle up through options, the second
// names only the arena and must come up with the same sizes and goal.
TEST_P(BattleIntegrationTest, TheSidesFollowTheCommandLineAndTheSetUpIsStored) {
  // The ally and enemy values differ in both size and team, so a mix-up of the two sides would
  // show.
  const auto snaps = Play({"--allies", "2", "--enemies", "3", "--goals", "7", "--ally-team", "1", "--enemy-team", "3",
                           "--plane", "2", "--seconds", "6"},
                          "6");
  ASSERT_EQ(snaps.size(), 1u);
  const json& gm = snaps[0]["game_manager"]["currentBattleSetup"];
  EXPECT_EQ(gm["level"], GetParam());
  EXPECT_EQ(gm["allyTeamSize"], 2);
  EXPECT_EQ(gm["enemyTeamSize"], 3);
  EXPECT_EQ(gm["goalsToWin"], 7);
  EXPECT_EQ(gm["allyTeamIndex"], 1);
  EXPECT_EQ(gm["enemyTeamIndex"], 3);
  EXPECT_EQ(gm["playerPlane"], 2);
  const json& b = snaps[0]["battle"];
  EXPECT_EQ(b["planes"].size(), 5u);
  // Allies are listed first: 2 + 3 planes put the allies at 0 and 1 and the enemies at 2 to 4.
  EXPECT_EQ(b["planes"][0]["tag"], "Ally");
  EXPECT_EQ(b["planes"][4]["tag"], "Enemy");

  // The next run without options starts from the stored set-up.
  fs::remove(dir / "s.jsonl");
  const auto again = Play({"--seconds", "1"}, "1");
  ASSERT_EQ(again.size(), 1u);
  const json& stored = again[0]["game_manager"]["currentBattleSetup"];
  EXPECT_EQ(stored["allyTeamSize"], 2);
  EXPECT_EQ(stored["enemyTeamSize"], 3);
  EXPECT_EQ(stored["goalsToWin"], 7);
}

// Each TEST_P above runs once per name, and GetParam() hands that name to --battle.
INSTANTIATE_TEST_SUITE_P(Arenas, BattleIntegrationTest, ::testing::Values("altitude", "island"));

TEST(BattleCommandLineTest, BattleOptionsAreCheckedAndNeedABattle) {
  // One command line and the exact message it must produce. These cases are only parsed; no battle
  // is started.
  struct Case {
    std::vector<std::string> args;
    const char* error;  // empty: accepted
  };
  // The rejected sizes lie just outside the range, 0 below 1 and 5 above 4. The last two cases
  // fail on how options combine, not on a value.
  const Case cases[] = {
      {{"--battle", "island", "--allies", "4", "--enemies", "1", "--goals", "20"}, ""},
      {{"--battle", "island", "--allies", "0"}, "--allies needs a side size from 1 to 4 (got '0')"},
      {{"--battle", "island", "--enemies", "5"}, "--enemies needs a side size from 1 to 4 (got '5')"},
      {{"--battle", "island", "--goals", "0"}, "--goals needs a number of kills from 1 to 1000 (got '0')"},
      {{"--battle", "island", "--plane", "-1"}, "--plane needs a catalogue plane index, 0 or more (got '-1')"},
      {{"--enemies", "2"}, "--allies, --enemies, --goals, --plane, --ally-team and --enemy-team need --battle LEVEL"},
      {{"--battle", "island", "--scene", "Startup"}, "--battle starts from the start-up scene: it does not go with --scene"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto cl = ParseCommandLine(c.args, error);
    // Parsing must give a result exactly when no error is expected.
    EXPECT_EQ(cl.has_value(), std::string(c.error).empty()) << c.args.back();
    // The text is compared in full, so rewording a message means changing this table too.
    EXPECT_EQ(error, c.error);
  }
}

TEST(BattleCommandLineTest, AnUnknownArenaOrCatalogueIndexEndsTheRunWithCode2) {
  const fs::path dir = fs::temp_directory_path() / ("contrail-battle-cli-" + std::to_string(::getpid()));
  EXPECT_EQ(RunContrail({"--headless", "--battle", "nowhere", "--seconds", "1"}), 2);
  // Plane 9 satisfies the "0 or more" rule of the table above, so it can be refused only by
  // comparing it with the catalogue.
  EXPECT_EQ(RunContrail({"--headless", "--battle", "island", "--plane", "9", "--data-dir", dir.string(), "--seconds", "1"}), 2);
  EXPECT_EQ(RunContrail({"--headless", "--battle", "island", "--enemy-team", "40", "--data-dir", dir.string(),
                         "--seconds", "1"}),
            2);
  // Harmless if the runs ended before creating the directory: remove_all accepts a path that
  // doesn't exist.
  fs::remove_all(dir);
}
}  // namespace
