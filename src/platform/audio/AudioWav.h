// WAV files: decoding RIFF/WAVE data into clips, and writing sound out, whole or streamed
// frame by frame (the recorded mix of a run).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class AudioClip;

enum class WavFormat { Pcm16, Float32 };

// Decodes a whole WAV file held in memory: PCM 8 or 16 bits or 32-bit float (also in the
// extensible header), mono or stereo. Anything else, truncated or malformed, gives nothing
// and `error` says what is wrong; never reads outside `data`.
std::shared_ptr<AudioClip> DecodeWav(std::string name, const uint8_t* data, size_t size, std::string& error);

// Writes the clip as a WAV file; false with `error` naming the file when it cannot be written.
bool WriteWav(const std::string& path, const AudioClip& clip, WavFormat format, std::string& error);

// Streams interleaved float frames into a WAV file; the sizes in the header are filled in by
// Close (or by the destructor, which cannot report a failure).
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Open(const std::string& path, int channels, int frequency, WavFormat format, std::string& error);
  // Samples are clamped to -1..1 for 16-bit output. Never allocates.
  void Write(const float* interleaved, size_t frames);
  bool Close(std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  uint64_t framesWritten() const { return frames_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  int channels_ = 2;
  int frequency_ = 48000;
  WavFormat format_ = WavFormat::Pcm16;
  uint64_t frames_ = 0;
  bool failed_ = false;  // a write failed or the file outgrew the format's 4 GiB
};
