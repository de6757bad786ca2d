// The battle's pause and results menu: pausing freezes every plane, the results page shows
// "VICTORY" or "DEFEAT" with its effect and jingle and counts the coins and medals earned,
// and from there the player plays the same battle again or leaves.
#pragma once

#include "platform/math/Maths.h"
#include "ui/PauseMenu.h"

class ParticleSystem;
class RewardItem;

class BattlePauseMenu : public PauseMenu {
 public:
  Ref<VR_ButtonDecorator> restartButton, resultsLeaveButton;
  Ref<Text> victoryText;
  Color victoryColor{1, 1, 0, 1};
  Color defeatColor{1, 0, 0, 1};
  Ref<ParticleSystem> victoryParticle, defeatParticle;  // optional
  Ref<GameObject> rewardsContainer;  // optional
  Ref<RewardItem> coinsItem, medalsItem;
  Ref<Text> finalScoreText;  // optional: the two sides' scores, the player's first
  Ref<Text> playerStatsText;  // optional: the player's kills, hits and accuracy
  bool matchVictory = false;

  void AddListeners() override;
  void PauseMatch() override;
  void ReturnToMatch() override;
  void ShowResults() override;
  void SetVictory(bool victory) override;

  // Coins and medals of the battle just ended, added to the game manager's pending amounts.
  struct Rewards {
    int coins = 0;
    int medals = 0;
  };
  static Rewards ComputeRewards(bool isVictory, int enemies, int kills, int hits, int shots);
  void CalculateRewards(bool isVictory);
  // Writes the final score and the player's record of the battle just ended.
  void ShowMatchStats();
  // Hits as a whole percentage of shots, at most 100; 0 without a shot.
  static int Accuracy(int hits, int shots);
  void PlayParticles(bool victory);
  void StopParticles();
  void ResetMatch();
  void CloseResults();
};
