// The game's sounds, every one made by its synthesiser when asked for: button and HUD sounds,
// weapons, impacts, engine loops, jingles, the intro and the music. Building is pure and
// repeatable and touches no shared state, so a caller may build a sound on first use, or on a
// worker thread, and keep it. Effects take a few milliseconds each, a music loop about 0.1 s.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/synth/Synth.h"

namespace SoundBank {
struct SoundInfo {
  std::string_view name;  // stable id, "ui/click", "music/battle_1"
  float minSeconds;       // the length range the sound is made to
  float maxSeconds;
  int channels;  // 1 for everything the game places in the world, 2 for music and the intro
  bool loop;     // repeats seamlessly; the engine loops are made to be pitched with speed
};

std::vector<std::string_view> Names();
const SoundInfo* Find(std::string_view name);  // none for an unknown name
// No frames for an unknown name: a missing sound. The music loops are read from song files in
// `musicFolder`.
SoundData Build(std::string_view name, const std::string& musicFolder);

// What Build would make, found without making it (a song file is read, not rendered): no
// frames where Build would make none.
struct SoundShape {
  size_t frames = 0;
  int channels = 1;
  int sampleRate = 44100;
};
SoundShape Shape(std::string_view name, const std::string& musicFolder);
// The song file of the music folder a sound is read from; empty for a synthesised sound.
std::string_view SongFile(std::string_view name);
}  // namespace SoundBank
