// The battle's HUD: the base HUD plus the two sides' scores, which flash when they change.
#pragma once

#include "platform/math/Maths.h"
#include "ui/HudUI.h"

class BattleHudUI : public HudUI {
 public:
  struct Score {
    Ref<Text> score;
    Ref<UiEffect> scoreParticle;  // optional
    Color baseColor = Color::White();
    Color scoredColor = Color::Yellow();
  };

  static BattleHudUI* bhi_instance;

  Ref<CanvasGroup> scoreGroup;
  Score allyScore, enemyScore;

  void Awake() override;
  void OnDestroy() override;

  void AddScore(int value, bool isAlly);
  // Shows `value` in scoredColor at once, back to baseColor over 0.2 s.
  void UpdateScoreboard(int value, Score& score);

  static constexpr float kScoreFlashSeconds = 0.2f;
};
