// Writes synthesiser output as a 16-bit PCM wave file, to listen to a sound or inspect it
// with an audio tool while tuning it.
#pragma once

#include <string>

#include "content/synth/Synth.h"

namespace Synth {
bool WriteWav(const std::string& path, const SoundData& sound);  // false when the file cannot be written
}  // namespace Synth
