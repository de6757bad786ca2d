// A race as a player reaches it: the home page's race button, the track page, a track's
// button, a lap flown through every ring, the crash that ends the race, the results and the
// way back to the home page, where the coins earned are counted into the label and the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "input/VR_ButtonDecorator.h"
#include "integration/RaceSessionKit.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Snapshot.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "race/RacePauseMenu.h"
#include "ui/MainMenu.h"
#include "weapons/DamageManager.h"

using namespace race_session;

namespace {
class RaceFromMenuTest : public RaceSession {
 protected:
  static nlohmann::json Home() { return Snapshot::Take()["main_menu"]; }
  static std::string Scene() { return SceneManager::GetActiveScene().name; }
};

TEST_F(RaceFromMenuTest, HomePageToATrackAndBackWithTheCoinsEarned) {
  StartSession({"--headless", "--scene", "MainMenu_VR", "--seed", "1"});
  ASSERT_FALSE(HasFatalFailure());
  auto device = std::make_unique<RingPilot>();
  pilot = device.get();
  InputSystem::Current()->AddDevice(std::move(device));
  ASSERT_TRUE(StepUntil([] { return MainMenu::mm_instance && MainMenu::mm_instance->CG_MainMenu->interactable; }, 5));
  GameManager& gm = *GameManager::gm_instance;
  const int coinsBefore = SecurePrefs::GetInt("CoinCount");
  ASSERT_TRUE(StepUntil([&] { return Home()["coins"] == std::to_string(coinsBefore) + " Coins"; }, 3)) << Home().dump();

  MainMenu::mm_instance->AirRaceButton->ClickFX();
  ASSERT_TRUE(StepUntil([] { return Home()["page"] == "CG_RaceSelect"; }, 3));
  const nlohmann::json labels = Home()["labels"];
  for (const char* name : {"Meadow Loop", "Arch Valley", "Canyon Coast"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end()) << name << " in " << labels.dump();
  Step(60);  // the page has faded in
  MainMenu::mm_instance->Level0->ClickFX();

  ASSERT_TRUE(StepUntil([] { return Scene() == "Race_0"; }, 5));
  RacerController* racer = RunToRelease();
  ASSERT_NE(racer, nullptr);
  EXPECT_EQ(gm.trackID, 0);
  ASSERT_TRUE(StepUntil([] { return Track().lapsCompleted == 1; }, 120));
  const float lap = Track().bestTime;
  ASSERT_GT(lap, 48.0f);
  ASSERT_LT(lap, 57.0f) << "second place in the first run's table (48, 57, 66, 75, 84) pays 4 coins";

  // Into the ground: the crash ends the race a second later.
  racer->damageManager->ApplyDamage(100000, 1, 1, 1, nullptr);
  RacePauseMenu* results = Track().racePauseMenu.get();
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(StepUntil([results] { return results->CG_Results->gameObject()->activeSelf(); }, 3));
  EXPECT_EQ(Track().scorePosition, 2);
  EXPECT_EQ(results->victoryText->text, "NEW RECORD");
  EXPECT_EQ(results->coinsAwarded, 4);
  EXPECT_EQ(gm.coinsEarned, 4);
  EXPECT_NEAR(SecurePrefs::GetFloat("lvl0_2"), lap, 1e-4f);

  Step(60);
  results->resultsLeaveButton->ClickFX();
  ASSERT_TRUE(StepUntil([] { return Scene() == "MainMenu_VR" && MainMenu::mm_instance; }, 6));
  // The home page counts the pending coins in, a tenth of a second each, after its fade.
  ASSERT_TRUE(StepUntil([&] { return Home()["coins"] == std::to_string(coinsBefore + 4) + " Coins"; }, 4))
      << Home().dump();
  EXPECT_EQ(Home()["page"], "CG_MainMenu");
  EXPECT_EQ(SecurePrefs::GetInt("CoinCount"), coinsBefore + 4);
  EXPECT_TRUE(SecurePrefs::VerifyInt("CoinCount", 1));
  EXPECT_EQ(gm.coinsEarned, 0);
}
}  // namespace
