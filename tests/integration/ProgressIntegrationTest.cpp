// Saved progress through the game binary: a first run, a second run on the same folder, an
// edited coin count, the device date from the command line, and a broken catalogue.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "contrail/Harness.h"
#include "progression/Catalogue.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Each test gets its own temporary folder and judges a run by its exit code, its stderr text and
// the JSON it leaves on disk. Run starts the binary as a separate process, so whatever a later run
// knows must come from the data folder "D", and the order of runs within a test matters.
// RunContrail works inside the test's own process instead, which lets a changed catalogue root and
// captured stderr reach it.
class ProgressIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string, and dir
    // takes the name only after that succeeded.
    std::string pattern = (fs::temp_directory_path() / "contrail-progress-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // The broken-catalogue test points this static root into dir, so it is set again before the
    // folder goes.
    Catalogue::SetRoot("");
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // Runs the game binary headless on the data folder "D" and returns its exit code.
  int Run(const std::string& extra, const std::string& snapshot) const {
    const std::string command = std::string(CONTRAIL_BINARY) + " --headless --data-dir " + Path("D") + " " + extra +
                                " --snapshot " + Path(snapshot) + " 2>" + Path("stderr.txt");
    const int status = std::system(command.c_str());
    // system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512. A
    // shell that did not exit normally gives -1, which matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Each line is a whole JSON document and the latest one wins. A missing or empty file leaves
  // nothing to parse, and the exception fails the test.
  static json LastLine(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return json::parse(last);
  }
  json Prefs() const {
    std::ifstream in(Path("D/prefs.json"));
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
  }

  fs::path dir;
};

TEST_F(ProgressIntegrationTest, AFirstRunIsLoadedBackAndAnEditedCoinCountIsReset) {
  ASSERT_EQ(Run("--seconds 5 --snapshot-at 5", "first.jsonl"), 0);
  const json first = LastLine(Path("first.jsonl"));
  EXPECT_EQ(first["scene"], "MainMenu_VR");
  EXPECT_EQ(first["startup"]["intro"]["done"], true);
  const json& prefs = first["prefs"];
  EXPECT_EQ(prefs["firstTime"], (json{{"slot", 0}, {"value", 1}, {"verified", true}}));
  EXPECT_EQ(prefs["CoinCount"], (json{{"slot", 1}, {"value", 0}, {"verified", true}}));
  EXPECT_EQ(prefs["MedalCount"], (json{{"slot", 2}, {"value", 0}, {"verified", true}}));
  EXPECT_EQ(prefs["p_owned"]["value"], 1);
  EXPECT_EQ(prefs["t_owned"]["value"], 1);
  EXPECT_EQ(prefs["lvl2_5"], (json{{"slot", 0}, {"value", 84.0}}));
  EXPECT_EQ(prefs["MusicVolume_e"], (json{{"value", 1}}));
  // Plain entries such as lvl2_5 carry no "verified" field and pass; where the field exists it
  // must be true.
  for (const auto& [key, entry] : prefs.items()) {
    EXPECT_TRUE(!entry.contains("verified") || entry["verified"] == true) << key;
    EXPECT_EQ(key.find("hmac"), std::string::npos) << "no verification record is shown";
  }
  EXPECT_EQ(first["catalogue"]["planes"][0]["isOwned"], true);
  EXPECT_EQ(first["catalogue"]["planes"][1]["isOwned"], false);
  EXPECT_EQ(first["catalogue"]["teams"][0], (json{{"teamID", 2}, {"isOwned", true}}));
  EXPECT_EQ(first["battle_setup"]["enemyTeamIndex"], 2);
  EXPECT_EQ(first["currency"]["coinsCount"], 0);

  ASSERT_EQ(Run("--seconds 1 --snapshot-at 1", "second.jsonl"), 0);
  const json second = LastLine(Path("second.jsonl"));
  EXPECT_EQ(second["catalogue"], first["catalogue"]);
  for (const char* key : {"p_0", "p_1", "pj_25", "pc_1", "d_1", "t_2", "t_0", "PreviousDay", "firstTime"})
    EXPECT_EQ(second["prefs"][key], prefs[key]) << key << ": loaded back, not made again";

  // Only the number changes and the rest of the file goes back as it was, so 750 no longer agrees
  // with what the game saved beside it.
  json file = Prefs();
  file["int"]["CoinCount"] = 750;
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // next process reads it.
  std::ofstream(Path("D/prefs.json")) << file.dump(2);
  ASSERT_EQ(Run("--seconds 1 --snapshot-at 1", "third.jsonl"), 0);
  const json third = LastLine(Path("third.jsonl"));
  EXPECT_EQ(third["currency"]["coinsCount"], 0);
  EXPECT_EQ(third["prefs"]["CoinCount"], (json{{"slot", 1}, {"value", 0}, {"verified", true}}));
  // The reset has to reach the file as well, not just the snapshot.
  EXPECT_EQ(Prefs()["int"]["CoinCount"], 0);
}

TEST_F(ProgressIntegrationTest, TheDateOptionIsTheDevicesLocalDate) {
  // 2032 is a leap year, so 29 February is accepted here, while the same day in 2031 is refused
  // below.
  ASSERT_EQ(Run("--date 2032-02-29 --seconds 0.5 --snapshot-at 0.5", "date.jsonl"), 0);
  const json prefs = LastLine(Path("date.jsonl"))["prefs"];
  EXPECT_EQ(prefs["PreviousDay"]["value"], 29);
  EXPECT_EQ(prefs["PreviousMonth"]["value"], 2);
  EXPECT_EQ(prefs["PreviousYear"]["value"], 2032);

  // In order: no leap day, month 13, month 0, missing zero padding, day first, no date at all, and
  // a 31st in a 30-day month.
  for (const char* bad : {"2031-02-29", "2031-13-01", "2031-00-10", "2031-4-1", "01-04-2031", "tomorrow", "2031-04-31"}) {
    SCOPED_TRACE(bad);
    // GoogleTest allows one stderr capture at a time, so each pass must fetch its text before the
    // next begins.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunContrail({"--headless", "--date", bad, "--seconds", "1"}), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "contrail: --date needs a calendar day as YYYY-MM-DD (got '" + std::string(bad) + "')\n");
  }
}

TEST_F(ProgressIntegrationTest, ABrokenCatalogueFileStopsTheStartWithOneMessageNamingIt) {
  const fs::path broken = dir / "catalogue";
  fs::copy(Catalogue::DefaultRoot(), broken, fs::copy_options::recursive);
  {
    std::ifstream in(broken / "Planes" / "02_stiletto.json");
    std::stringstream ss;
    ss << in.rdbuf();
    json plane = json::parse(ss.str());
    // The file stays valid JSON and the other copied files are untouched, so the one expected
    // message can only come from this template name.
    plane["gObject"] = "plane/glider";
    std::ofstream(broken / "Planes" / "02_stiletto.json") << plane.dump(2);
  }
  Catalogue::SetRoot(broken.string());
  testing::internal::CaptureStderr();
  const int code = RunContrail({"--headless", "--data-dir", Path("D"), "--seconds", "5", "--snapshot-at", "5",
                                "--snapshot", Path("never.jsonl")});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_EQ(err, "contrail: " + (broken / "Planes" / "02_stiletto.json").string() +
                     ": field \"gObject\" names no template \"plane/glider\"\n");
  EXPECT_FALSE(fs::exists(Path("never.jsonl")));
  EXPECT_FALSE(fs::exists(Path("D/prefs.json"))) << "nothing of the player's progress was written";
}
}  // namespace
