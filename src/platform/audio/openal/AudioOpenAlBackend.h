// OpenAL Soft behind the audio system: a sound device (the default one, or one by name), or
// a loopback device that mixes in-process only when asked, for recording the mix and for
// tests. Each voice is one AL source made when the device opens; clips become AL buffers on
// first play (a mono clip played flat gets a stereo copy, so that plain sounds reach both
// speakers at full level instead of being panned to the centre).
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"

class AudioOpenAlBackend : public AudioBackend {
 public:
  // The named device (null: the system's default); nothing when it cannot be opened.
  static std::unique_ptr<AudioOpenAlBackend> OpenDevice(const char* deviceName, int voices);
  // A device that plays to nothing and mixes `rate` Hz stereo on Render. Nothing when OpenAL
  // has no loopback support.
  static std::unique_ptr<AudioOpenAlBackend> OpenLoopback(int rate, int voices);
  ~AudioOpenAlBackend() override;

  const char* name() const override;
  int voiceCapacity() const override;
  bool Start(int voice, const std::shared_ptr<AudioClip>& clip, const AudioVoiceParams& params, float offset) override;
  void Update(int voice, const AudioVoiceParams& params) override;
  void Seek(int voice, float offset) override;
  void SetPaused(int voice, bool paused) override;
  void Stop(int voice) override;
  void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) override;
  void SetOutputGain(float gain) override;
  int mixRate() const override;
  void Render(float* interleavedStereo, int frames) override;

 private:
  struct Device;
  explicit AudioOpenAlBackend(std::unique_ptr<Device> device);
  std::unique_ptr<Device> al_;
};
