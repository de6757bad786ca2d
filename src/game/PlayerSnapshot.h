// The harness's "player" snapshot section: the player's battle plane's fire flags, skill
// state and statistics; absent while there is none.
#pragma once

void RegisterPlayerSnapshot();
