#include "ui/GameplayModeDisplay.h"

#include "game/GameManager.h"
#include "platform/ui/Image.h"

void GameplayModeDisplay::Awake() {
  if (const GameManager* gm = GameManager::gm_instance) SetImage(gm->gameplayMode);
}

void GameplayModeDisplay::SetImage(GameplayMode newMode) {
  Image* image = targetImage.get();
  if (!image) return;
  if (newMode == GameplayMode::gamepad) image->sprite = gamepadSprite;
  else if (newMode == GameplayMode::vr) image->sprite = vrSprite;
}
