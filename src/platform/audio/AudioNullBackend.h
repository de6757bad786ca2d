// The backend of headless runs and tests: no device, nothing heard, but every play is
// recorded (clip, gain, pitch, position, loop) and the playing voices can be inspected.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct AudioPlayRecord {
  // The clip, held so that its name below stays valid: a record costs no copy of the name,
  // and a headless battle records without allocating.
  std::shared_ptr<const AudioClip> asset;
  std::string_view clip;  // the clip's name
  float gain = 1;    // effective gain when it started
  float pitch = 1;
  Vector3 position{0, 0, 0};
  bool loop = false;
  bool spatial = false;
  float time = 0;  // Time::time when it started
};

class AudioNullBackend : public AudioBackend {
 public:
  // Plays beyond this are counted but not kept, so a long headless run stays bounded.
  static constexpr size_t kMaxRecords = 100000;

  explicit AudioNullBackend(int voices);

  const std::vector<AudioPlayRecord>& plays() const { return plays_; }
  size_t playCount() const { return playCount_; }
  void ClearPlays();
  // The parameters of the first playing voice with the clip so named, as last updated; none
  // when no such voice plays.
  const AudioVoiceParams* Playing(std::string_view clipName) const;

  const char* name() const override { return "null"; }
  int voiceCapacity() const override { return static_cast<int>(voices_.size()); }
  bool Start(int voice, const std::shared_ptr<AudioClip>& clip, const AudioVoiceParams& params, float offset) override;
  void Update(int voice, const AudioVoiceParams& params) override;
  void Seek(int, float) override {}
  void SetPaused(int voice, bool paused) override;
  void Stop(int voice) override;
  void SetListener(const Vector3&, const Vector3&, const Vector3&) override {}

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;  // none when idle
    AudioVoiceParams params;
    bool paused = false;
  };
  std::vector<Voice> voices_;
  std::vector<AudioPlayRecord> plays_;
  size_t playCount_ = 0;
};
