// The real player plane template flown headless in "FlightRange" through the command line:
// a pad held right turns it at top speed; without input it flies straight and level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "contrail/Harness.h"
#include "kit/ScratchFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Runs the whole program for 5 s of flight and judges it only from the JSON snapshots it writes.
// Fly stores the input script, calls RunContrail and parses the output, one object a line; Plane
// and Named then pick out the parts to check. Index 0 is the snapshot at 1 s and index 1 the one
// at 5 s. Each test has its own scratch folder for script, data and output.
class FlightRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchFolder("contrail-flightrange");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs 5 s with the given input script and returns the snapshots at 1 and 5 s.
  std::vector<json> Fly(const std::string& script) {
    const std::string input = (dir / "in.json").string(), out = (dir / "s.jsonl").string();
    std::ofstream(input) << script;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. A failed
    // run may therefore leave lines missing, and the tests check the count before they index.
    EXPECT_EQ(RunContrail({"--headless", "--scene", "FlightRange", "--data-dir", (dir / "data").string(), "--input",
                           input, "--seconds", "5", "--snapshot-at", "1,5", "--snapshot", out}),
              0);
    std::vector<json> lines;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  static const json& Plane(const json& snap) { return snap.at("planes").at(0); }
  // Returns the first object of that name, or null if there is none. The pointer leads into snap
  // and is good only as long as snap is.
  static const json* Named(const json& snap, const std::string& name) {
    for (const auto& o : snap.at("objects"))
      if (o.at("name") == name) return &o;
    return nullptr;
  }
  static float Length(const json& v) {
    return std::sqrt(v[0].get<float>() * v[0].get<float>() + v[1].get<float>() * v[1].get<float>() +
                     v[2].get<float>() * v[2].get<float>());
  }
  fs::path dir;
};

TEST_F(FlightRangeTest, APadHeldRightTurnsThePlaneAtTopSpeed) {
  auto snaps = Fly(R"({"events": [
      {"t": 0, "type": "joysticks", "names": ["Gamepad"]},
      {"t": 1, "type": "pad_axis", "axis": "left x", "value": 1}]})");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0]["game_manager"]["gameplayMode"], "gamepad") << "the pad listed at start keeps the gamepad mode";
  EXPECT_EQ(snaps[0]["game_manager"]["detectedJoysticks"], json::array({"Gamepad"}));
  EXPECT_EQ(snaps[0]["game_manager"]["planeInventory"], 8);

  // The stick moves at 1 s, the time of the first snapshot, so before shows level flight and after
  // shows four seconds of turning.
  const json& before = Plane(snaps[0]);
  const json& after = Plane(snaps[1]);
  EXPECT_EQ(after["name"], "kestrel");
  EXPECT_EQ(after["tag"], "Ally");
  EXPECT_TRUE(after["Active"]);
  EXPECT_NEAR(before["rotation"][1].get<float>(), 0, 0.5f) << "straight until the stick moves";
  // Headings run up to 360, so a left turn would read as something like 300 and fail the upper
  // limit.
  const float heading = after["rotation"][1].get<float>();
  EXPECT_GT(heading, 60) << "turned right";
  EXPECT_LT(heading, 200);
  EXPECT_GT(after["position"][0].get<float>(), 50) << "and went right";

  const float top = after["SpeedMax"].get<float>();
  EXPECT_GE(after["Speed"].get<float>(), top);
  // The 1e-3 on top of the 0.2 step is room for float rounding.
  EXPECT_LE(after["Speed"].get<float>(), top + 0.2f + 1e-3f) << "at most one creep step over";
  EXPECT_GT(after["MoveSpeed"].get<float>(), 0.98f * top);
  EXPECT_GT(Length(after["velocity"]), 0.95f * top);
  EXPECT_GT(after["position"][1].get<float>(), 40) << "still well above the ground";
  EXPECT_NEAR(after["fieldOfView"].get<float>(), 90, 0.5f) << "90 degrees at the top speed";

  // The chase camera's dolly rides on the plane's anchor, behind and above it.
  const json* dolly = Named(snaps[1], "ChaseCamera");
  const json* anchor = Named(snaps[1], "CameraAnchor");
  ASSERT_TRUE(dolly && anchor);
  // gap is the dolly's offset from the anchor, nearly zero; behind is the anchor's offset from the
  // plane. Only their lengths are checked, not their directions.
  json gap = json::array(), behind = json::array();
  for (int i = 0; i < 3; ++i) {
    gap.push_back((*dolly)["position"][i].get<float>() - (*anchor)["position"][i].get<float>());
    behind.push_back((*anchor)["position"][i].get<float>() - after["position"][i].get<float>());
  }
  EXPECT_LT(Length(gap), 0.01f);
  EXPECT_GT(Length(behind), 8.0f);
}

TEST_F(FlightRangeTest, WithoutInputItFliesStraightInMouseMode) {
  auto snaps = Fly(R"({"events": []})");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[1]["game_manager"]["gameplayMode"], "mouse");
  const json& p = Plane(snaps[1]);
  EXPECT_NEAR(p["position"][0].get<float>(), 0, 0.1f);
  // Counts from a start at z = -600, and the height below from 80. With 300 flown, the sink is 300
  // * tan(1 degree), about 5.2, so a height near 74.8 is expected.
  const float flown = p["position"][2].get<float>() + 600;
  EXPECT_GT(flown, 200) << "along +z";
  // The assisted steering levels the nose to 1 degree down: a slow, steady sink.
  EXPECT_NEAR(p["position"][1].get<float>(), 80 - flown * std::tan(1.0f * 3.14159265f / 180), 0.5f);
  const float heading = p["rotation"][1].get<float>();
  // Takes the shorter way round: a heading of 359.95 is only 0.05 off straight, although far from
  // 0 as a number.
  EXPECT_LT(std::min(heading, 360 - heading), 0.1f);
}
}  // namespace
