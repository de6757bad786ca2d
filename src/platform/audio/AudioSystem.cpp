/*
 * Runs a pool of voices over a backend. Starting a sound claims an idle voice, fills in what it
 * plays and hands it to StartVoice; with no idle voice the sound is dropped. Each frame Render
 * turns the frame time into a count of samples and calls Advance, which updates the listener, the
 * pause state and the voices before mixing, then moves the clocks and frees finished voices.
 * RenderToWav drives the same step without the game. Gains are worked out afresh in each step, so
 * volume and mixer changes reach sounds already playing.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioNullBackend.h"
#include "platform/audio/AudioSilentBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/openal/AlsaLog.h"
#include "platform/audio/openal/AudioOpenAlBackend.h"
#include "platform/core/Debug.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"

namespace {
// The constructor saves the previous value and the destructor puts it back, so nested systems must
// be destroyed in the reverse order of their creation.
AudioSystem* g_audio = nullptr;

// Frames rendered at a time by RenderToWav.
constexpr int kRenderChunk = 1024;
// Beyond this the Doppler level exaggerates motion into nonsense pitch.
constexpr float kMaxDopplerLevel = 5.0f;
// Frame durations are floats: a clip is over when it is this close to its end, so that 0.5 s
// of 1/50 s frames ends it after 25 frames, not 26.
constexpr double kEndSlack = 1e-6;
}  // namespace

// `index` is the voice's place in voices_ and its handle at the backend. `owner` is a plain
// pointer matched by address, so a source must be stopped before it goes away.
struct AudioSystem::Voice {
  int index = 0;
  bool active = false;
  bool paused = false;   // by its source (the listener's pause is kept apart)
  bool oneShot = false;  // PlayOneShot or a sound at a point: never loops
  AudioSource* owner = nullptr;  // none for a sound at a point
  std::shared_ptr<AudioClip> clip;
  AudioMixerGroup* group = nullptr;  // a sound at a point plays through this
  float volume = 1;                  // one-shot scale, or a point sound's volume
  Vector3 point{0, 0, 0};            // where a sound at a point plays
  double time = 0;                   // seconds into the clip; double, as it sums many frames
  // Kept between frames: its position is the starting point for the next velocity.
  AudioVoiceParams params;
};

// `voices` must be the count the device was opened with, as the system is built from it. The
// future gives up its result once, so a pending device can be taken only once.
struct AudioSystem::PendingDevice {
  int voices = kDefaultVoices;
  std::future<std::unique_ptr<AudioOpenAlBackend>> device;
};

std::shared_ptr<AudioSystem::PendingDevice> AudioSystem::BeginOpeningDevice(int voices) {
  auto pending = std::make_shared<PendingDevice>();
  pending->voices = voices;
  // A future from std::async waits in its destructor, so dropping the last reference to an untaken
  // device blocks until the opening has ended.
  pending->device = std::async(std::launch::async, [voices] { return AudioOpenAlBackend::OpenDevice(nullptr, voices); });
  return pending;
}

std::unique_ptr<AudioSystem> AudioSystem::CreateOpenAl(const char* deviceName, int voices) {
  auto pending = std::make_shared<PendingDevice>();
  pending->voices = voices;
  // Deferred: the opening runs inside get() on this thread, before this function returns, so the
  // captured `deviceName` pointer is still valid.
  pending->device = std::async(std::launch::deferred, [deviceName, voices] { return AudioOpenAlBackend::OpenDevice(deviceName, voices); });
  return CreateOpenAl(pending);
}

std::unique_ptr<AudioSystem> AudioSystem::CreateOpenAl(const std::shared_ptr<PendingDevice>& pending) {
  const int voices = pending->voices;
  // Blocks until a worker's opening is done.
  if (auto device = pending->device.get()) return std::make_unique<AudioSystem>(std::move(device), voices);
  const std::string& alsa = AlsaLog::LastMessage();
  Debug::Log("audio: no sound device could be opened" + (alsa.empty() ? std::string() : " (" + alsa + ")") +
             "; the game runs silent");
  return std::make_unique<AudioSystem>(std::make_unique<AudioSilentBackend>(voices), voices);
}

std::unique_ptr<AudioSystem> AudioSystem::CreateLoopback(int rate, int voices) {
  auto loopback = AudioOpenAlBackend::OpenLoopback(rate, voices);
  if (!loopback) return nullptr;
  return std::make_unique<AudioSystem>(std::move(loopback), voices);
}

std::unique_ptr<AudioSystem> AudioSystem::CreateNull(int voices) {
  return std::make_unique<AudioSystem>(std::make_unique<AudioNullBackend>(voices), voices);
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, int voices)
    : backend_(std::move(backend)), previous_(g_audio) {
  g_audio = this;
  AudioListener::volume = 1.0f;
  AudioListener::pause = false;
  // A negative count gives no voices, and then every play is dropped. The vector keeps this size
  // for life, so pointers from FreeVoice stay valid.
  voices_.resize(static_cast<size_t>(std::clamp(voices, 0, backend_->voiceCapacity())));
  for (size_t i = 0; i < voices_.size(); ++i) voices_[i].index = static_cast<int>(i);
  // A frame's mix is at most the longest frame's worth.
  if (int rate = backend_->mixRate()) mix_.reserve(2 * static_cast<size_t>(std::ceil(Time::maximumDeltaTime * rate) + 1));

  // Captures no `this`: the section looks up the current system when it is written, so it can
  // outlast the one that added it.
  Snapshot::AddSection("audio", [](nlohmann::json& out) {
    const AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    nlohmann::json voices = nlohmann::json::array();
    for (const Voice& v : audio->voices_) {
      if (!v.active) continue;
      const AudioMixerGroup* group = v.owner ? v.owner->outputAudioMixerGroup : v.group;
      if (!group && audio->mixer_) group = audio->mixer_->defaultGroup();
      voices.push_back({{"clip", v.clip->name},
                        {"source", v.owner ? nlohmann::json(v.owner->gameObject()->name) : nlohmann::json()},
                        {"group", group ? nlohmann::json(group->path()) : nlohmann::json()},
                        {"spatial", v.params.spatial},
                        {"gain", Snapshot::Num(v.params.gain)},
                        {"time", Snapshot::Num(static_cast<float>(v.time))},
                        {"loop", v.params.loop},
                        {"paused", v.paused}});
    }
    out["backend"] = audio->backend_->name();
    out["voices"] = std::move(voices);
    if (audio->mixer_) {
      nlohmann::json levels = nlohmann::json::object();
      for (const AudioMixerParameter& p : audio->mixer_->parameters()) levels[p.name] = Snapshot::Num(p.value);
      out["mixer"] = std::move(levels);
    }
    out["listenerVolume"] = Snapshot::Num(AudioListener::volume);
  });
}

// Voices are stopped while the backend still exists. The recording is closed here by hand because
// the recorder's own destructor would swallow the error.
AudioSystem::~AudioSystem() {
  for (Voice& v : voices_)
    if (v.active) Release(v);
  std::string why;
  if (!FinishRecording(why)) Debug::LogError("audio: " + why);
  g_audio = previous_;
}

AudioSystem* AudioSystem::Current() { return g_audio; }

bool AudioSystem::LoadMixer(const std::string& path, std::string& error) {
  auto mixer = AudioMixer::Load(path, error);
  // A failed load leaves the present mixer in place.
  if (!mixer) return false;
  SetMixer(std::move(mixer));
  return true;
}

void AudioSystem::SetMixer(std::unique_ptr<AudioMixer> mixer) { mixer_ = std::move(mixer); }

// Falls back from the given group to the mixer's default group, and to full gain without a mixer.
float AudioSystem::GroupGain(const AudioMixerGroup* group) const {
  if (group) return group->EffectiveGain();
  return mixer_ ? mixer_->defaultGroup()->EffectiveGain() : 1.0f;
}

// For example, volume 0.5 through a group at 0.8 with the listener at 1 gives 0.4. A source volume
// of 3 counts as 1.
float AudioSystem::EffectiveGain(const AudioSource& source) const {
  return std::clamp(source.volume, 0.0f, 1.0f) * GroupGain(source.outputAudioMixerGroup) *
         std::clamp(AudioListener::volume, 0.0f, 1.0f);
}

// Counts only pauses made by sources: during a listener pause the held voices still count as
// playing, here and in IsPlaying.
int AudioSystem::playingVoices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active && !v.paused; }));
}

int AudioSystem::mixRate() const { return backend_->mixRate(); }

AudioSystem::Voice* AudioSystem::FreeVoice() {
  for (Voice& v : voices_)
    if (!v.active) return &v;
  return nullptr;
}

void AudioSystem::Refresh(Voice& v, float seconds) {
  AudioVoiceParams& p = v.params;
  // Saved before it is overwritten. A source moving 1 m in 0.02 s does 50 m/s; with the listener
  // moving 10 m/s the same way and a Doppler level of 0.5, the velocity becomes (50 - 10) x 0.5 =
  // 20 m/s.
  const Vector3 previous = p.position;
  float doppler = 1.0f;
  if (const AudioSource* s = v.owner) {
    p.gain = EffectiveGain(*s) * v.volume;
    // A negative pitch counts as 0, which holds the clip's clock still.
    p.pitch = std::max(s->pitch, 0.0f);
    p.loop = !v.oneShot && s->loop;
    p.position = s->transform().position();
    p.minDistance = s->minDistance;
    p.maxDistance = s->maxDistance;
    doppler = std::clamp(s->dopplerLevel, 0.0f, kMaxDopplerLevel);
  } else {
    p.gain = v.volume * GroupGain(v.group) * std::clamp(AudioListener::volume, 0.0f, 1.0f);
    p.position = v.point;
    p.minDistance = v.clip->pointMinDistance;
    p.maxDistance = v.clip->pointMaxDistance;
  }
  // Velocities relative to the listener: the Doppler level then scales the whole shift.
  if (seconds > 0) p.velocity = ((p.position - previous) / seconds - listenerVelocity_) * doppler;
}

// The caller has already set owner, clip, group and volume, and the point for a sound without an
// owner; the rest is reset here. `active` is set only once the backend accepts, so a refused voice
// stays free.
bool AudioSystem::StartVoice(Voice& v) {
  v.time = 0;
  v.paused = false;
  v.params = AudioVoiceParams{};
  v.params.spatial = v.owner ? v.owner->spatialBlend >= 0.5f : true;  // fixed for the voice's life
  // Zero seconds places the voice without a velocity, as there is no earlier position to measure
  // from.
  Refresh(v, 0);
  if (!backend_->Start(v.index, v.clip, v.params, 0)) {
    v.owner = nullptr;
    v.clip.reset();
    return false;
  }
  v.active = true;
  // `paused` stays false, so the voice begins to sound when the listener's pause is lifted.
  if (listenerPaused_) backend_->SetPaused(v.index, true);
  return true;
}

// Clearing the owner and clip matters as much as the flag: an idle voice must not keep a clip
// alive or point at a source.
void AudioSystem::Release(Voice& v) {
  backend_->Stop(v.index);
  v.active = false;
  v.paused = false;
  v.owner = nullptr;
  v.clip.reset();
}

bool AudioSystem::Play(AudioSource& source) {
  if (!source.isActiveAndEnabled() || !source.clip) return false;
  // Done before looking for a free voice, so a restart finds one even when the pool is full.
  // One-shots of the source play on.
  for (Voice& v : voices_)
    if (v.active && v.owner == &source && !v.oneShot) Release(v);
  Voice* v = FreeVoice();
  if (!v) return false;
  v->owner = &source;
  v->oneShot = false;
  // Chosen once at the start; a looping clip does not change version as the distance changes.
  v->clip = source.spatialBlend >= 0.5f ? VersionFor(source.clip, source.transform().position()) : source.clip;
  v->group = nullptr;
  v->volume = 1;
  return StartVoice(*v);
}

bool AudioSystem::PlayOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!source.isActiveAndEnabled() || !clip) return false;
  Voice* v = FreeVoice();
  if (!v) return false;
  v->owner = &source;
  v->oneShot = true;
  v->clip = std::move(clip);
  v->group = nullptr;
  // No upper limit, unlike the source's own volume: a scale of 2 doubles the gain.
  v->volume = std::max(volumeScale, 0.0f);
  return StartVoice(*v);
}

std::shared_ptr<AudioClip> AudioSystem::VersionFor(std::shared_ptr<AudioClip> clip, const Vector3& position) const {
  if (!(clip->farFrom > 0)) return clip;
  Vector3 listener{0, 0, 0};
  // Without a listener the distance is measured from the origin.
  if (const AudioListener* l = AudioListener::current()) listener = l->transform().position();
  const bool far = Vec3::Distance(position, listener) > clip->farFrom;
  // With farFrom at 100, a sound 120 m away takes the far version and one at exactly 100 m the
  // near one. If that version no longer exists, the given clip plays.
  std::shared_ptr<AudioClip> version = (far ? clip->farVersion : clip->nearVersion).lock();
  return version ? version : clip;
}

bool AudioSystem::PlayAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume,
                              AudioMixerGroup* group) {
  if (!clip) return false;
  Voice* v = FreeVoice();
  if (!v) return false;
  // With no owner, the per-source calls never match this voice; it plays to its end or until the
  // system is destroyed.
  v->owner = nullptr;
  v->oneShot = true;
  v->clip = VersionFor(std::move(clip), position);
  v->group = group;
  v->volume = std::clamp(volume, 0.0f, 1.0f);
  v->point = position;
  return StartVoice(*v);
}

void AudioSystem::Stop(AudioSource& source) {
  for (Voice& v : voices_)
    if (v.active && v.owner == &source) Release(v);
}

void AudioSystem::SetPaused(AudioSource& source, bool paused) {
  for (Voice& v : voices_) {
    if (!v.active || v.owner != &source || v.paused == paused) continue;
    v.paused = paused;
    // During a listener pause the backend voice is already held, so only the flag changes; Advance
    // reads it when that pause ends.
    if (!listenerPaused_) backend_->SetPaused(v.index, paused);
  }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.active && !v.paused && v.owner == &source; });
}

float AudioSystem::TimeOf(const AudioSource& source) const {
  for (const Voice& v : voices_)
    if (v.active && v.owner == &source && !v.oneShot) return static_cast<float>(v.time);
  return 0;
}

void AudioSystem::SetTime(AudioSource& source, float seconds) {
  for (Voice& v : voices_) {
    if (!v.active || v.owner != &source || v.oneShot) continue;
    // A time past the end becomes the clip's length, so the next step that moves the clock ends
    // the clip, or wraps it if it loops.
    v.time = std::clamp(seconds, 0.0f, v.clip->length());
    backend_->Seek(v.index, static_cast<float>(v.time));
  }
}

void AudioSystem::Advance(float seconds, int frames) {
  Vector3 position{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
  if (const AudioListener* l = AudioListener::current()) {
    position = l->transform().position();
    forward = l->transform().forward();
    up = l->transform().up();
  }
  // The first step has no earlier position; measuring from the origin would give a false burst of
  // speed.
  listenerVelocity_ = seconds > 0 && hasListenerPosition_ ? (position - listenerPosition_) / seconds : Vec3::zero;
  listenerPosition_ = position;
  hasListenerPosition_ = true;
  backend_->SetListener(position, forward, up);
  if (const float gain = mixer_ ? mixer_->outputGain() : 1.0f; gain != outputGain_) {
    outputGain_ = gain;
    backend_->SetOutputGain(gain);
  }

  // Only changes are passed on, and voices paused by their own source are left alone, so lifting
  // the listener's pause does not wake them.
  if (AudioListener::pause != listenerPaused_) {
    listenerPaused_ = AudioListener::pause;
    for (Voice& v : voices_)
      if (v.active && !v.paused) backend_->SetPaused(v.index, listenerPaused_);
  }
  // Paused voices are followed too; otherwise their first velocity after resuming would cover all
  // the movement made meanwhile.
  for (Voice& v : voices_) {
    if (!v.active) continue;
    Refresh(v, seconds);
    backend_->Update(v.index, v.params);
  }

  mix_.clear();
  if (frames > 0 && backend_->mixRate() > 0) {
    mix_.resize(2 * static_cast<size_t>(frames));
    backend_->Render(mix_.data(), frames);
  }

  // Comes after the mixing, so a recording keeps running through a listener pause while the clocks
  // stand still.
  if (listenerPaused_) return;
  for (Voice& v : voices_) {
    if (!v.active || v.paused) continue;
    // At pitch 2 a 0.02 s step moves the clip on by 0.04 s.
    v.time += static_cast<double>(seconds) * v.params.pitch;
    const double length = v.clip->length();
    if (v.time + kEndSlack < length) continue;
    // A loop keeps its overshoot: a 2 s clip at 2.01 s goes on from 0.01 s, so its clock does not
    // drift.
    if (v.params.loop)
      v.time = std::fmod(v.time, length);
    else
      Release(v);
  }
}

void AudioSystem::Render() {
  const float seconds = Time::deltaTime;
  int frames = 0;
  if (const int rate = backend_->mixRate()) {
    // Rounded from the running total, so that float frame durations never lose a sample.
    mixedSeconds_ += seconds;
    // At 44100 Hz, frames of 0.0167 s are 736.47 samples each: the first gets 736 and the second
    // 1473 - 736 = 737.
    const auto due = std::llround(mixedSeconds_ * rate);
    frames = static_cast<int>(due - mixedFrames_);
    mixedFrames_ = due;
  }
  Advance(seconds, frames);
  if (recorder_.isOpen() && frames > 0) recorder_.Write(mix_.data(), static_cast<size_t>(frames));
}

bool AudioSystem::StartRecording(const std::string& path, std::string& error) {
  if (!backend_->mixRate()) {
    error = std::string("the ") + backend_->name() + " audio backend does not mix in-process, so it cannot record";
    return false;
  }
  // Closed here first because Open would discard the old file's error; if it fails, no new
  // recording starts.
  if (!FinishRecording(error)) return false;
  return recorder_.Open(path, 2, backend_->mixRate(), WavFormat::Pcm16, error);
}

bool AudioSystem::FinishRecording(std::string& error) { return recorder_.Close(error); }

bool AudioSystem::RenderToWav(const std::string& path, float seconds, WavFormat format, std::string& error) {
  const int rate = backend_->mixRate();
  if (!rate) {
    error = std::string("the ") + backend_->name() + " audio backend does not mix in-process, so it cannot render";
    return false;
  }
  WavWriter out;
  if (!out.Open(path, 2, rate, format, error)) return false;
  // A negative length counts as 0 and leaves a file without samples.
  const auto total = static_cast<long long>(std::llround(std::max(seconds, 0.0f) * static_cast<double>(rate)));
  for (long long done = 0; done < total;) {
    const int frames = static_cast<int>(std::min<long long>(kRenderChunk, total - done));
    // The time comes from the chunk's own frame count, so clocks and samples agree in the shorter
    // last chunk too: 48000 frames are 46 chunks of 1024 and one of 896. Render's running totals
    // are not touched.
    Advance(static_cast<float>(frames) / static_cast<float>(rate), frames);
    out.Write(mix_.data(), static_cast<size_t>(frames));
    // The sounds move on here, so a running recording gets these samples too, or it would skip
    // them.
    if (recorder_.isOpen()) recorder_.Write(mix_.data(), static_cast<size_t>(frames));
    done += frames;
  }
  return out.Close(error);
}
