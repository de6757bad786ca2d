// The battle arenas: "altitude" (mountain peaks above a sea of clouds) and "island" (a
// crescent island round a bay, with a lighthouse and a harbour).
#pragma once

void RegisterArenaScenes();

void BuildAltitudeArena();
void BuildIslandArena();
