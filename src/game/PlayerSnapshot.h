// The harness's "player" snapshot section: the player's battle plane's fire flags, skill
// state (with the skill's name, state and phase) and statistics; absent while there is none.
#pragma once

void RegisterPlayerSnapshot();
