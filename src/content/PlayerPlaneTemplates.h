// The player-flown plane templates "plane/<key>" for every catalogue plane: its model with a
// body, a collider, the flight model, damage, the player's steering, a camera anchor and
// speed lines. They replace the catalogue's model-only placeholders under the same names.
#pragma once

void RegisterPlayerPlaneTemplates();
