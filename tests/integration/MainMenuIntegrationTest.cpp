// The main menu as a player meets it, through the harness's own session on the real scene:
// the daily reward over several starts, a scripted gamepad through the battle set-up into
// a battle, and a won battle's return that counts the currency up and announces an unlock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contrail/CommandLine.h"
#include "contrail/Session.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/audio/AudioNullBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/BattlePauseMenu.h"
#include "ui/ListButton.h"
#include "ui/MainMenu.h"
#include "ui/RewardMenu.h"
#include "ui/UnlockableListButton.h"
#include "kit/ScratchFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Each test plays one or more runs of the game: Begin starts a run, RunTo steps it to a time
// counted from that run's start, and the checks read a snapshot or the live objects at that
// moment. Runs within a test share one data folder, so stored preferences carry over, while
// GameManager's static state is reset between them. Whatever a later run still knows must
// therefore have been saved.
class MainMenuIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager::ResetStatics();
    dir = ScratchFolder("contrail-mainmenu");
  }
  void TearDown() override {
    // The session ends first, before the folder holding its data is deleted and the static game
    // state is reset.
    session.reset();
    Application::SetPersistentDataPath("");
    Application::SetLocalDate(std::nullopt);
    fs::remove_all(dir);
    GameManager::ResetStatics();
  }

  // A new run of the game on the same data folder; `events` is the input file's list.
  void Begin(const std::string& scene, const std::string& date, const std::string& events = "",
             const std::string& battle = "") {
    // Resetting here matters: the assignment below builds the new Session before it drops the old
    // one, so without this line two sessions would be alive at once.
    session.reset();
    GameManager::ResetStatics();
    const std::string input = (dir / "input.json").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // session starts. With no events the list is simply empty.
    std::ofstream(input) << "{\"events\": [" << events << "]}";
    // Starts from fresh options, so nothing set for an earlier run of the same test carries over.
    cl = CommandLine{};
    cl.headless = true;
    cl.scene = scene;
    cl.inputFile = input;
    cl.dataDir = (dir / "data").string();
    cl.seed = 1;
    cl.battle = battle;
    Application::CalendarDate d{};
    ASSERT_EQ(std::sscanf(date.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day), 3);
    Application::SetLocalDate(d);  // as the harness sets it from --date
    session = std::make_unique<Session>(cl);
    ASSERT_TRUE(session->Begin());
    // RunTo counts from this reading, so the tests' times hold whatever the clock shows when a run
    // begins.
    start = Time::timeAsDouble;
  }
  // Runs until `t` seconds after the start of this run.
  void RunTo(double t) {
    while (Time::timeAsDouble + 1e-6 < start + t) session->engine().Step(1.0f / 60.0f);
  }
  // Returns a copy, so a section kept in a variable stays as it was when taken. Ask again after
  // each RunTo.
  json Section(const char* name) { return Snapshot::Take()[name]; }
  GameManager* gm() const { return GameManager::gm_instance; }
  MainMenu* menu() const { return MainMenu::mm_instance; }
  static std::string Label(const Ref<ListButton>& l) { return l->label->text; }
  // Counts every play of the clip in the backend's list, so a test that wants the effect of one
  // action compares the counts before and after it.
  static int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : AudioSystem::Current()->backendAs<AudioNullBackend>()->plays()) n += std::string(p.clip) == clip;
    return n;
  }

  // A short push of the stick: the axis returns to zero after 0.02 s. That is longer than one step
  // of 1/60 s (about 0.0167 s), so at least one frame falls within the push.
  static std::string Flick(double t, const char* axis, float v) {
    return "{\"t\":" + std::to_string(t) + ",\"type\":\"axis\",\"name\":\"" + axis + "\",\"value\":" + std::to_string(v) +
           "},{\"t\":" + std::to_string(t + 0.02) + ",\"type\":\"axis\",\"name\":\"" + axis + "\",\"value\":0},";
  }
  // Holds the button for 0.1 s, about six frames. Like the other builders it ends in a comma, so
  // that pieces can be joined by plain addition.
  static std::string Fire(double t) {
    return "{\"t\":" + std::to_string(t) + ",\"type\":\"button\",\"name\":\"Fire1\",\"down\":true},{\"t\":" +
           std::to_string(t + 0.1) + ",\"type\":\"button\",\"name\":\"Fire1\",\"down\":false},";
  }
  static std::string Pad() { return "{\"t\":0,\"type\":\"joysticks\",\"names\":[\"Test Pad\"]},"; }
  // Drops the comma left by the last builder, which JSON does not allow before the closing
  // bracket.
  static std::string Events(std::string s) {
    if (!s.empty() && s.back() == ',') s.pop_back();
    return s;
  }

  // Holds the input file, rewritten by each Begin, and the data folder that the runs of one test
  // share.
  fs::path dir;
  CommandLine cl;
  std::unique_ptr<Session> session;
  double start = 0;
};
}  // namespace

TEST_F(MainMenuIntegrationTest, TheDailyRewardComesOnANewDayOnceAndNotOnTheFirst) {
  Begin("MainMenu_VR", "2031-05-20");
  RunTo(2);
  EXPECT_EQ(Section("reward_menu")["shown"], false) << "the first start stores the day and pays nothing";
  EXPECT_EQ(Section("main_menu")["page"], "CG_MainMenu");
  EXPECT_EQ(SecurePrefs::GetInt("CoinCount"), 0);

  Begin("MainMenu_VR", "2031-05-21");
  RunTo(0.1);
  json notice = Section("reward_menu");
  EXPECT_EQ(notice["shown"], true);
  EXPECT_EQ(notice["header"], "Welcome Back!");
  EXPECT_EQ(notice["coins"], "5 Coins");
  EXPECT_TRUE(notice["medals"].is_null()) << "no medal line";
  EXPECT_EQ(SecurePrefs::GetInt("CoinCount"), 5);
  EXPECT_TRUE(SecurePrefs::VerifyInt("CoinCount", 1));
  EXPECT_EQ(Section("main_menu")["coins"], "0 Coins") << "the count starts after half a second";
  RunTo(1.5);
  EXPECT_EQ(Section("main_menu")["coins"], "5 Coins");
  EXPECT_FALSE(menu()->CG_MainMenu->interactable) << "the home page waits under the notice";
  // This run has no scripted input, so the button is clicked directly.
  menu()->rewardMenu->acceptButton->ClickFX();
  RunTo(2.5);
  EXPECT_EQ(Section("reward_menu")["shown"], false);
  EXPECT_TRUE(menu()->CG_MainMenu->interactable);

  // The menu loaded again the same day, and the game started again the same day: nothing more.
  SceneManager::LoadScene("MainMenu_VR");
  // Loading a scene does not move the start time, so this is 4 s after Begin and gives the
  // reloaded menu 1.5 s.
  RunTo(4);
  EXPECT_EQ(Section("reward_menu")["shown"], false);
  Begin("MainMenu_VR", "2031-05-21");
  RunTo(2);
  EXPECT_EQ(Section("reward_menu")["shown"], false);
  EXPECT_EQ(SecurePrefs::GetInt("CoinCount"), 5);
  EXPECT_EQ(Section("main_menu")["coins"], "5 Coins");

  // A clock set back pays nothing either.
  Begin("MainMenu_VR", "2031-04-25");
  // The date is earlier although its day of the month, 25, is higher than the stored 21, so
  // comparing days alone would wrongly pay here.
  RunTo(2);
  EXPECT_EQ(Section("reward_menu")["shown"], false);
  EXPECT_EQ(SecurePrefs::GetInt("CoinCount"), 5);
}

// The whole script is written before the run starts. While it is built, t is the time of the next
// event, and the named times saved along the way are where the second half stops to check the
// menu.
TEST_F(MainMenuIntegrationTest, AGamepadSetsUpABattleRefusesALockedSideAndStartsIt) {
  std::string e = Pad();
  double t = 1.0;
  // Each press or flick is placed at t, and t then moves on, so a time saved right after fire()
  // lies 0.5 s past the press. The first press is at 1.0 and the second at 1.9, which puts
  // onSettings at 2.8.
  auto fire = [&] { e += Fire(t); t += 0.5; };
  auto flick = [&](const char* axis, float v) { e += Flick(t, axis, v); t += 0.4; };
  fire();  // Battle
  t += 0.4;
  fire();  // Altitude: the settings page opens on Next
  t += 0.4;
  const double onSettings = t;
  flick("Vertical", -1);  // enemy side, right arrow
  flick("Vertical", -1);  // your side, right arrow
  flick("Vertical", -1);  // kills to win, right arrow
  flick("Horizontal", -1);  // its left arrow
  fire();  // 5 -> 20
  const double at20 = t;
  flick("Horizontal", 1);
  fire();  // 20 -> 5
  const double at5 = t;
  flick("Vertical", 1);     // your side, right arrow
  flick("Horizontal", -1);  // its left arrow
  fire();                   // 3 -> 2
  const double at2 = t;
  fire();  // 2 -> 1
  // A third press on the same arrow, after 3 -> 2 -> 1, tests the lower limit.
  fire();  // stays at 1
  const double at1 = t;
  flick("Vertical", 1);    // enemy side, left arrow
  flick("Vertical", 1);    // Back
  flick("Horizontal", 1);  // Next
  fire();
  t += 0.4;
  flick("Vertical", -1);  // enemy team, right arrow
  flick("Vertical", -1);  // your team, right arrow
  fire();                 // a team not yet earned: shown locked
  const double locked = t;
  flick("Vertical", 1);
  flick("Vertical", 1);  // Continue
  fire();                // refused with a shake
  // One second after the press, since fire() has already added half of it. The script waits
  // equally long before its next flick.
  const double refused = t + 0.5;
  t += 0.5;
  flick("Vertical", -1);
  flick("Vertical", -1);
  fire();
  fire();
  // With the press that showed the locked team, this makes four steps in one direction. The count
  // depends on the number of teams, so a change to the list may need a change here.
  fire();  // round to the first team again, which is owned
  flick("Vertical", 1);
  flick("Vertical", 1);
  fire();  // Continue: into the hangar, on the plane selector
  const double accepted = t;
  t += 1.2;
  flick("Vertical", -1);  // up from the plane selector: Take Off
  fire();                 // into the battle
  const double tookOff = t;

  Begin("MainMenu_VR", "2031-05-20", Events(e));
  RunTo(onSettings);
  EXPECT_EQ(Section("main_menu")["page"], "CG_PickSettings");
  EXPECT_EQ(gm()->currentBattleSetup.level, "altitude");
  EXPECT_EQ(Section("main_menu")["selected"], "Settings Next");
  RunTo(at20);
  EXPECT_EQ(Label(menu()->victoryPoints), "20");
  RunTo(at5);
  EXPECT_EQ(Label(menu()->victoryPoints), "5");
  EXPECT_EQ(gm()->currentBattleSetup.goalsToWin, 5);
  RunTo(at2);
  EXPECT_EQ(Label(menu()->allyTeamSize), "2");
  RunTo(at1);
  EXPECT_EQ(Label(menu()->allyTeamSize), "1");
  EXPECT_EQ(gm()->currentBattleSetup.allyTeamSize, 1) << "the player's side never empties";
  RunTo(locked);
  EXPECT_EQ(Section("main_menu")["page"], "CG_PickTeams");
  EXPECT_TRUE(menu()->allyTeamForce->isLocked);
  // Taken between the locked team appearing and the press on Continue, so the difference below
  // belongs to the refusal.
  const int errorsBefore = Plays("ui/error");
  RunTo(refused);
  EXPECT_EQ(Plays("ui/error"), errorsBefore + 1);
  EXPECT_EQ(Section("main_menu")["page"], "CG_PickTeams") << "a locked side stays on the page";
  EXPECT_FALSE(menu()->leaving());
  RunTo(accepted);
  EXPECT_FALSE(menu()->allyTeamForce->isLocked);
  EXPECT_EQ(gm()->currentBattleSetup.allyTeamIndex, 0);
  RunTo(tookOff + 4);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "altitude");
  // A side of one is the player alone.
  EXPECT_EQ(gm()->allyTeam.planes.size(), 1u);
  EXPECT_EQ(gm()->currentBattleSetup.goalsToWin, 5);
  EXPECT_EQ(SecurePrefs::GetInt("BattleSetup_AllyTeamSize"), 1) << "stored as the battle began";
}

// Three runs: the first stores a medal count just below the unlock, the second wins a battle and
// returns to the menu, and the third checks what was kept. All use the same date, so no daily
// reward mixes with the coins earned.
TEST_F(MainMenuIntegrationTest, AWonBattleCountsUpStoresAndAnnouncesOneUnlock) {
  Begin("MainMenu_VR", "2031-05-20");
  RunTo(0.5);
  gm()->medalsCount = 9;  // one battle short of the first team (10 medals)
  gm()->SaveCurrency();

  Begin("", "2031-05-20", "", "altitude");
  // These sizes replace the set-up before the run's first step.
  gm()->currentBattleSetup.allyTeamSize = 4;
  gm()->currentBattleSetup.enemyTeamSize = 1;
  gm()->currentBattleSetup.goalsToWin = 1;
  BattlePauseMenu* results = nullptr;
  // Allows 7200 frames, 120 s of game time. A lost match leaves results null, so the loop runs to
  // its limit and the assertion after it fails.
  for (int frame = 0; frame < 60 * 120 && !results; ++frame) {
    session->engine().Step(1.0f / 60.0f);
    // Looked up anew each frame, as the menu need not exist while the battle loads.
    BattlePauseMenu* m = FindObjectOfType<BattlePauseMenu>();
    if (m && m->CG_Results && m->CG_Results->gameObject()->activeSelf() && m->matchVictory) results = m;
  }
  ASSERT_NE(results, nullptr) << "four against one to a single kill is won";
  // Copied now, because the menu clears the earned amounts on return, as checked below.
  const int coins = gm()->coinsEarned, medals = gm()->medalsEarned;
  // With the 9 stored, one medal is enough to reach 10.
  ASSERT_GE(medals, 1);
  // The battle's length is not fixed, so later times are measured from here, two seconds after the
  // results were seen.
  const double left = Time::timeAsDouble - start + 2;
  RunTo(left);
  results->resultsLeaveButton->ClickFX();
  RunTo(left + 4.5);
  ASSERT_EQ(SceneManager::GetActiveScene().name, "MainMenu_VR");
  json notice = Section("reward_menu");
  EXPECT_EQ(notice["shown"], true);
  EXPECT_EQ(notice["header"], "New Team Ready!");
  EXPECT_EQ(notice["unlock"]["kind"], "team");
  EXPECT_EQ(notice["unlock"]["name"], "Crimson Wing");
  EXPECT_EQ(SecurePrefs::GetInt("CoinCount"), coins);
  EXPECT_EQ(SecurePrefs::GetInt("MedalCount"), 9 + medals);
  EXPECT_EQ(gm()->coinsEarned, 0);
  // Allows 0.1 s for each coin and medal plus a second: 20 coins and 2 medals would give 3.2 s.
  RunTo(left + 4.5 + 0.1 * (coins + medals) + 1);
  EXPECT_EQ(Section("main_menu")["coins"], std::to_string(coins) + " Coins");
  EXPECT_EQ(Section("main_menu")["medals"], std::to_string(9 + medals) + " Medals");
  EXPECT_TRUE(gm()->unlockFound);
  menu()->rewardMenu->acceptButton->ClickFX();
  RunTo(left + 10 + 0.1 * (coins + medals));
  EXPECT_FALSE(gm()->unlockFound);
  EXPECT_EQ(Section("reward_menu")["shown"], false);
  int owned = 0;
  for (const TeamConfig* team : gm()->teamInventory) owned += team->isOwned;
  EXPECT_EQ(owned, 2) << "exactly one team more than the starter's";
  for (const PlaneConfig* p : gm()->planeInventory) EXPECT_EQ(p->isOwned, p->planeID == 0) << "no plane yet";

  // A fresh start on the same data: totals and ownership must come from storage, and the team
  // already announced must not be announced again.
  Begin("MainMenu_VR", "2031-05-20");
  RunTo(1);
  EXPECT_EQ(Section("main_menu")["coins"], std::to_string(coins) + " Coins");
  EXPECT_EQ(Section("main_menu")["medals"], std::to_string(9 + medals) + " Medals");
  EXPECT_TRUE(gm()->teamInventory[1]->isOwned) << "Crimson Wing, kept";
  EXPECT_EQ(Section("reward_menu")["shown"], false) << "a start without a match looks for nothing";
}
