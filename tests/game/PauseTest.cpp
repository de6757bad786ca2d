// The battle's pause and results menu built from its template: rewards (the worked examples,
// no shots, bonuses), counting into the pending amounts and keeping them over a restart,
// the result headline, effect and jingle, pausing and resuming the planes with their
// velocities, the pointer, the mixer's state on the switches, the sub-pages and their way
// back, the control switch, leaving, and the headset menu left in place while paused.
#include <set>

#include "ButtonTestKit.h"
#include "audio/AudioGroupManager.h"
#include "content/pictures/Pictures.h"
#include "content/templates/HudTemplate.h"
#include "content/templates/PauseMenuTemplate.h"
#include "input/ToggleSpriteButton.h"
#include "plane/FlightSystem.h"
#include "plane/PlaneManager.h"
#include "plane/PlayableController.h"
#include "plane/PlayerStats.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "ui/BattleHudUI.h"
#include "ui/BattlePauseMenu.h"
#include "ui/RewardItem.h"

namespace {
using Rewards = BattlePauseMenu::Rewards;

// The expected coins fit the number of enemies on a victory, or half of it rounded down on a
// defeat, plus ten times hits over shots, also rounded down. So 39 hits of 40 against 2 give 2 + 9
// = 11. Zero shots add nothing, and the bonus has no upper limit: 20 hits of 10 add 20.
TEST(PauseRewardsTest, WorkedExamplesAndTheAccuracyBonus) {
  struct Case {
    const char* name;
    bool victory;
    int enemies, kills, hits, shots;
    int coins, medals;
  };
  const Case cases[] = {
      {"victory against 4: 5 kills, 30 hits of 100", true, 4, 5, 30, 100, 7, 4},
      {"one hit in four, rounded down", true, 2, 0, 1, 4, 4, 2},
      {"one hit short of every shot", true, 2, 0, 39, 40, 11, 2},
      {"defeat against 3 without a kill", false, 3, 0, 0, 0, 1, 1},
      {"no shots fired: no bonus", true, 2, 1, 5, 0, 2, 2},
      {"as many hits as shots", true, 2, 0, 40, 40, 12, 2},
      {"twice as many hits as shots", false, 4, 3, 20, 10, 22, 2},
      {"defeat against 1: no coins", false, 1, 0, 0, 12, 0, 1},
  };
  for (const Case& c : cases) {
    const Rewards r = BattlePauseMenu::ComputeRewards(c.victory, c.enemies, c.kills, c.hits, c.shots);
    EXPECT_EQ(r.coins, c.coins) << c.name;
    EXPECT_EQ(r.medals, c.medals) << c.name;
  }
}

TEST(RewardItemTest, ShowsPositiveCountsAndHidesTheRest) {
  Engine engine;
  GameObject* line = GameObject::Create("Line");
  auto* item = line->AddComponent<RewardItem>();
  item->container = line;
  item->text = GameObject::Create("Text", &line->transform())->AddComponent<Text>();
  item->UpdateDisplay(5, " Coins");
  EXPECT_TRUE(line->activeSelf());
  EXPECT_EQ(item->text->text, "5 Coins");
  // Negative counts hide the line just as zero does; the text object is its child and disappears
  // with it.
  item->UpdateDisplay(-3, " Coins");
  EXPECT_FALSE(line->activeSelf());
  item->UpdateDisplay(0, " Medals");
  EXPECT_FALSE(line->activeSelf());
}

// Builds the HUD and the pause menu from their templates under a camera rig, then starts a battle
// of one player against four enemies. The tests press buttons by invoking ClickComplete, advance
// time with Step or Seconds, and read the outcome from the menu, the game manager and the player's
// statistics.
class PauseTest : public MenuBench {
 protected:
  // The headset choice is passed to Services before anything is built, so a derived fixture has to
  // make it in its constructor.
  explicit PauseTest(bool headset = false) {
    Services(headset);
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    RegisterPictures();
    RegisterBattleHudTemplate();
    RegisterPauseMenuTemplate();
    MakeGameManager();
    // The templates are registered above, before they are placed here. The menu is placed after
    // the HUD because it is attached to it.
    Build([&] {
      GameObject::Create("AudioGroupManager")->AddComponent<AudioGroupManager>()->AuthorFromMixer(audio->mixer());
      rig = GameObject::Create("Camera Rig");
      hud = PlaceBattleHud(&rig->transform());
      menu = PlacePauseMenu(hud);
    });
    gm->allyTeam.planes = {Plane("Player", {0, 100, 0}, true)};
    // Four enemies set the size of the rewards: a victory here is worth 4 coins before any
    // accuracy bonus.
    gm->enemyTeam.planes = {Plane("Enemy 1", {50, 100, 0}), Plane("Enemy 2", {-50, 100, 0}),
                            Plane("Enemy 3", {0, 100, 80}), Plane("Enemy 4", {0, 100, -80})};
    Step();
    for (const auto& p : gm->allyTeam.planes) p->Activate(true, false);
    for (const auto& p : gm->enemyTeam.planes) p->Activate(true, false);
    gm->battleOn = true;
    // Only the player's plane carries PlayerStats, so the tests set kills, hits and shots through
    // this one pointer.
    stats = gm->allyTeam.planes[0]->GetComponent<PlayerStats>();
  }

  // A bare flying plane with its body and flight model; the player's carries statistics.
  PlaneManager* Plane(const char* name, Vector3 at, bool player = false) {
    // Filled in by the lambda and returned afterwards, which relies on Build running the lambda
    // before it returns.
    PlaneManager* pm = nullptr;
    Build([&] {
      GameObject* go = GameObject::Create(name);
      go->transform().SetPosition(at);
      go->AddComponent<Rigidbody>()->SetUseGravity(false);
      go->AddComponent<SphereCollider>();
      pm = go->AddComponent<PlaneManager>();
      pm->flight = go->AddComponent<FlightSystem>();
      if (player) go->AddComponent<PlayerStats>();
    });
    return pm;
  }
  // An empty reference counts as not shown, so a page that has to exist needs a check that expects
  // it to be visible.
  bool Shown(const Ref<CanvasGroup>& page) const { return page && page->gameObject()->activeSelf(); }
  std::string Label(const Ref<RewardItem>& item) const { return item->text->text; }
  // Counts the plays recorded by the null audio backend, by clip name; a clip that was played
  // twice counts twice.
  int Plays(const std::string& clip) const {
    int n = 0;
    for (const auto& p : audio->backendAs<AudioNullBackend>()->plays()) n += p.clip == clip;
    return n;
  }
  // The results as the match flow brings them up.
  void EndBattle(bool victory) {
    // The outcome goes in before the page opens, so the effect that SetVictory starts has to
    // survive ShowResults.
    menu->SetVictory(victory);
    menu->ShowResults();
  }

  // Leaving asks for the main menu, which must exist to be asked for; these tests never
  // build it. The real one, when another test registered it, is left in place for later tests.
  static void StandInMainMenu() {
    // An empty builder is enough, because the tests only check that a load is pending.
    if (!SceneManager::Exists("MainMenu_VR")) SceneManager::Register("MainMenu_VR", 1, [] {});
  }

  GameObject* rig = nullptr;
  BattleHudUI* hud = nullptr;
  BattlePauseMenu* menu = nullptr;
  PlayerStats* stats = nullptr;
};

TEST_F(PauseTest, PlacedBesideTheHudAndHiddenUntilAsked) {
  EXPECT_EQ(hud->pauseMenu.get(), menu);
  EXPECT_FALSE(menu->transform().IsChildOf(&hud->transform())) << "the HUD's fade must not hide the pages";
  EXPECT_EQ(menu->cachedParent->transform().parent(), hud->transform().parent()) << "it rides where the HUD rides";
  for (const auto* page : {&menu->CG_Settings, &menu->CG_AudioSettings, &menu->CG_ControlsSettings, &menu->CG_Results})
    EXPECT_FALSE(Shown(*page));
  EXPECT_FALSE(menu->gazeEnabledButton->gameObject()->activeSelf()) << "no headset: no gaze switch";
}

TEST_F(PauseTest, PauseAndResumeFreezeThePlanesAndRestoreTheirVelocities) {
  // The third enemy, placed at z = 80.
  Rigidbody* body = gm->enemyTeam.planes[2]->flight->planebod;
  ASSERT_NE(body, nullptr);
  body->SetVelocity({3, 0, 40});
  // Lets the flight model and physics act on the new velocity first, so the value kept below is
  // the one the body has when it is frozen and not the one just set.
  Step();
  const Vector3 before = body->velocity();
  PlayableController::pauseRequested();  // the pause keys, through the HUD
  EXPECT_FALSE(gm->battleOn);
  EXPECT_TRUE(Shown(menu->CG_Settings));
  for (const auto& p : gm->enemyTeam.planes) EXPECT_FALSE(p->Active);
  EXPECT_EQ(hud->hudCanvas->alpha, 0);
  EXPECT_EQ(Input::lockState(), CursorLockMode::None);
  EXPECT_TRUE(Input::cursorVisible());
  // Time goes on during the pause; none of these steps may change the stored velocity.
  Step(30);
  menu->cancelButton->ClickComplete.Invoke();
  EXPECT_TRUE(gm->battleOn);
  EXPECT_FALSE(Shown(menu->CG_Settings));
  for (const auto& p : gm->allyTeam.planes) EXPECT_TRUE(p->Active);
  EXPECT_EQ(hud->hudCanvas->alpha, 1);
  EXPECT_EQ(Input::lockState(), CursorLockMode::Locked);
  EXPECT_FALSE(Input::cursorVisible());
  EXPECT_LT(Vec3::Distance(body->velocity(), before), 1e-3f) << "the velocity it had when frozen";
}

TEST_F(PauseTest, VictoryCountsTheRewardsAndKeepsItsEffectOnTheResults) {
  stats->Kills = 5;
  stats->Hits = 30;
  // Shots are summed over both weapons: 80 + 20 = 100, so 30 hits are worth 3 coins on top of the
  // 4 for the enemies.
  stats->Weapon1Shots = 80;
  stats->Weapon2Shots = 20;
  EndBattle(true);
  EXPECT_EQ(menu->victoryText->text, "VICTORY");
  EXPECT_EQ(menu->victoryText->color, menu->victoryColor);
  EXPECT_TRUE(Shown(menu->CG_Results));
  EXPECT_FALSE(gm->battleOn);
  for (const auto& p : gm->enemyTeam.planes) EXPECT_FALSE(p->Active);
  EXPECT_TRUE(menu->victoryParticle->isPlaying()) << "the result effect stays on while the results show";
  EXPECT_FALSE(menu->defeatParticle->isPlaying());
  EXPECT_EQ(Plays("music/victory"), 1);
  // The pending amounts are complete as soon as the results open, while the labels below are only
  // starting to count up. Leaving early therefore costs the player nothing.
  EXPECT_EQ(gm->coinsEarned, 7) << "4 for the enemies, 3 for 30 hits of 100 shots";
  EXPECT_EQ(gm->medalsEarned, 4);
  EXPECT_EQ(Label(menu->coinsItem), "1 Coins") << "the count shows its first step at once";
  EXPECT_EQ(Label(menu->medalsItem), "0 Medals");
  // Long enough for both labels to reach their totals of 7 and 4.
  Seconds(1.3f);
  EXPECT_EQ(Label(menu->coinsItem), "7 Coins");
  EXPECT_EQ(Label(menu->medalsItem), "4 Medals");
  EXPECT_EQ(Input::lockState(), CursorLockMode::None);
}

TEST_F(PauseTest, DefeatAgainstThreeWithoutKills) {
  // Leaves three enemies. A defeat pays half their number rounded down, so 1 coin, and no shots
  // were fired to add a bonus.
  gm->enemyTeam.planes.pop_back();
  EndBattle(false);
  EXPECT_EQ(menu->victoryText->text, "DEFEAT");
  EXPECT_EQ(menu->victoryText->color, menu->defeatColor);
  EXPECT_TRUE(menu->defeatParticle->isPlaying());
  EXPECT_FALSE(menu->victoryParticle->isPlaying());
  EXPECT_EQ(gm->coinsEarned, 1);
  EXPECT_EQ(gm->medalsEarned, 1);
}

TEST_F(PauseTest, RestartKeepsThePendingRewardsAndASecondWinAddsOnTop) {
  // Kills without shots: the accuracy bonus stays at zero and the first win gives exactly 4 coins
  // and 4 medals.
  stats->Kills = 5;
  EndBattle(true);
  Seconds(1);
  // Restarting clears the battle's statistics but not the pending coins and medals, which belong
  // to the game manager.
  menu->restartButton->ClickComplete.Invoke();
  EXPECT_FALSE(Shown(menu->CG_Results));
  EXPECT_FALSE(menu->victoryParticle->isPlaying());
  EXPECT_EQ(hud->hudCanvas->alpha, 1);
  EXPECT_EQ(stats->Kills, 0) << "the battle's statistics start again";
  EXPECT_EQ(gm->coinsEarned, 4);
  EXPECT_EQ(gm->medalsEarned, 4);
  EXPECT_FALSE(gm->checkForUnlocks);

  EndBattle(true);
  EXPECT_EQ(Label(menu->coinsItem), "1 Coins") << "the second count starts from nothing, not the first's total";
  EXPECT_EQ(gm->coinsEarned, 8);
  // The second win has no kills, since the restart cleared them, so it gives 2 medals where the
  // first gave 4.
  EXPECT_EQ(gm->medalsEarned, 4 + 2);
}

TEST_F(PauseTest, DefeatWithoutJinglesIsSilentAndAnyOfThreeCanPlay) {
  // An empty list must be handled before a clip is picked: nothing is played and the audio source
  // stays idle.
  menu->defeatSounds.clear();
  menu->SetVictory(false);
  EXPECT_EQ(Plays("music/defeat"), 0);
  EXPECT_FALSE(hud->hudAudio->isPlaying());

  menu->defeatSounds = {AssetRegistry<AudioClip>::Find("hud/beep"), AssetRegistry<AudioClip>::Find("hud/go"),
                        AssetRegistry<AudioClip>::Find("music/defeat")};
  // With this list empty and three defeat clips, a pick bounded by the wrong list could not reach
  // all three.
  menu->victorySounds.clear();
  std::set<const AudioClip*> played;
  // Fixed seeds make the forty picks the same on each run, and the set keeps one entry for each
  // different clip.
  for (uint32_t seed = 0; seed < 40; ++seed) {
    Random::InitState(seed);
    menu->SetVictory(false);
    played.insert(hud->hudAudio->clip.get());
    EXPECT_FALSE(hud->hudAudio->loop);
  }
  EXPECT_EQ(played.size(), 3u) << "whatever the length of victorySounds";
}

TEST_F(PauseTest, SwitchesShowTheMixersStateWhenThePageOpens) {
  AudioGroupManager* agm = AudioGroupManager::agm_instance;
  // Passing true mutes the music, and a switch reads true while its sound is on. The change is
  // made before the page opens, so the switch can only show it by reading the mixer on opening.
  agm->ToggleMixerParameter("MusicVolume", true);
  menu->PauseMatch();
  EXPECT_FALSE(menu->muteMusicButton->CurrentState());
  EXPECT_TRUE(menu->muteAllButton->CurrentState());
  EXPECT_TRUE(menu->muteSFXButton->CurrentState());

  menu->muteSFXButton->ClickComplete.Invoke();
  EXPECT_FALSE(agm->FindParamater("FXVolume")->enabled);
  EXPECT_FALSE(menu->muteSFXButton->CurrentState()) << "the switch follows its click";
}

// Changing pages takes time, so each click is followed by a wait before visibility is checked.
// Once it is over, the page that was left must be inactive and the new one active.
TEST_F(PauseTest, SubPagesAreReachedAndLeftByTheirButtons) {
  menu->PauseMatch();
  menu->audioButton->ClickComplete.Invoke();
  Seconds(0.6f);
  EXPECT_TRUE(Shown(menu->CG_AudioSettings));
  EXPECT_FALSE(Shown(menu->CG_Settings));
  menu->audioBackButton->ClickComplete.Invoke();
  Seconds(0.4f);
  EXPECT_TRUE(Shown(menu->CG_Settings));
  EXPECT_FALSE(Shown(menu->CG_AudioSettings));
  menu->controlsButton->ClickComplete.Invoke();
  Seconds(0.6f);
  EXPECT_TRUE(Shown(menu->CG_ControlsSettings));
  menu->controlsBackButton->ClickComplete.Invoke();
  Seconds(0.4f);
  EXPECT_TRUE(Shown(menu->CG_Settings));
  // Every page's buttons are linked for the gamepad.
  for (VR_ButtonDecorator* b : {menu->cancelButton.get(), menu->audioBackButton.get(), menu->controlsBackButton.get(),
                                menu->restartButton.get()})
    EXPECT_NE(b->myNav.downButton.get(), nullptr) << b->gameObject()->name;
}

// The switch reads true in headset mode and false in gamepad mode. With a gamepad present, each
// click swaps the mode and the switch follows.
TEST_F(PauseTest, ControlSwitchAsksForTheOtherModeOnlyWithAGamepad) {
  gm->SetGameplayMode(Mode::gamepad, true);
  gm->isGamepadPresent = true;
  menu->PauseMatch();
  ASSERT_FALSE(menu->controlBindingButton->CurrentState());
  menu->controlBindingButton->ClickComplete.Invoke();
  EXPECT_EQ(gm->gameplayMode, Mode::vr);
  EXPECT_TRUE(menu->controlBindingButton->CurrentState());
  menu->controlBindingButton->ClickComplete.Invoke();
  EXPECT_EQ(gm->gameplayMode, Mode::gamepad);

  // Without a gamepad the click is refused: the mode stays as it was, and the switch must fall
  // back to it instead of keeping the state of the click.
  gm->isGamepadPresent = false;
  menu->controlBindingButton->ClickComplete.Invoke();
  EXPECT_EQ(gm->gameplayMode, Mode::gamepad);
  EXPECT_FALSE(menu->controlBindingButton->CurrentState()) << "the switch keeps showing the mode in use";
}

// No fade sphere is built here, so leaving asks for the scene directly. No step follows the click,
// and so the load is still pending when it is checked.
TEST_F(PauseTest, LeavingWithoutTheFadeSphereLoadsTheMainMenuAndOnlyResultsAskForUnlocks) {
  StandInMainMenu();
  menu->PauseMatch();
  menu->leaveButton->ClickComplete.Invoke();
  EXPECT_FALSE(gm->battleOn);
  EXPECT_TRUE(SceneManager::loadPending());
  EXPECT_FALSE(gm->checkForUnlocks) << "leaving from the pause page asks for no unlock check";
  EXPECT_FALSE(Shown(menu->CG_Settings));
}

// The counterpart of leaving from the pause page: here the battle has ended and its rewards are
// counted, so checkForUnlocks is set.
TEST_F(PauseTest, LeavingTheResultsAsksForTheUnlockCheck) {
  StandInMainMenu();
  EndBattle(true);
  menu->resultsLeaveButton->ClickComplete.Invoke();
  EXPECT_TRUE(gm->checkForUnlocks);
  EXPECT_TRUE(SceneManager::loadPending());
}

// The same bench and battle with a headset present, which changes where the HUD and the menu are
// attached.
class HeadsetPauseTest : public PauseTest {
 protected:
  HeadsetPauseTest() : PauseTest(true) {}
};

TEST_F(HeadsetPauseTest, PausedMenuStaysWhereItWasShownAndGoesBackOnResume) {
  gm->SetGameplayMode(Mode::vr, true);
  // A turned and shifted rig gives the menu a pose away from the origin, so a menu that lost its
  // world pose when detached would be noticed.
  rig->transform().SetPositionAndRotation({10, 100, 5}, Quat::Euler(0, 30, 0));
  Step();
  Transform& anchor = menu->cachedParent->transform();
  ASSERT_EQ(anchor.parent(), &rig->transform()) << "with a headset the HUD, and the menu, ride on the rig";
  // Position and rotation are copied here because the anchor itself moves with the rig later on.
  const Vector3 shownAt = anchor.position();
  const Quaternion shownRot = anchor.rotation();
  menu->PauseMatch();
  EXPECT_TRUE(menu->needsReParent);
  EXPECT_EQ(menu->transform().parent(), nullptr);
  // The rig keeps its position and only turns, from 30 to 120 degrees of yaw. A menu still
  // attached to it would swing away with the view; the detached one must stay at the copied pose.
  rig->transform().SetPositionAndRotation({10, 100, 5}, Quat::Euler(10, 120, 0));  // the player looks around
  Step(5);
  EXPECT_LT(Vec3::Distance(menu->transform().position(), shownAt), 1e-4f);
  EXPECT_LT(Quat::Angle(menu->transform().rotation(), shownRot), 0.01f);

  menu->ReturnToMatch();
  EXPECT_FALSE(menu->needsReParent);
  EXPECT_EQ(menu->transform().parent(), &anchor);
  // Back under its anchor, the menu must take its cached local pose again, or each pause would
  // leave it a little further off.
  EXPECT_EQ(menu->transform().localPosition(), menu->cachedPosition);
  EXPECT_LT(Quat::Angle(menu->transform().localRotation(), menu->cachedRotation), 0.01f);
  EXPECT_TRUE(menu->gazeEnabledButton->gameObject()->activeSelf()) << "a headset shows the gaze switch";
}

// The headset is present but the mode is gamepad: the gameplay mode decides whether the menu is
// detached, not the hardware.
TEST_F(HeadsetPauseTest, OutsideHeadsetModeTheMenuStaysOnTheRig) {
  gm->SetGameplayMode(Mode::gamepad, true);
  Step();
  menu->PauseMatch();
  EXPECT_FALSE(menu->needsReParent);
  EXPECT_EQ(menu->transform().parent(), &menu->cachedParent->transform());
}
}  // namespace

TEST_F(PauseTest, TheResultsShowBothSidesScoresAndThePlayersRecord) {
  gm->allyTeam.currentScore = 10;
  gm->enemyTeam.currentScore = 7;
  stats->Kills = 4;
  stats->Hits = 30;
  // With the 40 below this makes 120 shots, and 30 hits of 120 are the 25% expected in the text.
  stats->Weapon1Shots = 80;
  stats->Weapon2Shots = 40;
  EndBattle(true);
  ASSERT_NE(menu->finalScoreText.get(), nullptr);
  EXPECT_EQ(menu->finalScoreText->text, "10 : 7");
  EXPECT_EQ(menu->playerStatsText->text, "Kills 4    Hits 30    Accuracy 25%");
}

TEST(BattleResultsAccuracy, IsAWholePercentOfShotsAndNeverAbove100) {
  struct Case {
    int hits, shots, percent;
  };
  // Fractions are cut, not rounded, so 2 of 3 gives 66. No shots and negative hits give 0, and 12
  // of 9 stops at 100. In the last case hits times 100 does not fit in 32 bits, so the calculation
  // needs a wider type to reach 95.
  for (const Case& c : {Case{0, 0, 0}, Case{5, 0, 0}, Case{1, 3, 33}, Case{2, 3, 66}, Case{9, 9, 100}, Case{12, 9, 100},
                        Case{-1, 5, 0}, Case{2000000000, 2100000000, 95}})
    EXPECT_EQ(BattlePauseMenu::Accuracy(c.hits, c.shots), c.percent) << c.hits << " of " << c.shots;
}
