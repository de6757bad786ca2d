// The stand-in for a sound device that could not be opened: voices start and stop, nothing is
// heard or kept, and no clip's samples are ever read (so none is synthesised or loaded).
#pragma once

#include "platform/audio/AudioBackend.h"

class AudioSilentBackend : public AudioBackend {
 public:
  explicit AudioSilentBackend(int voices) : voices_(voices > 0 ? voices : 0) {}

  const char* name() const override { return "silent"; }
  int voiceCapacity() const override { return voices_; }
  bool Start(int, const std::shared_ptr<AudioClip>&, const AudioVoiceParams&, float) override { return true; }
  void Update(int, const AudioVoiceParams&) override {}
  void Seek(int, float) override {}
  void SetPaused(int, bool) override {}
  void Stop(int) override {}
  void SetListener(const Vector3&, const Vector3&, const Vector3&) override {}

 private:
  int voices_;
};
