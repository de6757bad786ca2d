// The battle arenas: "altitude" (mountain peaks above a sea of clouds) and "island" (a
// crescent island round a bay, with a lighthouse and a harbour).
#pragma once

#include <string>
#include <vector>

void RegisterArenaScenes();
// The scenes a battle can be played in, as the arena page offers them.
const std::vector<std::string>& ArenaSceneNames();

void BuildAltitudeArena();
void BuildIslandArena();
