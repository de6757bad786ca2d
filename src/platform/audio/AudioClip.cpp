/*
 * Builds sounds from samples in hand, from a WAV file read whole and passed to DecodeWav, or from
 * a maker kept for later. A deferred clip has its shape from the start; the first read through
 * Sample, pcm16 or float32 runs the maker, checks what it made against that shape and takes the
 * samples, or fills in zeros. A non-empty maker_ is what marks samples as still owed, so
 * WrapSampleMaker has an effect only before that read.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>
#include <fstream>

#include "platform/audio/AudioWav.h"
#include "platform/core/Debug.h"

namespace {
// Larger files are not sounds this game ships; refusing them keeps a bad path from eating memory.
constexpr std::streamoff kMaxWavBytes = 512ll << 20;

// Here count is samples over all channels, not frames: 5 stereo samples are refused as two and a
// half frames. The channel test comes first, so the remainder never divides by zero.
bool Valid(size_t count, int channels, int frequency) {
  return (channels == 1 || channels == 2) && frequency > 0 && count > 0 && count % static_cast<size_t>(channels) == 0;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels, int frequency) {
  const bool ok = Valid(samples.size(), channels, frequency);
  assert(ok && "AudioClip::Create needs 1 or 2 channels, a positive rate and at least one whole frame");
  if (!ok) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name = std::move(name);
  clip->encoding_ = Encoding::Float32;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->frames_ = static_cast<int>(samples.size() / static_cast<size_t>(channels));
  clip->float32_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples, int channels, int frequency) {
  const bool ok = Valid(samples.size(), channels, frequency);
  assert(ok && "AudioClip::Create needs 1 or 2 channels, a positive rate and at least one whole frame");
  if (!ok) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name = std::move(name);
  clip->encoding_ = Encoding::Pcm16;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->frames_ = static_cast<int>(samples.size() / static_cast<size_t>(channels));
  clip->pcm16_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "'" + path + "': cannot open the file";
    return nullptr;
  }
  // The file was opened at its end, so this position is its size, checked before any memory is
  // taken for it.
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxWavBytes) {
    error = "'" + path + "': not a sound this game can load (" + std::to_string(size) + " bytes)";
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = "'" + path + "': cannot read the file";
    return nullptr;
  }
  // With no slash, npos + 1 wraps to 0 and the whole path is kept; with no dot, the stem stays
  // whole. "sfx/boom.wav" names the clip "boom".
  std::string stem = path.substr(path.find_last_of('/') + 1);
  stem = stem.substr(0, stem.rfind('.'));
  std::string why;
  auto clip = DecodeWav(stem, bytes.data(), bytes.size(), why);
  if (!clip) error = "'" + path + "': " + why;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, Encoding encoding, int channels, int frequency,
                                                     int frames, SampleMaker make) {
  const bool ok = (channels == 1 || channels == 2) && frequency > 0 && frames > 0 && make;
  assert(ok && "AudioClip::CreateDeferred needs 1 or 2 channels, a positive rate, a frame and a maker");
  if (!ok) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name = std::move(name);
  clip->encoding_ = encoding;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->frames_ = frames;
  clip->maker_ = std::move(make);
  return clip;
}

// The wrapper must return a callable maker: an empty one would mark the samples as already made.
void AudioClip::WrapSampleMaker(const std::function<SampleMaker(SampleMaker)>& wrap) {
  if (maker_) maker_ = wrap(std::move(maker_));
}

void AudioClip::RunMaker() const {
  // Taken out first: the maker may read this clip's shape, and must not run twice.
  SampleMaker make = std::move(maker_);
  // A moved-from std::function may still hold something, so it is emptied explicitly.
  maker_ = nullptr;
  std::shared_ptr<AudioClip> made = make();
  const size_t count = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
  if (made && made->encoding_ == encoding_ && made->channels_ == channels_ && made->frequency_ == frequency_ &&
      made->frames_ == frames_) {
    // The clip handed back may itself be deferred, so its samples are made before they are taken.
    made->MakeSamples();
    // Moved when this clip holds the only reference, else copied.
    if (made.use_count() == 1) {
      pcm16_ = std::move(made->pcm16_);
      float32_ = std::move(made->float32_);
    } else {
      pcm16_ = made->pcm16_;
      float32_ = made->float32_;
    }
    return;
  }
  Debug::LogError("audio: the sound '" + name + "' was not made as described; it stays silent");
  if (encoding_ == Encoding::Pcm16) pcm16_.assign(count, 0);
  else float32_.assign(count, 0.0f);
}

// Stereo frame 3, channel 1 is index 3 * 2 + 1 = 7. The caller keeps both indices in range.
// Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
float AudioClip::Sample(int frame, int channel) const {
  MakeSamples();
  const size_t i = static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
  return encoding_ == Encoding::Pcm16 ? static_cast<float>(pcm16_[i]) / 32768.0f : float32_[i];
}
