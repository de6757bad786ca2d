// The audio service: a fixed set of voices driven from the game's sources, the mixer every
// sound runs through, and a backend that makes them heard (OpenAL), renders them in-process
// (OpenAL loopback, for recording the mix), records what played (null, headless runs and
// tests) or stands in silently for a device that could not be opened. Voices keep their own clock in engine time, so a clip ends after its length of
// game time whatever the backend. Once per frame, after LateUpdate, voices follow their
// sources and the listener, the frame's mix is rendered, and the clocks advance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioWav.h"
#include "platform/core/EngineSystem.h"
#include "platform/math/Maths.h"

class AudioBackend;
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  // A 4 v 4 battle holds a loop per engine and per missile in flight besides its one-shots.
  static constexpr int kDefaultVoices = 64;
  static constexpr int kDefaultMixRate = 48000;

  // The default sound device; on a machine without one, a silent stand-in (one information
  // line in the log), so the game runs on without sound and makes none.
  // `deviceName` null asks for the default device.
  static std::unique_ptr<AudioSystem> CreateOpenAl(const char* deviceName = nullptr, int voices = kDefaultVoices);
  // Opening a device takes a while (libraries load, the sound server is asked), so it can be
  // begun on a worker thread early and taken by CreateOpenAl when the game needs it.
  struct PendingDevice;
  static std::shared_ptr<PendingDevice> BeginOpeningDevice(int voices = kDefaultVoices);
  static std::unique_ptr<AudioSystem> CreateOpenAl(const std::shared_ptr<PendingDevice>& pending);
  // Mixes in-process at `rate` Hz stereo, a frame's worth each frame (lastMix), which can be
  // recorded to a WAV file. Nothing when OpenAL offers no loopback device.
  static std::unique_ptr<AudioSystem> CreateLoopback(int rate = kDefaultMixRate, int voices = kDefaultVoices);
  // No device: records every play (AudioNullBackend).
  static std::unique_ptr<AudioSystem> CreateNull(int voices = kDefaultVoices);

  // At most `voices` voices play at once (fewer if the backend has fewer). Becomes current,
  // and resets the listener's global volume and pause.
  AudioSystem(std::unique_ptr<AudioBackend> backend, int voices);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  static AudioSystem* Current();

  AudioBackend& backend() const { return *backend_; }
  template <class T>
  T* backendAs() const {
    return dynamic_cast<T*>(backend_.get());
  }

  // The game's mixer; sources without a group (and sounds at a point) play through its
  // default group (the root unless the layout names one).
  bool LoadMixer(const std::string& path, std::string& error);
  void SetMixer(std::unique_ptr<AudioMixer> mixer);
  AudioMixer* mixer() const { return mixer_.get(); }

  // What a source's clip plays at: volume (0..1) x the effective gain of its group (or the
  // mixer's default group) x AudioListener::volume. Distance fading of placed sounds comes
  // on top.
  float EffectiveGain(const AudioSource& source) const;
  int playingVoices() const;

  // In-process mixing (loopback only; 0 and empty otherwise): the rate, and the interleaved
  // stereo samples of the last frame's mix.
  int mixRate() const;
  const std::vector<float>& lastMix() const { return mix_; }
  // Writes every later frame's mix to a 16-bit WAV file until FinishRecording. False with
  // `error` when this backend does not mix or the file cannot be written.
  bool StartRecording(const std::string& path, std::string& error);
  // Completes the file (true when nothing was being recorded).
  bool FinishRecording(std::string& error);
  // Renders the next `seconds` of the mix straight into a WAV file, advancing the sounds
  // but not the game: what the current voices would play with nothing changing.
  bool RenderToWav(const std::string& path, float seconds, WavFormat format, std::string& error);

  void Render() override;

 private:
  friend class AudioSource;
  struct Voice;

  bool Play(AudioSource& source);
  bool PlayOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);
  bool PlayAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume, AudioMixerGroup* group);
  void Stop(AudioSource& source);
  void SetPaused(AudioSource& source, bool paused);
  bool IsPlaying(const AudioSource& source) const;
  float TimeOf(const AudioSource& source) const;
  void SetTime(AudioSource& source, float seconds);

  // The near or far version of a clip played at `position`, as the listener's distance
  // says (AudioClip::farFrom); the clip itself when it has no versions.
  std::shared_ptr<AudioClip> VersionFor(std::shared_ptr<AudioClip> clip, const Vector3& position) const;
  Voice* FreeVoice();
  bool StartVoice(Voice& v);
  void Release(Voice& v);
  // Follows the voice's source (or point) and works out its velocity over `seconds`.
  void Refresh(Voice& v, float seconds);
  float GroupGain(const AudioMixerGroup* group) const;
  // One step of the sound: voices follow their sources, `frames` of the mix are rendered,
  // and the clocks move on by `seconds`.
  void Advance(float seconds, int frames);

  std::unique_ptr<AudioBackend> backend_;
  std::unique_ptr<AudioMixer> mixer_;
  std::vector<Voice> voices_;
  std::vector<float> mix_;
  WavWriter recorder_;
  double mixedSeconds_ = 0;  // frame time mixed so far
  long long mixedFrames_ = 0;  // sample frames mixed so far by frames
  Vector3 listenerPosition_{0, 0, 0};
  Vector3 listenerVelocity_{0, 0, 0};
  bool hasListenerPosition_ = false;
  bool listenerPaused_ = false;
  float outputGain_ = 1;  // last handed to the backend
  AudioSystem* previous_ = nullptr;
};
