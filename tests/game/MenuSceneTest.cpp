// The "UITest" scene end to end: the engine assembled by the harness's own session, the
// scene loaded by name, and an input file played as --input plays it. A scripted mouse turns
// gamepad mode on, a scripted stick walks the home page (past the locked button), Fire1
// presses "Next page" and the pages cross-fade; the HUD counts down; a simulated headset's
// gaze fills a bar and clicks. The state is read from the harness snapshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contrail/CommandLine.h"
#include "contrail/Session.h"
#include "game/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "kit/ScratchFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
class MenuSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager::ResetStatics();
    dir = ScratchFolder("contrail-uitest");
  }
  void TearDown() override {
    session.reset();
    Application::SetPersistentDataPath("");  // the folder goes: later tests keep their store in memory
    fs::remove_all(dir);
    GameManager::ResetStatics();
  }

  // Starts the scene with `events` as the input file; `headset` "sim" puts on the simulated one.
  void Begin(const std::string& events, const std::string& headset = "none") {
    const std::string input = (dir / "input.json").string();
    std::ofstream(input) << "{\"events\": [" << events << "]}";
    cl.headless = true;
    cl.scene = "UITest";
    cl.inputFile = input;
    cl.dataDir = (dir / "data").string();
    cl.headset = headset;
    session = std::make_unique<Session>(cl);
    ASSERT_TRUE(session->Begin());
  }
  // Runs to each time and keeps the snapshot taken there. (The run goes on whatever the
  // catalogue load asked for: this checks the UI, not the start-up.)
  std::map<double, json> Run(std::vector<double> times) {
    std::map<double, json> out;
    for (double t : times) {
      while (Time::timeAsDouble + 1e-6 < t) session->engine().Step(1.0f / 60.0f);
      out[t] = Snapshot::Take();
    }
    return out;
  }
  static std::string Axis(double t, const char* name, float v) {
    return "{\"t\":" + std::to_string(t) + ",\"type\":\"axis\",\"name\":\"" + name + "\",\"value\":" + std::to_string(v) + "},";
  }
  // A stick flick: pushed for one frame's worth, then back to rest.
  static std::string Flick(double t, const char* name, float v) { return Axis(t, name, v) + Axis(t + 0.02, name, 0); }
  static std::string Fire(double t) {
    return "{\"t\":" + std::to_string(t) + ",\"type\":\"button\",\"name\":\"Fire1\",\"down\":true},{\"t\":" +
           std::to_string(t + 0.1) + ",\"type\":\"button\",\"name\":\"Fire1\",\"down\":false},";
  }
  static std::string Click(double t, int x, int y) {
    return "{\"t\":" + std::to_string(t) + ",\"type\":\"click\",\"x\":" + std::to_string(x) + ",\"y\":" +
           std::to_string(y) + "},";
  }
  static std::string Events(std::string s) {
    if (!s.empty() && s.back() == ',') s.pop_back();
    return s;
  }

  // Centres of a page's rows: x 320, the fifth row on y 360, 64 apart.
  static constexpr int kX = 320;
  static int RowY(int row) { return 360 + (4 - row) * 64; }

  fs::path dir;
  CommandLine cl;
  std::unique_ptr<Session> session;
};
}  // namespace

TEST_F(MenuSceneTest, AScriptedGamepadWalksTheHomePagePastTheLockedButtonAndOpensTheNextPage) {
  std::string e = Click(0.3, kX, RowY(3));  // the "Gamepad" switch
  e += Flick(1.0, "Vertical", 1);           // down: Look here
  e += Flick(1.5, "Vertical", -1);          // up: Gamepad
  e += Flick(2.0, "Vertical", -1);          // up: past Locked to Slide
  e += Flick(2.5, "Vertical", 1);           // down: past Locked to Gamepad
  e += Flick(3.0, "Vertical", 1);           // Look here
  e += Flick(3.5, "Vertical", 1);           // Next page
  e += Fire(4.5);
  Begin(Events(e));
  auto s = Run({0.2, 0.9, 1.4, 1.9, 2.4, 2.9, 3.4, 3.9, 4.4, 4.65, 5.5});
  EXPECT_EQ(s[0.2]["input_manager"]["mode"], "mouse");
  EXPECT_EQ(s[0.2]["input_manager"]["current_group"], "CG_Buttons");
  EXPECT_EQ(s[0.9]["input_manager"]["mode"], "gamepad");
  EXPECT_EQ(s[0.9]["input_manager"]["selected"], "Gamepad");
  const std::vector<std::pair<double, const char*>> walk = {{1.4, "Look here"}, {1.9, "Gamepad"},   {2.4, "Slide"},
                                                             {2.9, "Gamepad"},   {3.4, "Look here"}, {3.9, "Next page"},
                                                             {4.4, "Next page"}};
  for (const auto& [t, name] : walk) EXPECT_EQ(s[t]["input_manager"]["selected"], name) << "at " << t;
  EXPECT_EQ(s[4.65]["input_manager"]["can_input"], false) << "the pages are cross-fading";
  const json& end = s[5.5]["input_manager"];
  EXPECT_EQ(end["current_group"], "CG_More");
  EXPECT_EQ(end["previous_group"], "CG_Buttons");
  EXPECT_EQ(end["selected"], "Back");
  EXPECT_EQ(end["can_input"], true);
  EXPECT_EQ(s[5.5]["ui"]["selected"], "Back");
}

TEST_F(MenuSceneTest, TheHudCountdownRunsFromTheSecondPageWithTheFiguresAndWeaponsShowing) {
  std::string e = Click(0.3, kX, RowY(3));
  e += Flick(1.0, "Vertical", 1);
  e += Flick(1.4, "Vertical", 1);  // Next page
  e += Fire(1.8);                  // cross-fade to the HUD page, "Back" selected
  e += Flick(2.8, "Vertical", 1);  // Countdown
  e += Fire(3.3);
  Begin(Events(e));
  auto s = Run({3.2, 3.4, 4.3, 4.9, 7.0});
  EXPECT_EQ(s[3.2]["input_manager"]["selected"], "Countdown");
  EXPECT_EQ(s[3.4]["hud"]["countdown_shown"], false) << "the press waits out the click effect first";
  const json& mid = s[4.3]["hud"];
  EXPECT_EQ(mid["countdown_shown"], true);
  EXPECT_EQ(mid["labels"]["Countdown"], "3");
  EXPECT_EQ(mid["labels"]["Health Value Text"], "100");
  EXPECT_EQ(mid["labels"]["Armour Value Text"], "50");
  for (const char* w : {"main", "second", "skill"}) {
    EXPECT_EQ(mid["weapons"][w]["shown"], true) << w;
    EXPECT_EQ(mid["weapons"][w]["look"], "ready") << w;
  }
  EXPECT_EQ(s[4.9]["hud"]["labels"]["Countdown"], "2");
  EXPECT_EQ(s[7.0]["hud"]["countdown_shown"], false);
  EXPECT_EQ(s[7.0]["hud"]["space"], "screen");
}

TEST_F(MenuSceneTest, TheMouseClicksAndTheHudReloadsItsMainWeapon) {
  std::string e = Click(0.3, kX, RowY(0));  // Play
  e += Click(0.8, kX, RowY(0));
  e += Click(1.3, kX, RowY(5));  // Next page
  e += Click(2.3, kX, RowY(2));  // Fire main, on the second page
  Begin(Events(e));
  auto s = Run({1.2, 2.0, 2.7, 4.5});
  EXPECT_EQ(s[1.2]["ui_test"]["clicks"], 2);
  EXPECT_EQ(s[1.2]["ui_test"]["status"], "Clicks: 2");
  EXPECT_EQ(s[2.0]["input_manager"]["current_group"], "CG_More");
  EXPECT_EQ(s[2.0]["input_manager"]["selected"], nullptr) << "no selection outside gamepad mode";
  const json& reloading = s[2.7]["hud"]["weapons"]["main"];
  EXPECT_EQ(reloading["look"], "disabled");
  EXPECT_GT(reloading["fill"].get<double>(), 0.1);
  EXPECT_LT(reloading["fill"].get<double>(), 0.5);
  const json& ready = s[4.5]["hud"]["weapons"]["main"];
  EXPECT_EQ(ready["look"], "ready");
  EXPECT_EQ(ready["fill"], 1.0);
}

TEST_F(MenuSceneTest, TheSimulatedHeadsetsGazeFillsTheBarAndClicksOnce) {
  Begin("", "sim");
  auto s = Run({1.0, 1.6, 2.0, 4.0});
  EXPECT_EQ(s[1.0]["input_manager"]["mode"], "vr");
  EXPECT_EQ(s[1.0]["ui_test"]["clicks"], 0) << "still filling";
  EXPECT_EQ(s[2.0]["ui_test"]["clicks"], 1) << "1.5 s of gaze and the 0.15 s click";
  EXPECT_EQ(s[4.0]["ui_test"]["clicks"], 1) << "a resting gaze clicks once";
  EXPECT_EQ(s[4.0]["hud"]["space"], "world");
  EXPECT_EQ(s[4.0]["hud"]["settings_shown"], true);
}
