/*
 * Keeps voice state and a log of starts in place of playing sound. Start fills a voice slot and
 * logs the play, Update and SetPaused change the slot, Stop empties it, and Playing searches the
 * slots rather than the log.
 */
#include "platform/audio/AudioNullBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

AudioNullBackend::AudioNullBackend(int voices) : voices_(static_cast<size_t>(voices > 0 ? voices : 0)) {
  plays_.reserve(kMaxRecords);  // address space only until used; a long run never regrows it
}

void AudioNullBackend::ClearPlays() {
  // Only the log and its count are reset; voices that are playing carry on.
  plays_.clear();
  playCount_ = 0;
}

const AudioVoiceParams* AudioNullBackend::Playing(std::string_view clipName) const {
  for (const auto& v : voices_)
    if (v.clip && !v.paused && v.clip->name == clipName) return &v.params;
  return nullptr;
}

bool AudioNullBackend::Start(int voice, const std::shared_ptr<AudioClip>& clip, const AudioVoiceParams& params, float) {
  // Voice numbers run from 0 to voiceCapacity() - 1; at() throws for others.
  Voice& v = voices_.at(static_cast<size_t>(voice));
  v.clip = clip;
  v.params = params;
  v.paused = false;
  ++playCount_;
  if (plays_.size() < kMaxRecords)
    plays_.push_back({clip, clip->name, params.gain, params.pitch, params.position, params.loop, params.spatial, Time::time});
  return true;
}

void AudioNullBackend::Update(int voice, const AudioVoiceParams& params) { voices_.at(static_cast<size_t>(voice)).params = params; }

void AudioNullBackend::SetPaused(int voice, bool paused) { voices_.at(static_cast<size_t>(voice)).paused = paused; }

void AudioNullBackend::Stop(int voice) {
  Voice& v = voices_.at(static_cast<size_t>(voice));
  // Dropping the clip is what marks the voice idle; the old params stay but are not reported.
  v.clip.reset();
  v.paused = false;
}
