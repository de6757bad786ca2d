// The command line end to end, in process: snapshots, determinism and the error exits.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "contrail/Harness.h"
#include "progression/Catalogue.h"
#include "kit/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {
// Each test runs the whole program through RunContrail with the arguments a user would type, then
// checks its exit code, its error text and the files it wrote. Input scripts and output go to a
// scratch folder of the test's own, so a file found there afterwards came from that test. Runs
// share one process, so whatever a test changes outside the folder has to be put back.
class HarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchFolder("contrail-harness");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Returns the path so that it can go straight into an argument list. The stream is a temporary,
  // closed before the return, so the file is complete when a run reads it.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name)) << text;
    return Path(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Parses one JSON document from each line. A missing file gives an empty list, which the size
  // checks then catch, while a broken line throws and fails the test.
  static std::vector<nlohmann::json> Lines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  fs::path dir;
};

TEST_F(HarnessTest, SandboxSnapshotsAtOneAndTwoSecondsAreFrames60And120) {
  std::string out = Path("s.jsonl");
  // The second snapshot falls on the run's very last moment and must still be taken. With no --fps
  // given, the frames below show 60 to a second.
  ASSERT_EQ(RunContrail({"--headless", "--scene", "Sandbox", "--seconds", "2", "--snapshot-at", "1,2", "--snapshot", out}), 0);
  auto lines = Lines(out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["frame"], 60);
  EXPECT_EQ(lines[1]["frame"], 120);
  EXPECT_EQ(lines[1]["time"], 2.0);
  EXPECT_EQ(lines[0]["scene"], "Sandbox");
  bool sawCamera = false;
  for (const auto& o : lines[0]["objects"]) {
    // Checked before the fields are read: looking up a missing key in a const JSON object is
    // undefined, not an error that could be caught.
    ASSERT_TRUE(o.contains("name") && o.contains("tag") && o.contains("active") && o.contains("position"));
    sawCamera = sawCamera || o["tag"] == "MainCamera";
  }
  EXPECT_TRUE(sawCamera);
  // The beacon's routine has switched its lamp: once by 1 s, three times by 2 s.
  EXPECT_EQ(lines[0]["sandbox"]["blinks"][0], 1);
  EXPECT_EQ(lines[1]["sandbox"]["blinks"][0], 3);
  // The boxes turn at 45, 90 and 135 degrees a second on the frame clock the scene keeps for
  // them: within a frame of that at 1 s and at 2 s, each box showing its spinner's angle.
  for (int at = 0; at < 2; ++at) {
    const auto& spinners = lines[static_cast<size_t>(at)]["sandbox"]["spinners"];
    ASSERT_EQ(spinners.size(), 3u);
    for (const auto& s : spinners) {
      const std::string name = s["name"];
      SCOPED_TRACE(name + " at " + std::to_string(at + 1) + " s");
      // The last character of the box's name gives its rate: a name ending in 3 turns at 45 * 3 =
      // 135 degrees a second.
      const float rate = 45.0f * static_cast<float>(name.back() - '0');
      const float y = s["angles"][1];
      // The allowance is one frame's turn and a little for rounding. For the third box at 2 s that
      // is 270 degrees, give or take 2.26.
      EXPECT_NEAR(y, rate * static_cast<float>(at + 1), rate / 60.0f + 0.01f);
      EXPECT_NEAR(static_cast<float>(s["rotation"][1]), std::fmod(y, 360.0f), 0.05f);
    }
  }
}

TEST_F(HarnessTest, ASnapshotAtZeroIsTheFirstFramesAndOneTheRunNeverReachesIsAnError) {
  const std::string first = Path("first.jsonl");
  ASSERT_EQ(RunContrail({"--headless", "--scene", "Sandbox", "--snapshot-at", "0", "--snapshot", first}), 0);
  auto lines = Lines(first);
  ASSERT_EQ(lines.size(), 1u);
  // There is no frame 0 to write: time 0 is met by the first frame stepped.
  EXPECT_EQ(lines[0]["frame"], 1);

  const std::string cut = Path("cut.jsonl");
  // The run ends at 1 s, so the snapshot at 2 s cannot be taken and the exit code is 2. The one at
  // 0.5 s, frame 30, was already written and stays.
  EXPECT_EQ(RunContrail({"--headless", "--scene", "Sandbox", "--seconds", "1", "--snapshot-at", "0.5,2", "--snapshot", cut}), 2);
  lines = Lines(cut);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["frame"], 30);
}

TEST_F(HarnessTest, SameSeedAndInputGiveIdenticalSnapshots) {
  std::string input = Write("in.json", R"({"events":[
      {"t":0.2,"type":"axis","name":"Horizontal","value":0.5},
      {"t":0.4,"type":"key","key":"space","down":true},
      {"t":0.6,"type":"click","x":100,"y":50}]})");
  std::string a = Path("a.jsonl"), b = Path("b.jsonl");
  // Both runs happen in the same process, so anything the first leaves behind that changes the
  // second shows up as a difference between the files.
  for (const std::string& out : {a, b})
    ASSERT_EQ(RunContrail({"--headless", "--scene", "Sandbox", "--seed", "9", "--input", input, "--fps", "50",
                           "--seconds", "1.5", "--snapshot-at", "0.5,1.5", "--snapshot", out}),
              0);
  EXPECT_EQ(Read(a), Read(b));
  // At 50 frames a second, 0.5 s is frame 25, which shows that --fps sets the step.
  EXPECT_EQ(Lines(a)[0]["frame"], 25);
}

TEST_F(HarnessTest, BadRunsExitWithTwoAndWriteNothing) {
  std::string out = Path("never.jsonl");
  std::string badJson = Write("bad.json", "{\"events\": [ {\"t\": 1, \"type\": \"axis\"");
  std::string badEvent = Write("event.json", R"({"events":[{"t":0,"type":"key","key":"nosuchkey","down":true}]})");
  std::string badType = Write("type.json", R"({"events":[{"t":0,"type":"teleport"}]})");
  // The cases cover unknown and incomplete flags, values out of range or not numbers, and scenes
  // and input files that cannot be used. Most name `out`, so a run that got as far as its snapshot
  // would leave the file that the loop looks for.
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--bogus"},
      {"--headless", "--seconds"},
      {"--headless", "--seconds", "-1"},
      {"--headless", "--fps", "0"},
      {"--headless", "--seed", "abc"},
      {"--headless", "--snapshot-at", "1,x", "--snapshot", out},
      {"--headless", "--snapshot-at", "1"},
      {"--headless", "--scene", "Atlantis", "--snapshot-at", "1", "--snapshot", out},
      {"--headless", "--input", Path("missing.json"), "--snapshot-at", "1", "--snapshot", out},
      {"--headless", "--input", badJson, "--snapshot-at", "1", "--snapshot", out},
      {"--headless", "--input", badEvent, "--snapshot-at", "1", "--snapshot", out},
      {"--headless", "--input", badType, "--snapshot-at", "1", "--snapshot", out},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    SCOPED_TRACE(joined);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunContrail(args), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    // rfind from position 0 can match only at the very start, so this checks the prefix.
    EXPECT_EQ(err.rfind("contrail: ", 0), 0u) << err;
    EXPECT_FALSE(fs::exists(out));
  }
}

// Every argument is checked before the data folder is made or the first run saved: a typo
// costs nothing. Each case prints one line and exits 2.
TEST_F(HarnessTest, ArgumentErrorsComeBeforeTheDataFolderIsTouched) {
  // Only the path is made here, not the folder. Each run is told to use it, so its absence
  // afterwards proves the run stopped before its set-up.
  const std::string data = Path("data");
  const std::string missing = Path("no-such-folder");
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // The texts stop at "(0.." so that adding planes or teams to the catalogue does not break them.
  // The case that passes the scratch folder itself as the snapshot file covers a path that exists
  // but cannot be written as a file.
  const Case cases[] = {
      {{"--battle", "island", "--plane", "40"}, "--plane 40 is not in the catalogue (0.."},
      {{"--battle", "island", "--ally-team", "40"}, "--ally-team 40 is not in the catalogue (0.."},
      {{"--battle", "altitude", "--enemy-team", "90"}, "--enemy-team 90 is not in the catalogue (0.."},
      {{"--battle", "Sandbox"}, "unknown arena 'Sandbox' for --battle (arenas: altitude, island)"},
      {{"--snapshot-at", "1", "--snapshot", missing + "/s.jsonl"}, "--snapshot: the folder"},
      {{"--snapshot-at", "1", "--snapshot", dir.string()}, "--snapshot: cannot write"},
      {{"--audio-out", missing + "/run.wav"}, "--audio-out: the folder"},
      {{"--record-input", missing + "/run.json"}, "--record-input: the folder"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--data-dir", data, "--seconds", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.error);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunContrail(args), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(data)) << "the data folder was made";
    EXPECT_FALSE(fs::exists(missing));
  }
}

// Without a display SDL would draw nowhere and the run would go on unseen.
TEST_F(HarnessTest, AWindowedStartWithoutADisplaySaysSoInOneLine) {
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    // The value is copied into a string before the variable is removed, as the pointer from getenv
    // may not outlive that. A variable that was not set is not saved, and so stays unset
    // afterwards.
    if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
    unsetenv(name);
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunContrail({"--data-dir", Path("data"), "--seconds", "1"}), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  // Put back before the checks, so the tests that follow in this process find the environment as
  // it was.
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("no display found"), std::string::npos) << err;
  EXPECT_NE(err.find("--offscreen or --headless"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(Path("data")));
}

// A catalogue with no teams cannot set up a battle or fill the side pages: one line naming
// the folder, before anything is written.
TEST_F(HarnessTest, AnEmptyTeamsFolderIsOneLineNamingIt) {
  const fs::path catalogue = dir / "catalogue";
  fs::copy(Catalogue::DefaultRoot(), catalogue, fs::copy_options::recursive);
  // Removes the records but keeps the folder, so the run meets an empty folder and not a missing
  // one.
  for (const auto& entry : fs::directory_iterator(catalogue / "Teams")) fs::remove(entry.path());
  Catalogue::SetRoot(catalogue.string());
  // Once with a battle asked for and once with no extra arguments, since both kinds of start need
  // teams.
  for (const std::vector<std::string>& extra : {std::vector<std::string>{"--battle", "island"}, {}}) {
    std::vector<std::string> args = {"--headless", "--data-dir", Path("data"), "--seconds", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunContrail(args), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "contrail: " + (catalogue / "Teams").string() + ": the folder holds no records\n");
  }
  // The root is shared by the whole process and this catalogue is deleted in TearDown, so later
  // tests must not be left pointing at it.
  Catalogue::SetRoot("");
}
}  // namespace
