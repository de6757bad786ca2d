// The catalogue: the shipped records and what the first run relies on, load order, broken
// files with the message that names them, and the look-ups from ID to index.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "ProgressTestKit.h"
#include "content/Content.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "progression/Catalogue.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Loads the catalogue from a folder of JSON records and checks what comes out: arrays in file-name
// order, links between records, ownership answers, or a single error line. Tests that change files
// work on a private copy made in SetUp, so the shipped records stay untouched. The second fixture
// starts a game manager instead and checks how IDs turn into indexes, which depends on that same
// load order, and how a failed look-up falls back to index 0.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Records refer to materials, pictures, templates and meshes by name and the load rejects
    // unknown names, so the content is registered before a test loads anything.
    RegisterContent();
    // mkdtemp needs the six trailing X characters and overwrites them in place with a unique
    // suffix, so the buffer must be writable.
    std::string pattern = (fs::temp_directory_path() / "contrail-catalogue-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::copy(Catalogue::DefaultRoot(), root, fs::copy_options::recursive);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // json::parse throws on malformed text, so this suits only files that are still intact; the
  // broken-file test reads each one before damaging it.
  json Read(const std::string& file) const {
    std::ifstream in(root / file);
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
  }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next load opens it.
  void Write(const std::string& file, const json& doc) const { std::ofstream(root / file) << doc.dump(2); }

  fs::path root;
};

// Collects one kind's IDs in array order, so the result also shows the load order. A kind that
// matches none of the five names gives an empty list, which would pass as unique, so the spelling
// must match exactly.
std::vector<int> Ids(const CatalogueArrays& a, const char* kind) {
  std::vector<int> ids;
  if (std::string(kind) == "planes")
    for (auto* p : a.planes) ids.push_back(p->planeID);
  if (std::string(kind) == "teams")
    for (auto* t : a.teams) ids.push_back(t->teamID);
  if (std::string(kind) == "paintJobs")
    for (auto* j : a.paintJobs) ids.push_back(j->paintJobID);
  if (std::string(kind) == "paintColors")
    for (auto* c : a.paintColors) ids.push_back(c->paintColorID);
  if (std::string(kind) == "decals")
    for (auto* d : a.decals) ids.push_back(d->decalID);
  return ids;
}

TEST_F(CatalogueTest, TheShippedCatalogueHoldsWhatTheFirstRunAndTheDefaultBattleNeed) {
  CatalogueArrays a;
  std::string error;
  // The ownership query may be null; the load then succeeds without asking anyone.
  ASSERT_TRUE(Catalogue::Load(Catalogue::DefaultRoot(), nullptr, a, error)) << error;
  EXPECT_EQ(a.planes.size(), 8u);
  EXPECT_EQ(a.paintJobs.size(), 24u);
  EXPECT_EQ(a.paintColors.size(), 8u);
  EXPECT_EQ(a.decals.size(), 8u);
  EXPECT_EQ(a.teams.size(), 4u);

  // IDs are what saved data refers to: unique within each kind.
  for (const char* kind : {"planes", "teams", "paintJobs", "paintColors", "decals"}) {
    std::vector<int> ids = Ids(a, kind);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << kind;
  }

  // The starter inventory: plane 0 whose default paint job 25 comes first, colour 1, decals 0 and 1, team 2.
  const PlaneConfig* starter = a.planes[0];
  EXPECT_EQ(starter->planeID, 0);
  EXPECT_EQ(starter->defaultPaintJobID, 25);
  EXPECT_EQ(starter->paintJobs.front()->paintJobID, 25);
  auto has = [&](const char* kind, int id) {
    std::vector<int> ids = Ids(a, kind);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  EXPECT_TRUE(has("paintColors", 1));
  EXPECT_TRUE(has("decals", 0));
  EXPECT_TRUE(has("decals", 1));
  EXPECT_TRUE(has("teams", 2));
  // The default battle flies for team index 0 against index 2: the side a new player owns
  // (team 2) comes first, and the enemy is another team.
  EXPECT_EQ(a.teams[0]->teamID, 2);
  EXPECT_NE(a.teams[2]->teamID, 2);

  std::set<std::vector<int>> stats;
  for (const PlaneConfig* p : a.planes) {
    SCOPED_TRACE(p->displayName);
    EXPECT_EQ(p->paintJobs.size(), 3u);
    // The link is kept on both sides: the plane lists its paint jobs and each of those names the
    // plane back, and the two must agree.
    for (const PaintJobConfig* j : p->paintJobs) EXPECT_EQ(j->planeID, p->planeID);
    EXPECT_TRUE(p->gObject && p->aiObject && p->planeMesh && p->thumbnail && p->basicAttack);
    stats.insert({p->speedStat, p->agilityStat, p->armorStat, p->hpStat});
  }
  EXPECT_EQ(stats.size(), a.planes.size()) << "every plane flies differently";
  for (const TeamConfig* t : a.teams) EXPECT_TRUE(t->planeOne && t->planeTwo && t->planeThree && t->planeFour);
}

TEST_F(CatalogueTest, RecordsComeInFileNameOrderWhateverOrderTheyWereWritten) {
  // Rewrite the paint colours newest name first, so the folder's own listing order differs.
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(root / "PaintColors")) files.push_back(e.path());
  // Sorting through reverse iterators leaves the list in descending order, highest name first.
  std::sort(files.rbegin(), files.rend());
  for (const auto& f : files) {
    std::string text;
    {
      std::ifstream in(f);
      std::stringstream ss;
      ss << in.rdbuf();
      text = ss.str();
    }
    // Removing the file first forces a new directory entry; writing over it could keep the old
    // entry and its place in the listing.
    fs::remove(f);
    std::ofstream(f) << text;
  }
  CatalogueArrays first, second;
  std::string error;
  ASSERT_TRUE(Catalogue::Load(root.string(), nullptr, first, error)) << error;
  ASSERT_TRUE(Catalogue::Load(root.string(), nullptr, second, error)) << error;
  EXPECT_EQ(Ids(first, "paintColors"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // The teams show that the file name decides and not the ID: the first file, 00_iron_kestrels,
  // holds team 2.
  EXPECT_EQ(Ids(first, "teams"), (std::vector<int>{2, 0, 1, 3}));
  for (const char* kind : {"planes", "teams", "paintJobs", "paintColors", "decals"})
    EXPECT_EQ(Ids(first, kind), Ids(second, kind)) << kind;
}

TEST_F(CatalogueTest, OwnershipIsAskedForEveryRecordInLoadOrderWithItsPrefixAndSlot) {
  std::vector<std::string> asked;
  auto owned = [&](const std::string& prefix, int id, int slot) {
    asked.push_back(prefix + std::to_string(id) + "@" + std::to_string(slot));
    // One colour alone is owned. The prefix has to match as well as the number, since ID 3 exists
    // among the teams too.
    return prefix == "pc_" && id == 3;
  };
  CatalogueArrays a;
  std::string error;
  ASSERT_TRUE(Catalogue::Load(root.string(), owned, a, error)) << error;
  ASSERT_EQ(asked.size(), 24u + 8u + 8u + 4u + 8u);
  // The 52 questions come in blocks: paint jobs at 0 to 23, planes at 24 to 31, colours at 32 to
  // 39, teams at 40 to 43 and decals from 44. In the entries checked, the plane is asked with slot
  // 4 and the other kinds with slot 3.
  EXPECT_EQ(asked.front(), "pj_25@3");
  EXPECT_EQ(asked[24], "p_0@4");
  EXPECT_EQ(asked[32], "pc_0@3");
  EXPECT_EQ(asked[40], "t_2@3");
  EXPECT_EQ(asked.back(), "d_7@3");
  for (const PaintColorConfig* c : a.paintColors) EXPECT_EQ(c->isOwned, c->paintColorID == 3);
}

// One broken file each: the load fails with one line naming the file and the field, hands
// nothing out and asks nothing about ownership.
TEST_F(CatalogueTest, BrokenFilesStopTheLoadWithAMessageNamingTheFileAndField) {
  struct Case {
    const char* name;
    const char* file;
    std::function<void(json&)> breakIt;  // null: the file's text is replaced by `text`
    const char* text;
    const char* expected;  // in the message, after the file's path
  };
  // Each row damages one file of an otherwise good catalogue, and the expected text may be only
  // part of the message. The oversized numbers are chosen by how they would wrap in 32 bits:
  // 4294967296 is 2^32 and would become 0, a valid ID; 3000000000 would become -1294967296; 2^40
  // would become 0 again. They have to be refused before any narrowing.
  const Case cases[] = {
      {"not JSON", "Planes/01_bulwark.json", nullptr, "{\"planeID\": 1,", "is not valid JSON"},
      {"not a record", "Decals/03_lightning_bolt.json", nullptr, "[1, 2]", "must hold one record"},
      {"missing field", "PaintJobs/26_kestrel_stripes.json", [](json& j) { j.erase("displayName"); }, nullptr,
       "field \"displayName\" is missing"},
      {"wrong type", "PaintColors/02_cobalt_blue.json", [](json& j) { j["cost"] = "forty"; }, nullptr,
       "field \"cost\" must be a whole number"},
      {"fractional number", "Planes/02_stiletto.json", [](json& j) { j["speedStat"] = 8.5; }, nullptr,
       "field \"speedStat\" must be a whole number"},
      {"bad colour", "PaintColors/05_graphite.json", [](json& j) { j["color"] = json::array({0.2, 0.2}); }, nullptr,
       "field \"color\" must be a colour"},
      {"colour component above 1", "PaintColors/05_graphite.json",
       [](json& j) { j["color"] = json::array({0.2, 1.5, 0.2}); }, nullptr,
       "field \"color\" must be a colour [r, g, b] or [r, g, b, a] with numbers 0..1"},
      {"negative alpha", "PaintColors/05_graphite.json", [](json& j) { j["color"] = json::array({0.2, 0.2, 0.2, -1}); },
       nullptr, "field \"color\" must be a colour"},
      // Too big for 32 bits: read as 0 the error named another file, a cost wrapped negative.
      {"ID beyond 32 bits", "Planes/01_bulwark.json", [](json& j) { j["planeID"] = 4294967296; }, nullptr,
       "field \"planeID\" must be a whole number of 0 or more"},
      {"cost beyond 32 bits", "PaintColors/02_cobalt_blue.json", [](json& j) { j["cost"] = 3000000000; }, nullptr,
       "field \"cost\" must be a whole number of 0 or more"},
      {"negative cost", "Teams/01_crimson_wing.json", [](json& j) { j["cost"] = -5; }, nullptr,
       "field \"cost\" must be a whole number of 0 or more"},
      {"paint job list beyond 32 bits", "Planes/01_bulwark.json",
       [](json& j) { j["paintJobs"].push_back(uint64_t{1} << 40); }, nullptr,
       "field \"paintJobs\" must be a list of whole numbers of 0 or more"},
      {"unknown material", "PaintJobs/30_bulwark_checkers.json", [](json& j) { j["material"] = "paint/nope"; },
       nullptr, "field \"material\" names no material \"paint/nope\""},
      {"unknown picture", "Planes/03_heron.json", [](json& j) { j["thumbnail"] = "thumb/nope"; }, nullptr,
       "field \"thumbnail\" names no picture \"thumb/nope\""},
      {"unknown template", "Planes/00_kestrel.json", [](json& j) { j["aiObject"] = "plane/nope"; }, nullptr,
       "field \"aiObject\" names no template \"plane/nope\""},
      {"unknown mesh", "Planes/00_kestrel.json", [](json& j) { j["planeMesh"] = "mesh/nope"; }, nullptr,
       "field \"planeMesh\" names no mesh \"mesh/nope\""},
      {"unknown paint job", "Planes/01_bulwark.json", [](json& j) { j["paintJobs"].push_back(99); }, nullptr,
       "field \"paintJobs\" names paint job 99"},
      {"no paint jobs", "Planes/01_bulwark.json", [](json& j) { j["paintJobs"] = json::array(); }, nullptr,
       "field \"paintJobs\" must name at least one paint job"},
      {"default paint job of another plane", "Planes/00_kestrel.json", [](json& j) { j["defaultPaintJobID"] = 28; },
       nullptr, "field \"defaultPaintJobID\" names paint job 28, which is not in the plane's \"paintJobs\""},
      {"no health", "Planes/03_heron.json", [](json& j) { j["hpStat"] = 0; }, nullptr,
       "field \"hpStat\" must be above 0"},
      {"paint job of no plane", "PaintJobs/36_heron_checkers.json", [](json& j) { j["planeID"] = 9; }, nullptr,
       "field \"planeID\" names plane 9"},
      {"unknown team plane", "Teams/03_sand_vipers.json", [](json& j) { j["planeThree"] = 12; }, nullptr,
       "field \"planeThree\" names plane 12"},
      {"unknown team colour", "Teams/01_crimson_wing.json", [](json& j) { j["paintColorID"] = 40; }, nullptr,
       "field \"paintColorID\" names paint colour 40"},
      {"unknown team decal", "Teams/00_iron_kestrels.json", [](json& j) { j["decalID"] = 70; }, nullptr,
       "field \"decalID\" names decal 70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = root / c.file;
    const json original = Read(c.file);
    if (c.breakIt) {
      json broken = original;
      c.breakIt(broken);
      Write(c.file, broken);
    } else {
      std::ofstream(file) << c.text;
    }
    CatalogueArrays out;
    out.planes.push_back(nullptr);  // a marker: a failed load leaves `out` as it was
    std::string error;
    bool asked = false;
    // The lambda notes that it was called and returns true in one expression. That asked stays
    // false means the fault is found before the first ownership question.
    EXPECT_FALSE(Catalogue::Load(root.string(), [&](const std::string&, int, int) { return asked = true; }, out, error));
    // rfind with position 0 can match only at the very beginning, so this is a starts-with test on
    // the file's path.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(out.planes.size(), 1u);
    EXPECT_FALSE(asked);
    // The checks in this loop are EXPECT and not ASSERT: a failing case still gets here and
    // restores its file, so the next case starts with only its own damage.
    Write(c.file, original);
  }
  CatalogueArrays out;
  std::string error;
  EXPECT_TRUE(Catalogue::Load(root.string(), nullptr, out, error)) << "every file restored: " << error;
}

TEST_F(CatalogueTest, AMissingFolderIsNamed) {
  fs::remove_all(root / "Decals");
  CatalogueArrays out;
  std::string error;
  EXPECT_FALSE(Catalogue::Load(root.string(), nullptr, out, error));
  // The whole message is compared: a folder problem names the folder and no field, unlike an error
  // inside a record.
  EXPECT_EQ(error, (root / "Decals").string() + ": the folder is missing");
}

// A battle needs a team for each side, a plane for each team: an empty folder is as broken
// as a missing one.
TEST_F(CatalogueTest, AnEmptyFolderIsNamed) {
  for (const auto& entry : fs::directory_iterator(root / "Teams")) fs::remove(entry.path());
  CatalogueArrays out;
  std::string error;
  EXPECT_FALSE(Catalogue::Load(root.string(), nullptr, out, error));
  EXPECT_EQ(error, (root / "Teams").string() + ": the folder holds no records");
}

// The look-ups read the single manager's arrays.
class CatalogueLookupTest : public ProgressTest {};

TEST_F(CatalogueLookupTest, ByIdTheFirstMatchWinsAndAMissingIdGivesIndexZero) {
  Start();
  ASSERT_EQ(gm->planeInventory.size(), 8u);
  EXPECT_EQ(GameManager::GetIndexofPlaneByID(2), 2);
  // Teams load as IDs 2, 0, 1, 3, so ID 2 sits at index 0 and ID 1 at index 2. An ID must not be
  // used as an index, even though plane 2 happens to be at 2.
  EXPECT_EQ(GameManager::GetIndexofTeamByID(2), 0);
  EXPECT_EQ(GameManager::GetIndexofTeamByID(1), 2);
  EXPECT_EQ(GameManager::GetIndexofPaintJobByID(30), 5);
  EXPECT_EQ(GameManager::GetIndexofPaintColorByID(7), 7);
  EXPECT_EQ(GameManager::GetIndexofDecalByID(4), 4);
  for (int missing : {-1, 99}) {
    // Index 0 is also a real answer, so a caller cannot tell a missing ID from the first record by
    // the result alone.
    EXPECT_EQ(GameManager::GetIndexofPlaneByID(missing), 0);
    EXPECT_EQ(GameManager::GetIndexofTeamByID(missing), 0);
    EXPECT_EQ(GameManager::GetIndexofPaintJobByID(missing), 0);
    EXPECT_EQ(GameManager::GetIndexofPaintColorByID(missing), 0);
    EXPECT_EQ(GameManager::GetIndexofDecalByID(missing), 0);
  }

  // Two records with one ID: the lower index.
  DecalConfig* copy = gm->decalInventory[5];
  gm->decalInventory[6]->decalID = 5;
  gm->decalInventory[2]->decalID = 5;
  // Indexes 2 and 6 were both given ID 5, and the lower one has to win.
  EXPECT_EQ(GameManager::GetIndexofDecalByID(5), 2);
  EXPECT_EQ(gm->decalInventory[5], copy);

  // Within a plane's own paint jobs: the position there, or the first one.
  const PlaneConfig& bulwark = *GameManager::GetPlaneConfigByIndex(1);
  // Paint job 30 is at index 5 of the whole inventory but at 2 in the Bulwark's own list, so the
  // two kinds of index must not be mixed.
  EXPECT_EQ(GameManager::GetIndexofPaintJobByLocalID(bulwark, 30), 2);
  EXPECT_EQ(GameManager::GetIndexofPaintJobByLocalID(bulwark, 25), 0) << "the Kestrel's paint job is not the Bulwark's";
}

TEST_F(CatalogueLookupTest, ClearedOrEmptyArraysGiveIndexZero) {
  Start();
  gm->ClearResourceLists();
  EXPECT_EQ(gm->planeInventory.size(), 8u) << "the slots stay, empty";
  EXPECT_TRUE(std::all_of(gm->teamInventory.begin(), gm->teamInventory.end(), [](auto* t) { return !t; }));
  // The slots hold null now, so the search has to step over them before it falls back to 0.
  EXPECT_EQ(GameManager::GetIndexofTeamByID(3), 0);
  EXPECT_EQ(GameManager::GetPlaneConfigByIndex(1), nullptr);
  gm->planeInventory.clear();
  EXPECT_EQ(GameManager::GetIndexofPlaneByID(0), 0);
  // The fallback index 0 is out of range in an empty array and gives null, so a plane looked up by
  // ID still needs a null check.
  EXPECT_EQ(GameManager::GetPlaneConfigByIndex(0), nullptr);
}
}  // namespace
