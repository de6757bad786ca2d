/*
 * Switches the reticle image to match the gameplay mode, once on waking and again at each change
 * announced by the game manager; with no manager it is switched off and nothing is subscribed.
 */
#include "plane/GazeCameraManager.h"

#include "game/GameManager.h"
#include "platform/ui/Image.h"

void GazeCameraManager::Awake() {
  GameManager* gm = GameManager::gm_instance;
  if (!gm) {
    UpdateGaze(false);
    return;
  }
  GameManager::OnGameplayModeChanged.Subscribe([this](GameManager::GameplayMode m) { UpdateGameplayMode(m); }, this);
  UpdateGameplayMode(gm->gameplayMode);
}

void GazeCameraManager::OnDestroy() { GameManager::OnGameplayModeChanged.Unsubscribe(this); }

void GazeCameraManager::UpdateGameplayMode(GameManager::GameplayMode newMode) {
  UpdateGaze(newMode == GameManager::GameplayMode::vr);
}

void GazeCameraManager::UpdateGaze(bool on) {
  if (Image* r = reticle.get()) r->SetEnabled(on && !hideReticle);
}
