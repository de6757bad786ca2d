// The start of the game through the harness: the intro, the covering, the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "contrail/Harness.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
TEST(StartupIntegrationTest, TheIntroFadesIntoTheMainMenu) {
  std::string pattern = (fs::temp_directory_path() / "contrail-startup-run-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string out = (dir / "s.jsonl").string();
  ASSERT_EQ(RunContrail({"--headless", "--data-dir", (dir / "D").string(), "--seconds", "5", "--snapshot-at",
                         "0.1,0.9,1.1,2.7,3.2,5", "--snapshot", out}),
            0);
  std::vector<json> lines;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  ASSERT_EQ(lines.size(), 6u);

  // 0.1 s: the scene opens behind the clearing sphere.
  EXPECT_EQ(lines[0]["scene"], "Startup");
  EXPECT_GT(lines[0]["startup"]["sphere"]["alpha"].get<float>(), 0.5f);
  EXPECT_EQ(lines[0]["startup"]["intro"]["done"], false);
  // 0.9 s: cleared, and put away 0.3 s after.
  EXPECT_EQ(lines[1]["startup"]["sphere"]["active"], false);
  EXPECT_EQ(lines[1]["startup"]["intro"]["done"], false);
  // 1.1 s: the intro's sequence has run its course; the sphere is up again, still clear,
  // waiting to cover.
  EXPECT_EQ(lines[2]["startup"]["intro"]["done"], true);
  EXPECT_EQ(lines[2]["startup"]["sphere"]["active"], true);
  EXPECT_EQ(lines[2]["startup"]["sphere"]["alpha"], 0.0);
  // 2.7 s: covered, the menu not yet loaded.
  EXPECT_EQ(lines[3]["scene"], "Startup");
  EXPECT_EQ(lines[3]["startup"]["sphere"]["alpha"], 1.0);
  EXPECT_EQ(lines[3]["startup"]["sphere"]["gotoMainCameraOnLoad"], true);
  // 3.2 s: the menu is in, the view clearing from the menu's camera.
  EXPECT_EQ(lines[4]["scene"], "MainMenu_VR");
  EXPECT_EQ(lines[4]["startup"]["sphere"]["active"], true);
  EXPECT_LT(lines[4]["startup"]["sphere"]["alpha"].get<float>(), 1.0f);
  EXPECT_EQ(lines[4]["startup"]["sphere"]["position"], (json{0.0, 1.6, 0.0}));
  // 5 s: the menu alone, the sphere put away.
  EXPECT_EQ(lines[5]["scene"], "MainMenu_VR");
  EXPECT_EQ(lines[5]["startup"]["sphere"], (json{{"active", false}, {"alpha", 0.0}, {"gotoMainCameraOnLoad", false},
                                                 {"position", {0.0, 1.6, 0.0}}, {"texLerp", 0.0},
                                                 {"unFadeOnLoad", false}}));
  int managers = 0;
  for (const auto& o : lines[5]["objects"]) managers += o["name"] == "GameManager";
  EXPECT_EQ(managers, 1);
  // The menu plays its loop through the music group, at the level the battles are heard at.
  const json& audio = lines[5]["audio"];
  EXPECT_EQ(audio["listenerVolume"], lines[0]["audio"]["listenerVolume"]);
  EXPECT_LT(audio["listenerVolume"].get<float>(), 1.0f);
  bool menuMusic = false;
  for (const auto& v : audio["voices"]) menuMusic |= v["clip"] == "music/menu" && v["group"] == "Master/Music" && v["loop"];
  EXPECT_TRUE(menuMusic) << audio.dump();
  std::error_code ec;
  fs::remove_all(dir, ec);
}
}  // namespace
