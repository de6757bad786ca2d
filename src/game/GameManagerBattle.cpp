// The game manager's battle and race set-up and match flow.
#include "game/GameManager.h"

void GameManager::SetupBattle() {}
void GameManager::SetupRace() {}
