// The race's pause and results menu: pausing freezes the race plane; the results page says
// whether the race's best lap entered the track's stored top five ("NEW RECORD") or not
// ("NICE TRY"), shows the five best times with the new one highlighted and counts the coins
// earned; from there the player races again or leaves.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Maths.h"
#include "ui/PauseMenu.h"

class Image;
class ParticleSystem;
class RewardItem;
class Text;

class RacePauseMenu : public PauseMenu {
 public:
  // One line of the best-time table.
  struct Scoreboard {
    Ref<Text> time;
    Ref<Image> image;  // its backing picture, coloured for the new entry
  };
  static constexpr int kTableSize = 5;

  Ref<VR_ButtonDecorator> restartButton, resultsLeaveButton;
  Ref<Text> victoryText;
  Color victoryColor{1, 1, 0, 1};
  Color defeatColor{1, 0, 0, 1};
  Ref<Text> fastestLapText;  // optional
  std::vector<Scoreboard> scoreboard;    // five entries, [0] first place
  Ref<ParticleSystem> winningPlaceParticle;  // optional
  Color defColor{0.51f, 0.63f, 0.74f, 1};
  Color winColor{1, 0.92f, 0.34f, 1};
  Ref<GameObject> rewardsContainer;
  Ref<RewardItem> coinsItem;  // optional
  std::string firstPlace, secondPlace, thirdPlace, fourthPlace, fifthPlace;  // store keys, formed on first need
  std::string level;  // the track number as text, formed on first need
  int coinsAwarded = 0;  // what the last result paid, for the harness

  void AddListeners() override;
  void PauseMatch() override;
  void ReturnToMatch() override;
  void ShowResults() override;
  void SetVictory(bool victory) override;

  void ResetMatch();
  void ResetScoreArt();
  // Coins for a result at `rank` (1..5, 0 when not placed) on `trackID`.
  static int RaceCoins(int trackID, int rank);
  void CalculateRewards(bool isVictory, int rank);
  void TryCacheStrings();
  // Enters the race's best lap into the stored top five; true when it took a place.
  bool CheckExistingScores(float finalBestTime, int& position);
  void UpdateScoreList(float finalBestTime);
  void WinParticle(int index);
  // The five store keys in order, fastest first.
  const std::string* PlaceKeys(int i) const;

 private:
  void Highlight(int index);
};
