// Every clip of the sound bank as an audio clip asset ("ui/click", "music/battle_1", ...),
// synthesised the first time something asks for it; and the sounds battle scenes and planes
// carry.
#pragma once

#include <string_view>

class AudioMixerGroup;
class GameObject;
enum class PlaneStyle;

void RegisterSounds();

// The running mixer's first group matching `path` ("FX", "Music"), or none without a mixer.
AudioMixerGroup* MixerGroup(std::string_view path);

// The scene-wide audio managers an arena brings: the mixer parameter manager (which sets the
// player's volume switches when the scene starts, and fades them around scene changes) and
// the pool of flat sources for skill sounds.
void AddSceneAudio();

// The sounds a battle plane carries, added by its template once its weapons are in place:
// the engine hum, a source and firing clip on every launcher (and, on the player's, a
// "ready" chime where the reload is long), and the damage manager's hit and death sounds. The
// player's own sounds are flat and quieter; a computer plane's are placed at it and fade
// with distance.
void AddPlaneSounds(GameObject* plane, PlaneStyle style, bool player);
