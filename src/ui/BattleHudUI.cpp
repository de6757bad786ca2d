#include "ui/BattleHudUI.h"

#include <string>

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/UiEffect.h"

BattleHudUI* BattleHudUI::bhi_instance = nullptr;

void BattleHudUI::Awake() {
  if (bhi_instance && bhi_instance != this) {
    RemoveDuplicate();
    return;
  }
  bhi_instance = this;
  HudUI::Awake();
  // The arena is up a few frames before the planes: until the player's plane has filled in
  // its weapons and stats the HUD would show the template's placeholders.
  if (CanvasGroup* group = hudCanvas.get()) group->alpha = 0;
}

void BattleHudUI::OnDestroy() {
  if (bhi_instance == this) bhi_instance = nullptr;
  HudUI::OnDestroy();
}

void BattleHudUI::AddScore(int value, bool isAlly) { UpdateScoreboard(value, isAlly ? allyScore : enemyScore); }

void BattleHudUI::UpdateScoreboard(int value, Score& score) {
  if (Text* t = score.score.get()) {
    t->text = std::to_string(value);
    t->color = score.scoredColor;
    Tweens::To(
        t, [t] { return t->color; }, [t](Color c) { t->color = c; }, score.baseColor, kScoreFlashSeconds);
  }
  if (UiEffect* effect = score.scoreParticle.get()) effect->Play();
}
