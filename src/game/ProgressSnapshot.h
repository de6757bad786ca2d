// The harness's picture of the player's progress and of the start-up: the sections
// "currency", "catalogue", "battle_setup", "prefs" (every key of the key table that is
// stored, with whether it verifies under its slot; never a verification record) and
// "startup" (the intro and the fade sphere).
#pragma once

void RegisterProgressSnapshot();
