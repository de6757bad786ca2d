/*
 * Writes a fixed 44-byte header and then the samples as 16-bit integers, building each number byte
 * by byte, low byte first, whatever the machine's own byte order.
 */
#include "content/synth/SynthWav.h"

#include <cmath>
#include <cstdio>

namespace Synth {
namespace {
void Put16(std::FILE* f, uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

void Put32(std::FILE* f, uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF),
                              static_cast<unsigned char>((v >> 16) & 0xFF), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
}  // namespace

bool WriteWav(const std::string& path, const SoundData& sound) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint16_t channels = static_cast<uint16_t>(sound.channels);
  const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data header,
  // then the samples.
  Put32(f, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // integer PCM
  Put16(f, channels);
  Put32(f, static_cast<uint32_t>(sound.sampleRate));
  Put32(f, static_cast<uint32_t>(sound.sampleRate) * channels * 2);
  Put16(f, static_cast<uint16_t>(channels * 2));
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, dataBytes);
  for (float s : sound.samples) {
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(f, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  // The stream remembers a failed write, so one check covers them all; fclose comes first in the
  // return so that it runs even after an error.
  const bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}
}  // namespace Synth
