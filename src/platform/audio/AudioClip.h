// A sound in memory: interleaved PCM, mono or stereo, kept as 16-bit integers (decoded 8- and
// 16-bit files) or floats (generated sounds, float files). Backends upload it on first play.
// A clip can be deferred: its shape is known at once and its samples are made when first read,
// so a run that never hears a sound (no device) never makes it.
#pragma once

#include <cstdint>
#include <functional>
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

  // Makes the samples of a deferred clip: a ready clip of the same shape. One that gives
  // nothing, or another shape, leaves the clip silent (and logs the mistake), so that every
  // reader still sees the length it was promised.
  using SampleMaker = std::function<std::shared_ptr<AudioClip>()>;
  // A clip of `frames` frames whose samples `make` makes on the first read of them.
  static std::shared_ptr<AudioClip> CreateDeferred(std::string name, Encoding encoding, int channels, int frequency,
                                                   int frames, SampleMaker make);
  // False while a deferred clip's samples are still to be made.
  bool samplesMade() const { return !maker_; }
  // Until the samples are made, `wrap` gets the way they would be made and returns the way
  // they will be (a cache reads them from disk, or keeps what was made). Nothing once made.
  void WrapSampleMaker(const std::function<SampleMaker(SampleMaker)>& wrap);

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
  // Reading samples makes those of a deferred clip.
  float Sample(int frame, int channel) const;
  const std::vector<int16_t>& pcm16() const {  // empty unless Pcm16
    MakeSamples();
    return pcm16_;
  }
  const std::vector<float>& float32() const {  // empty unless Float32
    MakeSamples();
    return float32_;
  }

 private:
  AudioClip() = default;
  void MakeSamples() const {
    if (maker_) RunMaker();
  }
  void RunMaker() const;

  Encoding encoding_ = Encoding::Float32;
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
  // The samples are made on first read, which may come through a const clip.
  mutable std::vector<int16_t> pcm16_;
  mutable std::vector<float> float32_;
  mutable SampleMaker maker_;  // set while the samples are still to be made
};
