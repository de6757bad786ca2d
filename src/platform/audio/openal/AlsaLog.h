// ALSA's own error messages, taken from stderr: OpenAL probes ALSA when it opens a device,
// and without a sound card the library prints about ten raw lines before the game's one.
#pragma once

#include <string>

namespace AlsaLog {
// Installs the handler once (ALSA is looked up at run time; without it nothing happens),
// and keeps OpenAL's own log quiet unless the user asked for it.
void Capture();
// The last message ALSA reported since Capture, or nothing.
const std::string& LastMessage();
}  // namespace AlsaLog
