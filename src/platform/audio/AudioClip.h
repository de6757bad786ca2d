// A sound in memory: interleaved PCM, mono or stereo, kept as 16-bit integers (decoded 8- and
// 16-bit files) or floats (generated sounds, float files). Backends upload it on first play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
 public:
  enum class Encoding { Pcm16, Float32 };

  // `samples` interleaved by channel, nominally -1..1; `channels` 1 or 2; `frequency` in Hz.
  // A clip needs at least one frame: anything else is a programmer error (asserts; nothing in
  // release).
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels, int frequency);
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples, int channels, int frequency);
  // Decodes a WAV file (PCM 8 or 16 bits, or 32-bit float; mono or stereo). A file that
  // cannot be read or is malformed gives nothing and `error` says why, naming the file.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);

  std::string name;
  // How the clip carries when played as a sound at a point (metres): full volume up to
  // pointMinDistance, fading with distance beyond it, no further past pointMaxDistance.
  float pointMinDistance = 1;
  float pointMaxDistance = 500;
  // A sound made in a near and a far version (an explosion's crack and its distant boom):
  // played placed (at a point, or by a placed source's Play), the near version sounds within
  // farFrom metres of the listener and the far one beyond, whichever of the two was asked
  // for. Unset (or farFrom 0): the clip plays as it is. Weak, so that the pair does not keep
  // itself alive.
  std::weak_ptr<AudioClip> nearVersion, farVersion;
  float farFrom = 0;

  Encoding encoding() const { return encoding_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int samples() const { return frames_; }  // frames: one sample per channel
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }  // seconds
  // One sample as a float in -1..1, whatever the encoding.
  float Sample(int frame, int channel) const;
  const std::vector<int16_t>& pcm16() const { return pcm16_; }  // empty unless Pcm16
  const std::vector<float>& float32() const { return float32_; }  // empty unless Float32

 private:
  AudioClip() = default;
  Encoding encoding_ = Encoding::Float32;
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
  std::vector<int16_t> pcm16_;
  std::vector<float> float32_;
};
