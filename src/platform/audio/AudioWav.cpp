/*
 * Reads WAV data into clips and writes samples out as WAV files. DecodeWav walks the chunks,
 * checks the format completely and only then converts samples, so a bad file yields an error and
 * no clip. WavWriter goes Open, Write any number of times, Close: Open writes a header with zero
 * sizes and Close writes it again with the real ones. A failure while writing is remembered and
 * reported by Close, so its result must be checked. WriteWav sends a whole clip through that
 * writer.
 */
#include "platform/audio/AudioWav.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace {
constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
// Also keeps an accepted rate within int, to which DecodeWav casts it.
constexpr uint32_t kMaxFrequency = 384000;
// RIFF sizes are 32-bit: the data chunk must leave room for the header.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 64;

// Put together byte by byte, so the host's byte order and the pointer's alignment do not matter.
// The caller makes sure the bytes exist.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Widened before shifting: a top byte of 0x80 or more shifted by 24 would not fit a signed int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Keeps only the low 16 bits, which Put32 relies on when it passes the whole value.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}
// A chunk's four-letter ID: four bytes, no terminator.
void PutTag(uint8_t* p, const char (&tag)[5]) { std::copy_n(tag, 4, p); }

// For error messages: bytes outside printable ASCII become '?'.
std::string ChunkName(const uint8_t* id) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += (id[i] >= 0x20 && id[i] < 0x7f) ? static_cast<char>(id[i]) : '?';
  return s;
}

// Clamped first, as a louder sample would wrap round to the opposite sign. 0.5 becomes 16384 and
// -1 becomes -32767.
int16_t ToPcm16(float v) {
  v = std::clamp(v, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lround(v * 32767.0f));
}

// Must match what Header writes: 12 bytes of RIFF/WAVE, the format chunk of 24 or 26, 12 of fact
// chunk for floats, and 8 before the data.
size_t HeaderSize(WavFormat format) { return format == WavFormat::Pcm16 ? 44 : 58; }

// The header for `frames` frames; the float form carries the fact chunk its format asks for.
std::vector<uint8_t> Header(int channels, int frequency, WavFormat format, uint64_t frames) {
  const uint32_t bytesPerSample = format == WavFormat::Pcm16 ? 2 : 4;
  const uint32_t blockAlign = static_cast<uint32_t>(channels) * bytesPerSample;
  // Fits 32 bits because WavWriter::Write refuses to pass kMaxDataBytes.
  const auto dataBytes = static_cast<uint32_t>(frames * blockAlign);
  std::vector<uint8_t> h(HeaderSize(format));
  uint8_t* p = h.data();
  PutTag(p, "RIFF");
  // The RIFF size leaves out its own tag and size field: 100 mono 16-bit frames give 44 - 8 + 200
  // = 236.
  Put32(p + 4, static_cast<uint32_t>(h.size() - 8 + dataBytes));
  PutTag(p + 8, "WAVE");
  PutTag(p + 12, "fmt ");
  const uint32_t fmtSize = format == WavFormat::Pcm16 ? 16 : 18;
  Put32(p + 16, fmtSize);
  Put16(p + 20, format == WavFormat::Pcm16 ? kTagPcm : kTagFloat);
  Put16(p + 22, static_cast<uint32_t>(channels));
  Put32(p + 24, static_cast<uint32_t>(frequency));
  Put32(p + 28, static_cast<uint32_t>(frequency) * blockAlign);
  Put16(p + 32, blockAlign);
  Put16(p + 34, bytesPerSample * 8);
  p += 20 + fmtSize;
  if (format == WavFormat::Float32) {
    // `p` is already past the format chunk, so this fills its last two bytes.
    Put16(p - 2, 0);  // cbSize: no extension
    PutTag(p, "fact");
    Put32(p + 4, 4);
    Put32(p + 8, static_cast<uint32_t>(frames));
    p += 12;
  }
  PutTag(p, "data");
  Put32(p + 4, dataBytes);
  return h;
}
}  // namespace

std::shared_ptr<AudioClip> DecodeWav(std::string name, const uint8_t* data, size_t size, std::string& error) {
  // The size is tested first, so the tags are never read beyond the data. The size stored in the
  // RIFF header is not consulted.
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return nullptr;
  }
  const uint8_t* fmt = nullptr;
  uint32_t fmtSize = 0;
  const uint8_t* pcm = nullptr;
  uint32_t pcmSize = 0;
  // The subtraction is unsigned and needs pos <= size, which the break at the end of the loop
  // keeps true. Fewer than 8 leftover bytes are ignored.
  for (size_t pos = 12; size - pos >= 8;) {
    const uint8_t* chunk = data + pos;
    const uint32_t chunkSize = U32(chunk + 4);
    const size_t body = pos + 8;
    // Compared with what remains rather than added to the position, so a huge size cannot overflow
    // the sum.
    if (chunkSize > size - body) {
      error = "truncated: chunk '" + ChunkName(chunk) + "' holds " + std::to_string(chunkSize) + " bytes but only " +
              std::to_string(size - body) + " remain";
      return nullptr;
    }
    // The first chunk of each kind counts; later ones and unknown chunks are stepped over.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !fmt) {
      fmt = chunk + 8;
      fmtSize = chunkSize;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !pcm) {
      pcm = chunk + 8;
      pcmSize = chunkSize;
    }
    // Chunks are padded to an even size; the last pad byte may be missing.
    pos = body + chunkSize + (chunkSize & 1u);
    // With the last pad byte missing, the position lands one past the end: a 3-byte chunk starting
    // at 12 in a 23-byte file leads to 24.
    if (pos > size) break;
  }
  if (!fmt) {
    error = "no 'fmt ' chunk";
    return nullptr;
  }
  if (!pcm) {
    error = "no 'data' chunk";
    return nullptr;
  }
  // The fields read below reach up to byte 15 of the chunk.
  if (fmtSize < 16) {
    error = "'fmt ' chunk too short (" + std::to_string(fmtSize) + " bytes, expected at least 16)";
    return nullptr;
  }
  uint16_t tag = U16(fmt);
  const uint16_t channels = U16(fmt + 2);
  const uint32_t frequency = U32(fmt + 4);
  const uint16_t blockAlign = U16(fmt + 12);
  const uint16_t bits = U16(fmt + 14);
  if (tag == kTagExtensible) {
    if (fmtSize < 40) {
      error = "extensible 'fmt ' chunk too short (" + std::to_string(fmtSize) + " bytes, expected 40)";
      return nullptr;
    }
    tag = U16(fmt + 24);  // the sub-format GUID starts with the plain format tag
  }
  if (tag != kTagPcm && tag != kTagFloat) {
    error = "unsupported sample format " + std::to_string(tag) + " (expected PCM or 32-bit float)";
    return nullptr;
  }
  if (channels != 1 && channels != 2) {
    error = "unsupported channel count " + std::to_string(channels) + " (expected mono or stereo)";
    return nullptr;
  }
  if (frequency == 0 || frequency > kMaxFrequency) {
    error = "unsupported sample rate " + std::to_string(frequency) + " Hz";
    return nullptr;
  }
  const bool pcmOk = tag == kTagPcm && (bits == 8 || bits == 16);
  const bool floatOk = tag == kTagFloat && bits == 32;
  if (!pcmOk && !floatOk) {
    error = "unsupported sample size of " + std::to_string(bits) + " bits (expected 8- or 16-bit PCM or 32-bit float)";
    return nullptr;
  }
  // At least 1 after the checks above, so the divisions below never divide by zero. Stereo 16-bit
  // gives 4.
  const uint32_t frameBytes = channels * (bits / 8u);
  if (blockAlign != frameBytes) {
    error = "block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) + " channels of " +
            std::to_string(bits) + " bits";
    return nullptr;
  }
  if (pcmSize % frameBytes != 0) {
    error = "data chunk of " + std::to_string(pcmSize) + " bytes is not a whole number of " + std::to_string(frameBytes) +
            "-byte frames";
    return nullptr;
  }
  const uint32_t frames = pcmSize / frameBytes;
  if (frames == 0) {
    error = "no samples";
    return nullptr;
  }
  const size_t count = static_cast<size_t>(frames) * channels;
  std::shared_ptr<AudioClip> clip;
  if (floatOk) {
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
      const uint32_t bitsOf = U32(pcm + 4 * i);
      std::memcpy(&samples[i], &bitsOf, sizeof(float));
      // One bad sample refuses the whole file, so no NaN or infinity gets into a clip.
      if (!std::isfinite(samples[i])) {
        error = "sample " + std::to_string(i) + " is not a finite number";
        return nullptr;
      }
    }
    clip = AudioClip::Create(std::move(name), std::move(samples), channels, static_cast<int>(frequency));
  } else {
    std::vector<int16_t> samples(count);
    // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    for (size_t i = 0; i < count; ++i)
      samples[i] = bits == 8 ? static_cast<int16_t>((pcm[i] - 128) * 256) : static_cast<int16_t>(U16(pcm + 2 * i));
    clip = AudioClip::Create(std::move(name), std::move(samples), channels, static_cast<int>(frequency));
  }
  return clip;
}

bool WriteWav(const std::string& path, const AudioClip& clip, WavFormat format, std::string& error) {
  WavWriter writer;
  if (!writer.Open(path, clip.channels(), clip.frequency(), format, error)) return false;
  std::array<float, 1024> chunk;
  // Counted in whole frames, so a stereo pair is never split: 1024 mono or 512 stereo. A stereo
  // clip of 1300 frames goes out as 512, 512 and 276.
  const int perChunk = static_cast<int>(chunk.size()) / clip.channels();
  for (int frame = 0; frame < clip.samples(); frame += perChunk) {
    const int n = std::min(perChunk, clip.samples() - frame);
    for (int f = 0; f < n; ++f)
      for (int c = 0; c < clip.channels(); ++c) chunk[static_cast<size_t>(f) * static_cast<size_t>(clip.channels()) + static_cast<size_t>(c)] = clip.Sample(frame + f, c);
    writer.Write(chunk.data(), static_cast<size_t>(n));
  }
  return writer.Close(error);
}

// Completes a file left open but loses any error; call Close to learn whether it was written.
WavWriter::~WavWriter() {
  std::string ignored;
  Close(ignored);
}

bool WavWriter::Open(const std::string& path, int channels, int frequency, WavFormat format, std::string& error) {
  std::string ignored;
  // One file at a time: an open one is completed first, and its error is dropped.
  Close(ignored);
  if ((channels != 1 && channels != 2) || frequency <= 0) {
    error = "'" + path + "': a WAV file needs 1 or 2 channels and a positive sample rate";
    return false;
  }
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  path_ = path;
  channels_ = channels;
  frequency_ = frequency;
  format_ = format;
  frames_ = 0;
  failed_ = false;
  // Placeholder sizes, filled in by Close.
  std::vector<uint8_t> header = Header(channels, frequency, format, 0);
  // Open still returns true here; the failure shows up in Close.
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) failed_ = true;
  return true;
}

void WavWriter::Write(const float* interleaved, size_t frames) {
  if (!file_ || failed_) return;
  const size_t bytesPerSample = format_ == WavFormat::Pcm16 ? 2 : 4;
  const size_t frameBytes = bytesPerSample * static_cast<size_t>(channels_);
  // Checked before anything is written, so a block that would pass the limit is refused whole, and
  // later writes are ignored.
  if ((frames_ + frames) * frameBytes > kMaxDataBytes) {
    failed_ = true;
    return;
  }
  std::array<uint8_t, 4096> out;
  const size_t total = frames * static_cast<size_t>(channels_);
  for (size_t i = 0; i < total;) {
    // The buffer holds 2048 16-bit or 1024 float samples; longer input goes round again.
    size_t n = std::min(total - i, out.size() / bytesPerSample);
    for (size_t k = 0; k < n; ++k) {
      const float v = interleaved[i + k];
      if (format_ == WavFormat::Pcm16) {
        Put16(out.data() + 2 * k, static_cast<uint16_t>(ToPcm16(v)));
      } else {
        // The float form keeps the exact bits, so values beyond 1 survive, where the 16-bit form
        // clips them.
        uint32_t bitsOf;
        std::memcpy(&bitsOf, &v, sizeof bitsOf);
        Put32(out.data() + 4 * k, bitsOf);
      }
    }
    if (std::fwrite(out.data(), 1, n * bytesPerSample, file_) != n * bytesPerSample) {
      failed_ = true;
      return;
    }
    i += n;
  }
  // Counted only once the whole block is out, as Close takes the header's sizes from it.
  frames_ += frames;
}

bool WavWriter::Close(std::string& error) {
  // Nothing open counts as success, so closing twice does no harm.
  if (!file_) return true;
  std::vector<uint8_t> header = Header(channels_, frequency_, format_, frames_);
  // The new header has the same length as the first one, so it replaces it without touching the
  // samples.
  bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 &&
            std::fwrite(header.data(), 1, header.size(), file_) == header.size();
  // fclose stands first so that it runs even after a failure. Its result counts because buffered
  // data may only reach the disk here.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) error = "could not finish writing '" + path_ + "' (disk full, or longer than a WAV file can hold)";
  return ok;
}
