/*
 * Replaces the base's ClickFX step, so ClickInvoked does not follow here.
 */
#include "input/TestButton.h"

#include "game/GameManager.h"

void TestButton::GazeComplete() {
  const GameManager* gm = GameManager::gm_instance;
  if (gm && gm->useGazeInput) ClickComplete.Invoke();
}
