// The listening aid writes plain 16-bit PCM that audio tools read: check the header and the
// sample conversion byte by byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/synth/SynthWav.h"

namespace {
// Writes six stereo samples to a temporary WAV file, reads the raw bytes back and compares them
// with the layout that PCM readers expect. The two readers assemble little-endian fields from
// single bytes, so the checks do not depend on the host's byte order. A second case covers a path
// that cannot be opened.
uint32_t Read32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
int16_t Read16(const std::vector<unsigned char>& b, size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }

TEST(SoundWavTest, WritesAStereoPcmFile) {
  SoundData sound;
  sound.channels = 2;
  sound.samples = {0.0f, 0.5f, -1.0f, 1.5f, 0.25f, -0.25f};
  const std::string path = testing::TempDir() + "contrail_sound_test_" + std::to_string(::getpid()) + ".wav";
  ASSERT_TRUE(Synth::WriteWav(path, sound));
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Removed before the checks, so a failed assertion leaves no file behind.
  std::remove(path.c_str());
  ASSERT_EQ(b.size(), 44u + 12u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus 12 of samples.
  EXPECT_EQ(Read32(b, 4), 36u + 12u);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Read16(b, 20), 1);  // PCM
  EXPECT_EQ(Read16(b, 22), 2);
  EXPECT_EQ(Read32(b, 24), 44100u);
  EXPECT_EQ(Read32(b, 28), 44100u * 4);
  EXPECT_EQ(Read16(b, 32), 4);
  EXPECT_EQ(Read16(b, 34), 16);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(Read32(b, 40), 12u);
  // The scale is 32767 with rounding: 0.5 gives 16383.5, stored as 16384, and -1.0 gives -32767,
  // not -32768.
  const int16_t expected[] = {0, 16384, -32767, 32767, 8192, -8192};  // 1.5 is held at full scale
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Read16(b, 44 + 2 * i), expected[i]) << i;
}

TEST(SoundWavTest, ReportsAFileItCannotWrite) {
  EXPECT_FALSE(Synth::WriteWav("/nonexistent-folder/x.wav", SoundData{}));
}
}  // namespace
