#include "platform/audio/AudioClip.h"

#include <cassert>
#include <fstream>

#include "platform/audio/AudioWav.h"

namespace {
// Larger files are not sounds this game ships; refusing them keeps a bad path from eating memory.
constexpr std::streamoff kMaxWavBytes = 512ll << 20;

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
  std::string stem = path.substr(path.find_last_of('/') + 1);
  stem = stem.substr(0, stem.rfind('.'));
  std::string why;
  auto clip = DecodeWav(stem, bytes.data(), bytes.size(), why);
  if (!clip) error = "'" + path + "': " + why;
  return clip;
}

float AudioClip::Sample(int frame, int channel) const {
  const size_t i = static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
  return encoding_ == Encoding::Pcm16 ? static_cast<float>(pcm16_[i]) / 32768.0f : float32_[i];
}
