// The harness's "game_manager" snapshot section: every value of the game manager, absent
// while there is none.
#pragma once

void RegisterGameSnapshot();
