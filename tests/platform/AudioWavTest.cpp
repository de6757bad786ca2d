/*
 * Checks reading and writing of WAV files from two sides. Generated clips are written to disk and
 * loaded again, which shows that the writer and the reader agree; files built byte by byte in
 * memory go straight to the decoder, so that a single header field can be wrong while the rest
 * stays valid. A failure must come back as null or false with a reason in the caller's string, and
 * the tests look for the telling part of that reason.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioWav.h"

namespace {
// WAV numbers are stored low byte first. Bits above the lower 16 are dropped, so callers may pass
// a wider value.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first: 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
// Reads exactly four characters and no terminator, so shorter names need their padding, as in "fmt
// ".
void Tag(std::vector<uint8_t>& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// The defaults describe valid 16-bit mono PCM at 8000 Hz. A case names just the fields it changes,
// and designated initializers must follow the order of declaration here.
struct Fmt {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  int blockAlign = -1;       // -1: what the channels and bits make
  uint16_t extensibleSub = 0;  // non-zero: write an extensible header with this sub-format
};

// A WAV file by hand, so that each field can be made wrong on purpose.
std::vector<uint8_t> MakeWav(const Fmt& f, const std::vector<uint8_t>& pcm, int64_t dataSize = -1) {
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  // The size isn't known yet; it is filled in at the end.
  Put32(b, 0);
  Tag(b, "WAVE");
  Tag(b, "LIST");  // a chunk the reader must skip
  // The stated size leaves out the padding byte, so a reader has to round 3 up to 4 to find the
  // next chunk.
  Put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size, padded
  Tag(b, "fmt ");
  const bool ext = f.extensibleSub != 0;
  Put32(b, ext ? 40 : 16);
  // 0xFFFE marks an extensible header, where the real format stands in the sub-format further on.
  // Such a header has 40 bytes: the usual 16, a 2-byte length and the 22 bytes it counts.
  Put16(b, ext ? 0xFFFE : f.tag);
  Put16(b, f.channels);
  Put32(b, f.rate);
  const uint32_t align = f.blockAlign >= 0 ? static_cast<uint32_t>(f.blockAlign) : f.channels * f.bits / 8u;
  Put32(b, f.rate * align);
  Put16(b, align);
  Put16(b, f.bits);
  if (ext) {
    Put16(b, 22);
    Put16(b, f.bits);
    Put32(b, 0);
    Put16(b, f.extensibleSub);
    const uint8_t guidTail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    b.insert(b.end(), guidTail, guidTail + 14);
  }
  Tag(b, "data");
  // A given size replaces the true one while the samples stay as they are, so the header can claim
  // more data than follows. The 64-bit parameter lets sizes near 4 GiB through without looking
  // negative.
  Put32(b, dataSize >= 0 ? static_cast<uint32_t>(dataSize) : static_cast<uint32_t>(pcm.size()));
  b.insert(b.end(), pcm.begin(), pcm.end());
  // The RIFF size doesn't count its own tag and size field, 8 bytes together.
  const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

std::vector<uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<uint8_t> out;
  for (float v : values) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Put32(out, bits);
  }
  return out;
}

std::shared_ptr<AudioClip> Decode(const std::vector<uint8_t>& bytes, std::string& why) {
  return DecodeWav("test", bytes.data(), bytes.size(), why);
}

// Each channel runs at its own multiple of the base frequency, so swapped channels would not
// compare equal.
std::shared_ptr<AudioClip> Sweep(int channels) {
  std::vector<float> s;
  const int frames = 1000;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) s.push_back(0.9f * std::sin(0.05f * static_cast<float>(i * (c + 1))));
  // In a mono clip these are the first two frames, in a stereo clip the two channels of frame 0.
  s[0] = 1.0f;  // the ends of the range survive too
  s[1] = -1.0f;
  return AudioClip::Create("sweep", std::move(s), channels, 22050);
}

// In a folder of this process's own: another test run at the same time must not share the file.
std::string TempPath(const std::string& name) {
  const std::string folder = ::testing::TempDir() + "contrail-" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  return folder + "/contrail_" + name;
}
}  // namespace

TEST(AudioWav, WrittenClipsReadBackTheSame) {
  struct Case {
    WavFormat format;
    int channels;
    float tolerance;
  };
  // 16-bit samples reach only 32767 / 32768, so 1.0 comes back one step low, and the tolerance of
  // 1.5 steps covers that. Floats must return bit for bit in value, hence 0.
  for (const Case& c : {Case{WavFormat::Pcm16, 1, 1.5f / 32768}, Case{WavFormat::Pcm16, 2, 1.5f / 32768},
                        Case{WavFormat::Float32, 1, 0}, Case{WavFormat::Float32, 2, 0}}) {
    auto clip = Sweep(c.channels);
    const std::string path = TempPath("roundtrip.wav");
    std::string why;
    ASSERT_TRUE(WriteWav(path, *clip, c.format, why)) << why;
    auto back = AudioClip::LoadWav(path, why);
    ASSERT_TRUE(back) << why;
    // The name is the file's name without folder and extension; TempPath put the prefix there.
    EXPECT_EQ(back->name, "contrail_roundtrip");
    EXPECT_EQ(back->channels(), c.channels);
    EXPECT_EQ(back->frequency(), 22050);
    ASSERT_EQ(back->samples(), clip->samples());
    EXPECT_FLOAT_EQ(back->length(), 1000.0f / 22050.0f);
    EXPECT_EQ(back->encoding(), c.format == WavFormat::Pcm16 ? AudioClip::Encoding::Pcm16 : AudioClip::Encoding::Float32);
    for (int f = 0; f < clip->samples(); ++f)
      for (int ch = 0; ch < c.channels; ++ch)
        ASSERT_NEAR(back->Sample(f, ch), clip->Sample(f, ch), c.tolerance) << "frame " << f << " channel " << ch;
  }
}

TEST(AudioWav, DecodesEightBitAndExtensibleFloat) {
  std::string why;
  // 8-bit samples are unsigned with silence at 128, so 0 is -1 and 255 is 127 / 128.
  auto eight = Decode(MakeWav({.bits = 8}, {0, 128, 255}), why);
  ASSERT_TRUE(eight) << why;
  ASSERT_EQ(eight->samples(), 3);
  EXPECT_FLOAT_EQ(eight->Sample(0, 0), -1.0f);
  EXPECT_FLOAT_EQ(eight->Sample(1, 0), 0.0f);
  EXPECT_FLOAT_EQ(eight->Sample(2, 0), 127.0f / 128.0f);

  // Sub-format 3 is floating point. Four values in two channels make two frames, and the second
  // value is frame 0 on the right.
  auto ext = Decode(MakeWav({.channels = 2, .bits = 32, .extensibleSub = 3}, Floats({0.25f, -0.5f, 1, 0})), why);
  ASSERT_TRUE(ext) << why;
  EXPECT_EQ(ext->channels(), 2);
  EXPECT_EQ(ext->samples(), 2);
  EXPECT_EQ(ext->Sample(0, 1), -0.5f);
}

TEST(AudioWav, MalformedFilesAreRejectedWithAReason) {
  const std::vector<uint8_t> twoFrames{1, 0, 2, 0};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* expected;
  };
  std::vector<uint8_t> noWave = MakeWav({}, twoFrames);
  std::memcpy(noWave.data() + 8, "AVI ", 4);
  std::vector<uint8_t> noData = MakeWav({}, twoFrames);
  // The file ends with the data tag, its size and 4 bytes of samples, so the tag starts 12 bytes
  // from the end.
  std::memcpy(noData.data() + noData.size() - 12, "junk", 4);
  std::vector<uint8_t> noFmt = MakeWav({}, twoFrames);
  // 12 bytes of RIFF header and 12 of the LIST chunk come before the format tag.
  std::memcpy(noFmt.data() + 24, "junk", 4);
  // Half a frame is 6 bytes where stereo 16-bit frames take 4. The size near 4 GiB would wrap to a
  // small number if it were added to an offset in 32 bits. The 4-bit ADPCM header also works out
  // to a block size of 0, yet the reason must name the format.
  const Case cases[] = {
      {"empty", {}, "not a WAV file"},
      {"only RIFF", {'R', 'I', 'F', 'F'}, "not a WAV file"},
      {"not WAVE", noWave, "not a WAV file"},
      {"no data chunk", noData, "no 'data' chunk"},
      {"no fmt chunk", noFmt, "no 'fmt ' chunk"},
      {"data longer than the file", MakeWav({}, twoFrames, 4000), "truncated"},
      {"data size near 4 GiB", MakeWav({}, twoFrames, 0xFFFFFFF0ll), "truncated"},
      {"24-bit", MakeWav({.bits = 24}, {1, 2, 3}), "24 bits"},
      {"ADPCM", MakeWav({.tag = 2, .bits = 4}, twoFrames), "format 2"},
      {"extensible ADPCM", MakeWav({.bits = 16, .extensibleSub = 2}, twoFrames), "format 2"},
      {"three channels", MakeWav({.channels = 3}, {1, 0, 2, 0, 3, 0}), "channel count 3"},
      {"no sample rate", MakeWav({.rate = 0}, twoFrames), "sample rate 0"},
      {"wrong block size", MakeWav({.blockAlign = 3}, twoFrames), "block size 3"},
      {"half a frame", MakeWav({.channels = 2}, {1, 0, 2, 0, 3, 0}), "whole number"},
      {"no samples", MakeWav({}, {}), "no samples"},
      {"not a number", MakeWav({.tag = 3, .bits = 32}, Floats({0.5f, NAN})), "sample 1"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(Decode(c.bytes, why), nullptr) << c.what;
    EXPECT_NE(why.find(c.expected), std::string::npos) << c.what << ": '" << why << "'";
  }
}

TEST(AudioWav, EveryTruncationOfAGoodFileIsRejected) {
  auto clip = Sweep(2);
  const std::string path = TempPath("truncate.wav");
  std::string why;
  ASSERT_TRUE(WriteWav(path, *clip, WavFormat::Pcm16, why)) << why;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The whole file has to decode first, or the rejections below would prove nothing about the
  // cuts.
  ASSERT_TRUE(Decode(bytes, why)) << why;
  for (size_t n = 0; n < bytes.size(); ++n) {
    // A copy of exactly n bytes, so that a read past the end is caught by the sanitizer.
    std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    // Emptied each time, so that a reason left from a shorter cut cannot pass for this one.
    why.clear();
    ASSERT_EQ(DecodeWav("cut", prefix.data(), prefix.size(), why), nullptr) << n << " of " << bytes.size() << " bytes";
    ASSERT_FALSE(why.empty());
  }
}

TEST(AudioWav, FilesThatCannotBeLoadedNameThePath) {
  const std::string garbage = TempPath("garbage.wav");
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before the file is loaded.
  std::ofstream(garbage, std::ios::binary) << "this is not a sound at all";
  for (const std::string& path : {garbage, std::string("/no/such/dir/sound.wav")}) {
    std::string why;
    EXPECT_EQ(AudioClip::LoadWav(path, why), nullptr);
    EXPECT_NE(why.find(path), std::string::npos) << why;
  }
  std::string why;
  EXPECT_FALSE(WriteWav("/no/such/dir/out.wav", *Sweep(1), WavFormat::Pcm16, why));
  EXPECT_NE(why.find("/no/such/dir/out.wav"), std::string::npos) << why;
}
