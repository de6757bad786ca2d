// What a battle adds to an arena scene once its scenery stands: the place where the HUD, the
// pools, the game manager's hooks and the planes are to be set up. Both arena builders call
// it last.
#pragma once

class ArenaManager;

// Also the arena's own view, a camera at the ally spawn point looking at the arena's centre:
// what the scene shows when loaded alone or flown by computers only; a match's chase camera
// stands it down.
void BuildArenaBattle(ArenaManager& arena);
