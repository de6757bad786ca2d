// Every clip of the sound bank as an audio clip asset ("ui/click", "music/battle_1", ...),
// synthesised the first time something asks for it.
#pragma once

void RegisterSounds();
