// What a battle adds to an arena scene: the pool manager, the battle HUD, and the templates
// the game manager builds the match from (chase camera, death and fire effects). The game
// manager lives on from the start-up scene, so its templates are set when an arena is built.
#pragma once


// Every template a battle needs (planes, weapons, effects, camera, HUD) and the harness's
// "battle" snapshot section.
void RegisterBattleContent();
// Called last by each arena builder.
void AddBattleToArena();
