/*
 * Plays clips through OpenAL sources. Each open function builds a Device, whose Init makes the
 * context current and creates the sources up front; a voice number is then an index into that
 * list. Start gets the clip's buffer from BufferFor, which uploads it if needed, and sets up the
 * source with Apply, which Update uses again later. The methods that make AL calls bind the
 * device's context first, because those calls act on whichever context is current.
 */
#include "platform/audio/openal/AudioOpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/openal/AlsaLog.h"

namespace {
// The engine is left-handed with +Z forward; OpenAL is right-handed with -Z forward.
void ToAl(const Vector3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  // A sound at (2, 0, 5), ahead and to the right, becomes (2, 0, -5) and is still heard there.
  out[2] = -v.z;
}

// The voice counts are only a request; Init finds out how many sources the device really gives.
std::vector<ALint> ContextAttributes(int voices, int rate, bool loopback) {
  // Every voice may play either a mono (placed) or a stereo (flat) buffer.
  std::vector<ALint> a{ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, voices};
  if (loopback) {
    // Plain stereo with no limiter or HRTF, so that a recorded mix is exactly the sum of its
    // voices at their gains.
    a.insert(a.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY,
                       rate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
  }
  // The list is made of key and value pairs, and this zero marks its end for alcCreateContext.
  a.push_back(0);
  return a;
}
}  // namespace

struct AudioOpenAlBackend::Device {
  // A buffer id of 0 means not uploaded yet; BufferFor fills each one when it is first needed.
  struct ClipBuffers {
    std::weak_ptr<AudioClip> clip;  // tells a live clip from a new one at a reused address
    ALuint native = 0;              // the clip's own channels
    ALuint stereo = 0;              // a mono clip copied to both channels, for flat playback
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  int rate = 0;  // mixing rate of a loopback device, else 0
  bool loopback = false;
  bool float32 = false;         // AL_EXT_FLOAT32: float clips upload as they are
  bool directChannels = false;  // AL_SOFT_direct_channels: flat sounds bypass panning
  std::vector<ALuint> sources;
  // Keyed by address without keeping the clip alive; entries of dead clips stay until the next new
  // clip is added.
  std::unordered_map<const AudioClip*, ClipBuffers> buffers;

  // Also runs on a half-opened device when an open function gives up. Sources go before buffers,
  // since OpenAL refuses to delete a buffer that is still attached to a source, and the context
  // goes before its device.
  ~Device() {
    Bind();
    for (ALuint s : sources) alSourceStop(s);
    if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    for (auto& [clip, b] : buffers) DeleteBuffers(b);
    if (context) {
      // This leaves no context current; another open device takes over again with its own Bind.
      if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  // AL calls go to the current context; keep it ours even if another device was opened since.
  void Bind() const {
    if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  static void DeleteBuffers(ClipBuffers& b) {
    if (b.native) alDeleteBuffers(1, &b.native);
    if (b.stereo) alDeleteBuffers(1, &b.stereo);
    b.native = b.stereo = 0;
  }

  bool Init(int voices) {
    if (!context || !alcMakeContextCurrent(context)) return false;
    float32 = alIsExtensionPresent("AL_EXT_FLOAT32");
    directChannels = alIsExtensionPresent("AL_SOFT_direct_channels");
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (int i = 0; i < voices; ++i) {
      ALuint s = 0;
      // Clears any older error, so that the check below speaks for alGenSources alone.
      alGetError();
      alGenSources(1, &s);
      if (alGetError() != AL_NO_ERROR) break;  // the device's limit: fewer voices
      alSourcef(s, AL_MAX_GAIN, DecibelsToGain(kMaxDecibels));
      sources.push_back(s);
    }
    return !sources.empty();
  }

  // Returns 0 when OpenAL refuses the buffer or its data. Float clips stay float if the device can
  // take them; otherwise the data goes up as 16-bit. alBufferData copies what it is given, so the
  // temporary vectors may die here.
  ALuint Upload(const AudioClip& clip, bool asStereo) {
    const int channels = asStereo ? 2 : clip.channels();
    const bool duplicate = channels != clip.channels();
    const size_t count = static_cast<size_t>(clip.samples()) * static_cast<size_t>(channels);
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    if (clip.encoding() == AudioClip::Encoding::Float32 && float32) {
      std::vector<float> copy;
      const float* data = clip.float32().data();
      if (duplicate) {
        copy.resize(count);
        // Output samples 0 and 1 both take input sample 0, 2 and 3 take sample 1, and so on.
        for (size_t i = 0; i < count; ++i) copy[i] = clip.float32()[i / 2];
        data = copy.data();
      }
      alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, data,
                   static_cast<ALsizei>(count * sizeof(float)), clip.frequency());
    } else {
      std::vector<int16_t> copy;
      const int16_t* data = clip.pcm16().data();
      // A 16-bit clip in its own channels is uploaded straight from its memory; only the other
      // cases need a converted copy.
      if (duplicate || clip.encoding() == AudioClip::Encoding::Float32) {
        copy.resize(count);
        for (size_t i = 0; i < count; ++i) {
          // For stereo, i = 5 is frame 2, channel 1; for a duplicated mono clip it is frame 2,
          // channel 0.
          const int frame = static_cast<int>(i / static_cast<size_t>(channels));
          const int channel = duplicate ? 0 : static_cast<int>(i % static_cast<size_t>(channels));
          // The clamp keeps the product within 16 bits: 1.5 gives 32767 and -1 gives -32767.
          copy[i] = static_cast<int16_t>(std::clamp(clip.Sample(frame, channel), -1.0f, 1.0f) * 32767.0f);
        }
        data = copy.data();
      }
      alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data,
                   static_cast<ALsizei>(count * sizeof(int16_t)), clip.frequency());
    }
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    return buffer;
  }

  // Gives the buffer for this clip and layout, uploading on first use. A failed upload leaves the
  // slot at 0, so the next call tries again.
  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip, bool asStereo) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end() && it->second.clip.lock() != clip) {
      DeleteBuffers(it->second);
      buffers.erase(it);
      it = buffers.end();
    }
    if (it == buffers.end()) {
      // A new clip: first let go of the buffers of clips that are gone (none is attached to
      // a source, since playing voices keep their clips alive).
      for (auto e = buffers.begin(); e != buffers.end();) {
        if (e->second.clip.expired()) {
          DeleteBuffers(e->second);
          e = buffers.erase(e);
        } else {
          ++e;
        }
      }
      it = buffers.emplace(clip.get(), ClipBuffers{clip}).first;
    }
    // A stereo clip played flat uses its native buffer, so only mono clips can own two.
    const bool copyToStereo = asStereo && clip->channels() == 1;
    ALuint& slot = copyToStereo ? it->second.stereo : it->second.native;
    if (!slot) slot = Upload(*clip, copyToStereo);
    return slot;
  }

  // A voice may switch between placed and flat sounds, so each branch also resets what the other
  // one set.
  void Apply(ALuint s, const AudioVoiceParams& p) const {
    alSourcef(s, AL_GAIN, std::max(p.gain, 0.0f));
    alSourcef(s, AL_PITCH, std::max(p.pitch, 0.0f));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    ALfloat v[3] = {0, 0, 0};
    if (p.spatial) {
      alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
      ToAl(p.position, v);
      alSourcefv(s, AL_POSITION, v);
      ToAl(p.velocity, v);
      alSourcefv(s, AL_VELOCITY, v);
      // Keeps the reference distance above zero and the maximum no smaller than it: 5 and 3 become
      // 5 and 5.
      const float minDistance = std::max(p.minDistance, 0.01f);
      alSourcef(s, AL_REFERENCE_DISTANCE, minDistance);
      alSourcef(s, AL_MAX_DISTANCE, std::max(p.maxDistance, minDistance));
      // With a minimum distance of 2, a sound 8 away plays at 2 / (2 + 1 * (8 - 2)) = 0.25 of its
      // gain. Past the maximum distance it gets no quieter.
      alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
      if (directChannels) alSourcei(s, AL_DIRECT_CHANNELS_SOFT, AL_FALSE);
    } else {
      // The vector still holds zeros, which puts the source right at the listener, and zero
      // rolloff keeps distance out of its gain.
      alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcefv(s, AL_POSITION, v);
      alSourcefv(s, AL_VELOCITY, v);
      alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
      if (directChannels) alSourcei(s, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
  }
};

std::unique_ptr<AudioOpenAlBackend> AudioOpenAlBackend::OpenDevice(const char* deviceName, int voices) {
  // Must come before the device is opened, since opening it is what makes ALSA report.
  AlsaLog::Capture();
  auto d = std::make_unique<Device>();
  d->device = alcOpenDevice(deviceName);
  if (!d->device) return nullptr;
  std::vector<ALint> attributes = ContextAttributes(voices, 0, false);
  d->context = alcCreateContext(d->device, attributes.data());
  // Init also rejects a null context, and returning here closes the device through the destructor.
  if (!d->Init(voices)) return nullptr;
  return std::unique_ptr<AudioOpenAlBackend>(new AudioOpenAlBackend(std::move(d)));
}

std::unique_ptr<AudioOpenAlBackend> AudioOpenAlBackend::OpenLoopback(int rate, int voices) {
  // Loopback is an extension, so its functions are looked up at run time, and all three are
  // needed.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto d = std::make_unique<Device>();
  d->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !supported || !d->renderSamples) return nullptr;
  d->device = openLoopback(nullptr);
  if (!d->device || !supported(d->device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) return nullptr;
  std::vector<ALint> attributes = ContextAttributes(voices, rate, true);
  d->context = alcCreateContext(d->device, attributes.data());
  d->loopback = true;
  // A nonzero rate is what lets Render work; a sound device keeps 0.
  d->rate = rate;
  if (!d->Init(voices)) return nullptr;
  return std::unique_ptr<AudioOpenAlBackend>(new AudioOpenAlBackend(std::move(d)));
}

AudioOpenAlBackend::AudioOpenAlBackend(std::unique_ptr<Device> device) : al_(std::move(device)) {}

// Defined here because unique_ptr needs the complete Device type to delete it.
AudioOpenAlBackend::~AudioOpenAlBackend() = default;

const char* AudioOpenAlBackend::name() const {
  return al_->loopback ? "OpenAL loopback" : "OpenAL";
}

// Can be less than the number asked for, and voice numbers must stay below it: at() throws
// otherwise.
int AudioOpenAlBackend::voiceCapacity() const { return static_cast<int>(al_->sources.size()); }

bool AudioOpenAlBackend::Start(int voice, const std::shared_ptr<AudioClip>& clip, const AudioVoiceParams& params,
                               float offset) {
  al_->Bind();
  const ALuint s = al_->sources.at(static_cast<size_t>(voice));
  // Placed sounds use the clip's own channels, as OpenAL positions only mono buffers. A failed
  // upload returns before the source is touched.
  const ALuint buffer = al_->BufferFor(clip, !params.spatial);
  if (!buffer) return false;
  // OpenAL does not let the buffer of a playing source be replaced.
  alSourceStop(s);
  alGetError();
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
  al_->Apply(s, params);
  // Set on a stopped source, the offset in seconds takes effect at the play call below.
  alSourcef(s, AL_SEC_OFFSET, std::max(offset, 0.0f));
  alSourcePlay(s);
  if (alGetError() != AL_NO_ERROR) {
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    return false;
  }
  return true;
}

// Touches neither the buffer nor the play position.
void AudioOpenAlBackend::Update(int voice, const AudioVoiceParams& params) {
  al_->Bind();
  al_->Apply(al_->sources.at(static_cast<size_t>(voice)), params);
}

void AudioOpenAlBackend::Seek(int voice, float offset) {
  al_->Bind();
  alSourcef(al_->sources.at(static_cast<size_t>(voice)), AL_SEC_OFFSET, std::max(offset, 0.0f));
}

void AudioOpenAlBackend::SetPaused(int voice, bool paused) {
  al_->Bind();
  const ALuint s = al_->sources.at(static_cast<size_t>(voice));
  if (paused) {
    alSourcePause(s);
    return;
  }
  // Playing a source that has already run out would start it over.
  ALint state = AL_STOPPED;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  if (state == AL_PAUSED) alSourcePlay(s);
}

void AudioOpenAlBackend::Stop(int voice) {
  al_->Bind();
  const ALuint s = al_->sources.at(static_cast<size_t>(voice));
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, 0);  // lets the clip's buffers go once the clip is gone
}

void AudioOpenAlBackend::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) {
  al_->Bind();
  ALfloat p[3];
  ToAl(position, p);
  alListenerfv(AL_POSITION, p);
  // OpenAL wants six values, forward then up.
  ALfloat orientation[6];
  ToAl(forward, orientation);
  ToAl(up, orientation + 3);
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioOpenAlBackend::SetOutputGain(float gain) {
  al_->Bind();
  // The listener's gain is the one OpenAL lets past 1; a source's stops there.
  alListenerf(AL_GAIN, std::max(gain, 0.0f));
}

int AudioOpenAlBackend::mixRate() const { return al_->rate; }

// The buffer must hold two floats per frame, 1024 for 512 frames; on a sound device it is left
// unwritten.
void AudioOpenAlBackend::Render(float* interleavedStereo, int frames) {
  if (!al_->rate || frames <= 0) return;
  al_->Bind();
  al_->renderSamples(al_->device, interleavedStereo, frames);
}
