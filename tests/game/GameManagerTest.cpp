// The game manager's shell: gameplay mode at creation, gamepad detection, clocks, the
// single instance and the dispatch after a scene load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/xr/SimulatedHeadset.h"

namespace {
using Mode = GameManager::GameplayMode;
// Checks how the game manager picks its gameplay mode and keeps its clocks, by faking device state
// in the input system and running frames of this length. Headset and joystick names are put in
// place before the manager is created, because it chooses its first mode then; later changes to
// the names are picked up by a frame. Mode changes are judged both by the manager's field and by
// the events collected in the fixture, since some changes raise none. The manager is reached
// through statics, which are reset around each test.
constexpr float kFrame = 1.0f / 60.0f;

class GameManagerTest : public ::testing::Test {
 protected:
  // The listener is added after the reset and before any manager exists, so events raised while
  // one is being created are recorded too.
  void SetUp() override {
    RegisterContent();
    GameManager::ResetStatics();
    input = engine.AddSystem(std::make_unique<InputSystem>());
    GameManager::OnGameplayModeChanged.Subscribe([this](Mode m) { events.push_back(m); });
  }
  void TearDown() override { GameManager::ResetStatics(); }

  GameManager* Create() {
    GameObject* go = GameObject::Create("GameManager");
    return go->AddComponent<GameManager>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }

  Engine engine;
  InputSystem* input = nullptr;
  std::vector<Mode> events;
};

TEST_F(GameManagerTest, NoHeadsetAndNoJoysticksMeansMouseWithOneEvent) {
  GameManager* gm = Create();
  EXPECT_EQ(GameManager::gm_instance, gm);
  EXPECT_EQ(gm->gameplayMode, Mode::mouse);
  // Comparing the whole list checks the count as well: a second event for the same mode would fail
  // here.
  EXPECT_EQ(events, std::vector<Mode>{Mode::mouse});
  EXPECT_FALSE(gm->isVRPresent);
  EXPECT_FALSE(gm->useGazeInput);
  EXPECT_TRUE(gm->gameObject()->persistent());
}

TEST_F(GameManagerTest, AHeadsetMeansVrRaisedOnceByTheEnforcedSwitch) {
  // The headset has to be there before the manager is created. The mode is then vr from the start,
  // with no mouse event ahead of it.
  auto* sim = engine.AddSystem(std::make_unique<SimulatedHeadset>());
  GameManager* gm = Create();
  EXPECT_TRUE(gm->isVRPresent);
  EXPECT_EQ(gm->gameplayMode, Mode::vr);
  EXPECT_TRUE(gm->useGazeInput);
  EXPECT_EQ(events, std::vector<Mode>{Mode::vr});
  EXPECT_TRUE(sim->stereoEnabled());
}

TEST_F(GameManagerTest, ListedJoysticksKeepGamepadSilentlyUntilAStickIsPushed) {
  input->state().joystickNames = {"", "Wireless Pad"};
  GameManager* gm = Create();
  // A listed joystick is enough for gamepad mode at creation, but no event is raised and the
  // gamepad does not count as present until its stick is used.
  EXPECT_EQ(gm->gameplayMode, Mode::gamepad);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(gm->isGamepadPresent);

  gm->SetGameplayMode(Mode::mouse, false);
  events.clear();
  struct Case {
    const char* axis;
    float value;
    bool switches;
  };
  // The threshold is 0.6 on the size of either axis, whatever its sign: 0.59 is ignored, while 0.6
  // and -0.6 already switch.
  const Case cases[] = {{"Horizontal", 0.59f, false}, {"Vertical", -0.59f, false}, {"Horizontal", 0.6f, true},
                        {"Vertical", -0.6f, true},    {"Horizontal", -1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.axis << " " << c.value);
    // An earlier case may have switched to gamepad, so each one starts from mouse again.
    gm->SetGameplayMode(Mode::mouse, false);
    // A stick still pushed from the case before would switch the mode on its own, so all axes go
    // back to zero.
    for (auto& a : input->state().axes) a.value = a.raw = 0;
    auto& axis = input->state().AxisNamed(c.axis);
    axis.value = axis.raw = c.value;
    gm->ListenForGamepad();
    EXPECT_EQ(gm->gameplayMode, c.switches ? Mode::gamepad : Mode::mouse);
    EXPECT_EQ(gm->validJoysticks, 1) << "the empty name does not count";
  }
  EXPECT_TRUE(gm->isGamepadPresent);
}

TEST_F(GameManagerTest, OnlyEmptyJoystickNamesNeverChangeTheMode) {
  input->state().joystickNames = {"", ""};
  GameManager* gm = Create();
  // Mouse is set outright, so the check does not depend on the mode chosen at creation. The full
  // push below would switch if an empty name counted as a joystick.
  gm->SetGameplayMode(Mode::mouse, false);
  input->state().AxisNamed("Horizontal").value = 1.0f;
  gm->ListenForGamepad();
  EXPECT_EQ(gm->gameplayMode, Mode::mouse);
}

TEST_F(GameManagerTest, AGamepadAttachedOrRemovedMidGameIsSeen) {
  GameManager* gm = Create();
  Frames(1);
  ASSERT_EQ(gm->gameplayMode, Mode::mouse);
  input->state().joystickNames = {"Late Pad"};
  // The frame refreshes the list of joysticks. Plugging one in changes only that list, and the
  // mode waits for the stick.
  Frames(1);
  EXPECT_EQ(gm->detectedJoysticks, std::vector<std::string>{"Late Pad"});
  EXPECT_EQ(gm->gameplayMode, Mode::mouse) << "taken up when used, not when plugged in";
  input->state().AxisNamed("Horizontal").value = 1.0f;
  gm->ListenForGamepad();
  EXPECT_EQ(gm->gameplayMode, Mode::gamepad);
  EXPECT_TRUE(gm->isGamepadPresent);
  input->state().AxisNamed("Horizontal").value = 0;

  // Cleared so that the single mouse event expected below can only come from the removal.
  events.clear();
  input->state().joystickNames.clear();
  Frames(1);
  EXPECT_TRUE(gm->detectedJoysticks.empty());
  EXPECT_FALSE(gm->isGamepadPresent);
  EXPECT_EQ(gm->gameplayMode, Mode::mouse);
  EXPECT_EQ(events, std::vector<Mode>{Mode::mouse});
}

TEST_F(GameManagerTest, ARemovedGamepadUnderAHeadsetGivesTheHeadsetBack) {
  engine.AddSystem(std::make_unique<SimulatedHeadset>());
  input->state().joystickNames = {"Pad"};
  GameManager* gm = Create();
  // The player has taken up the pad although a headset is present. Losing the pad must then lead
  // back to vr and not to mouse, the fallback without a headset.
  gm->SetGameplayMode(Mode::gamepad, false);
  // This frame lets the manager see the pad, so that the next one can notice it has gone.
  Frames(1);
  input->state().joystickNames = {""};  // a pad without a name is no gamepad
  Frames(1);
  EXPECT_EQ(gm->gameplayMode, Mode::vr);
}

TEST_F(GameManagerTest, SetGameplayModeRulesAndToggleUseGaze) {
  GameManager* gm = Create();
  events.clear();
  gm->SetGameplayMode(Mode::mouse, false);
  EXPECT_TRUE(events.empty()) << "same mode without enforce is a no-op";
  gm->SetGameplayMode(Mode::vr, true);
  gm->SetGameplayMode(Mode::vr, true);
  EXPECT_EQ(events, (std::vector<Mode>{Mode::vr, Mode::vr})) << "enforce raises again";
  EXPECT_TRUE(gm->useGazeInput);
  gm->SetGameplayMode(Mode::touch, false);
  EXPECT_FALSE(gm->useGazeInput);
  // The toggle returns the new state. The switch to touch has turned gaze off, so the first call
  // gives true and the second false.
  EXPECT_TRUE(gm->ToggleUseGaze());
  EXPECT_FALSE(gm->ToggleUseGaze());
  gm->RefreshGameplayMode();
  EXPECT_EQ(events.back(), Mode::touch);
}

TEST_F(GameManagerTest, MatchClockRunsOnlyDuringAMatch) {
  GameManager* gm = Create();
  Frames(30);
  EXPECT_EQ(GameManager::globalTime, 0.0f);
  EXPECT_NEAR(GameManager::globalDeltaTime, kFrame, 1e-6f);
  EXPECT_NEAR(GameManager::globalFixedDeltaTime, 0.02f, 1e-6f);
  // A battle or a race lets the clock run. Sixty frames add one second, the race carries on from
  // there to 1.5, and with both flags off the value stays until ResetTime.
  gm->battleOn = true;
  Frames(60);
  EXPECT_NEAR(GameManager::globalTime, 1.0f, 1e-4f);
  gm->battleOn = false;
  gm->raceOn = true;
  Frames(30);
  EXPECT_NEAR(GameManager::globalTime, 1.5f, 1e-4f);
  gm->raceOn = false;
  Frames(30);
  EXPECT_NEAR(GameManager::globalTime, 1.5f, 1e-4f);
  gm->ResetTime();
  EXPECT_EQ(GameManager::globalTime, 0.0f);
  EXPECT_TRUE(gm->ShouldGamepadFindButton());
  gm->loadingRace = true;
  EXPECT_FALSE(gm->ShouldGamepadFindButton());
}

TEST_F(GameManagerTest, ASecondManagerRemovesItself) {
  GameManager* first = Create();
  first->coinsCount = 42;
  GameManager* second = Create();
  // The duplicate is destroyed during the next frame, after which a plain pointer would dangle.
  // The Ref turns empty instead and can still be tested.
  Ref<GameManager> secondRef = second;
  Frames(1);
  EXPECT_FALSE(secondRef) << "the duplicate destroyed its own object";
  EXPECT_EQ(GameManager::gm_instance, first);
  EXPECT_EQ(first->coinsCount, 42);
}

TEST_F(GameManagerTest, SceneLoadDispatchesThePendingMatchAfterAFifthOfASecond) {
  SceneManager::Register("GmEmpty", 950, [] {});
  GameManager* gm = Create();
  gm->loadingBattle = true;
  // Set to the other kind of match, so that the change to Battle shows the dispatch has run.
  gm->currentMatch = GameManager::MatchType::Race;
  SceneManager::LoadScene("GmEmpty");
  Frames(1);  // the load happens at the end of this frame
  // Eleven frames are 0.183 s, just short of the 0.2 s wait; the twelfth reaches it.
  Frames(11);
  EXPECT_TRUE(gm->loadingBattle) << "still waiting";
  Frames(1);
  EXPECT_FALSE(gm->loadingBattle);
  EXPECT_EQ(gm->currentMatch, GameManager::MatchType::Battle);

  // Two cases are pending at once. The race is handled first, and the unlock check keeps its flag
  // because one load runs a single case.
  gm->checkForUnlocks = true;
  gm->loadingRace = true;
  SceneManager::LoadScene("GmEmpty");
  // One frame for the load and thirteen for the wait, one more than needed.
  Frames(14);
  EXPECT_FALSE(gm->loadingRace);
  EXPECT_TRUE(gm->checkForUnlocks) << "only the first case that applies runs";
  EXPECT_EQ(gm->currentMatch, GameManager::MatchType::Race);
}
}  // namespace
