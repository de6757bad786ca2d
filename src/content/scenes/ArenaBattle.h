// What a battle adds to an arena scene once its scenery stands: the place where the HUD, the
// pools, the game manager's hooks and the planes are to be set up. Both arena builders call
// it last.
#pragma once

class ArenaManager;

// Until the battle's chase camera exists: a camera at the ally spawn point looking at the
// arena's centre.
void BuildArenaBattle(ArenaManager& arena);
