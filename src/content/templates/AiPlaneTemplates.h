// The computer-flown plane templates "plane/<key>_ai" for every catalogue plane: the same
// hull, handling and weapons as the player's plane, flown by the computer pilot, which
// probes the scenery layer ahead and waits a moment after each release before attacking.
#pragma once

void RegisterAiPlaneTemplates();
