#include "ui/GameplayModeDisplay.h"

#include "game/GameManager.h"
#include "platform/ui/Image.h"

void GameplayModeDisplay::Awake() {
  KeepAuthored();
  if (const GameManager* gm = GameManager::gm_instance) SetImage(gm->gameplayMode);
}

void GameplayModeDisplay::SetImage(GameplayMode newMode) {
  Image* image = targetImage.get();
  if (!image) return;
  if (newMode == GameplayMode::gamepad) image->sprite = gamepadSprite;
  else if (newMode == GameplayMode::vr) image->sprite = vrSprite;
}

// A page shown for the first time wakes its display late: a menu may have called ShowMode
// before, so whichever comes first keeps the authored picture.
void GameplayModeDisplay::ShowMode(GameplayMode mode) {
  KeepAuthored();
  if (Image* image = targetImage.get(); image && kept_) image->sprite = authored_;
  SetImage(mode);
}

void GameplayModeDisplay::KeepAuthored() {
  if (kept_) return;
  const Image* image = targetImage.get();
  if (!image) return;
  authored_ = image->sprite;
  kept_ = true;
}
