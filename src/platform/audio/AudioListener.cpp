#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace {
// Enabled listeners, oldest first; a camera switch enables the new one before the old one
// goes, so the newest is the one to hear through.
std::vector<AudioListener*>& Enabled() {
  static std::vector<AudioListener*> listeners;
  return listeners;
}
}  // namespace

float AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

AudioListener* AudioListener::current() { return Enabled().empty() ? nullptr : Enabled().back(); }

void AudioListener::OnEnable() { Enabled().push_back(this); }

void AudioListener::OnDisable() {
  auto& all = Enabled();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}
