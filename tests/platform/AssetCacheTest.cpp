// The disk cache of generated assets: a second run reads exactly what the first made, and a
// file that is not this asset's, whole and from this build, is made again rather than used.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"
#include "platform/storage/AssetCache.h"

namespace fs = std::filesystem;

namespace {
// Every test works in a temporary folder of its own, with the cache pointed at a subfolder inside
// it. The makers add one to `made` each time they run, so the tests tell a stored copy from a
// freshly made asset by that count.
struct AssetCacheTest : ::testing::Test {
  fs::path dir;
  int made = 0;
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable string.
    // After the call `pattern` holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "contrail-asset-cache-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // The subfolder is only named here, not created, which lets tests take its absence as proof
    // that nothing was written.
    AssetCache::SetFolder((dir / "cache").string());
  }
  void TearDown() override {
    // The cache folder is a static setting that outlives the fixture, so it is reset before the
    // files it points at are removed.
    AssetCache::SetFolder("");
    // The error_code form keeps a failed delete from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Looks the id up with a maker for a 3 by 2 RGBA picture of 24 bytes. Byte i is shade + i, so
  // shade 7 gives 7 to 30, and pictures made with distant shades share no byte value.
  std::shared_ptr<Texture> Picture(std::string_view id, uint8_t shade = 7) {
    return AssetCache::FindTexture(id, [this, shade] {
      ++made;
      std::vector<uint8_t> rgba(3 * 2 * 4);
      for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(shade + i);
      auto t = Texture::Create(3, 2, std::move(rgba), false);
      t->name = "painted";
      return t;
    });
  }
  // Gives the one file in the cache, or an empty path when there are none or several, so callers
  // check the result before touching it. The cache folder has to exist, as directory_iterator
  // throws otherwise.
  fs::path Only() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir / "cache")) files.push_back(e.path());
    return files.size() == 1 ? files[0] : fs::path();
  }
};

TEST_F(AssetCacheTest, ASecondLookUpReadsThePictureTheFirstMade) {
  const auto first = Picture("ui/icon");
  const auto second = Picture("ui/icon");
  EXPECT_EQ(made, 1);
  ASSERT_NE(second, nullptr);
  // Both textures are still held here, so different addresses do mean two objects and not one
  // reused block of memory.
  EXPECT_NE(second, first) << "a new texture, read from the file";
  EXPECT_EQ(second->width(), 3);
  EXPECT_EQ(second->height(), 2);
  EXPECT_FALSE(second->mipmaps());
  EXPECT_EQ(second->name, "painted");
  EXPECT_EQ(second->pixels(), first->pixels());
}

// Each case stores a picture, spoils its file in one way and looks it up twice more: the first
// look-up has to make the picture again, the second has to find the replacement on disk.
TEST_F(AssetCacheTest, AFileThatIsNotThisAssetsIsMadeAgainAndReplaced) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path&);
  };
  const Case cases[] = {
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 5); }},
      {"a pixel changed",
       [](const fs::path& f) {
         // Opening for both reading and writing keeps the contents, so one byte changes and the
         // length stays the same. With `out` alone the file would be emptied.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(-3, std::ios::end);
         // 0x5a is 90, outside the 7 to 30 that this picture's bytes span, so the write is sure to
         // alter a pixel byte.
         io.put('\x5a');
       }},
      {"another build",
       [](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(12);  // inside the build stamp, after the magic and its length
         io.put('#');
       }},
      {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    made = 0;
    // Starting without a cache forces the first look-up to make the picture and leaves exactly one
    // file for Only() to find.
    fs::remove_all(dir / "cache");
    const auto original = Picture("ui/icon");
    const fs::path file = Only();
    ASSERT_FALSE(file.empty());
    c.spoil(file);
    const auto again = Picture("ui/icon");
    // Read (and found damaged) at the first look at the pixels at the latest.
    EXPECT_EQ(again->pixels(), original->pixels());
    // One run for the original and one for the replacement.
    EXPECT_EQ(made, 2) << "the damaged file was not used";
    made = 0;
    EXPECT_EQ(Picture("ui/icon")->pixels(), original->pixels());
    EXPECT_EQ(made, 0) << "the file was written again";
  }
}

// A stored asset is looked at, not read, until its pixels or samples are read; a file damaged
// between the look-up and the read is made again at the read, and written again.
TEST_F(AssetCacheTest, StoredAssetsAreReadWhenFirstUsedAndMadeAgainThenIfDamaged) {
  // Four values over two channels make two sample frames, which is the 2 that samples() reports
  // below. The distance is set so the test can check that it is known before the samples are read.
  auto sound = [this]() -> std::shared_ptr<AudioClip> {
    ++made;
    auto clip = AudioClip::Create("hum", std::vector<float>{0.5f, -0.25f, 0.125f, 0.0625f}, 2, 48000);
    clip->pointMaxDistance = 700;
    return clip;
  };
  struct Case {
    const char* name;
    bool damaged;
  };
  for (const Case c : {Case{"whole", false}, Case{"a byte changed after the look-up", true}}) {
    SCOPED_TRACE(c.name);
    made = 0;
    fs::remove_all(dir / "cache");
    const auto picture = Picture("ui/icon");
    const auto clip = AssetCache::FindClip("fx/hum", sound);
    // The picture and the clip share one counter, so a first look-up of both counts 2.
    ASSERT_EQ(made, 2);

    // These look-ups have to come before the damage: the files are still whole when they are
    // found, and only the later read can notice the change.
    const auto laterPicture = Picture("ui/icon");
    const auto laterClip = AssetCache::FindClip("fx/hum", sound);
    EXPECT_FALSE(laterPicture->pixelsLoaded());
    EXPECT_FALSE(laterClip->samplesMade());
    EXPECT_EQ(laterPicture->width(), 3);
    EXPECT_EQ(laterClip->samples(), 2);
    EXPECT_EQ(laterClip->pointMaxDistance, 700);
    if (c.damaged) {
      for (const auto& e : fs::directory_iterator(dir / "cache")) {
        std::fstream io(e.path(), std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(-2, std::ios::end);
        io.put('\x33');
      }
    }
    EXPECT_EQ(made, 2) << "nothing made before the read";
    EXPECT_EQ(laterPicture->pixels(), picture->pixels());
    EXPECT_EQ(laterClip->float32(), clip->float32());
    // The two first runs, plus one more each for the picture and the clip when both files were
    // damaged: 2 + 2 = 4.
    EXPECT_EQ(made, c.damaged ? 4 : 2);

    made = 0;
    EXPECT_EQ(Picture("ui/icon")->pixels(), picture->pixels());
    EXPECT_EQ(AssetCache::FindClip("fx/hum", sound)->float32(), clip->float32());
    EXPECT_EQ(made, 0) << "a damaged file was written again";
  }
}

// A sound whose samples are made on first use is kept once they are made, not before.
TEST_F(AssetCacheTest, ASoundMadeOnFirstUseIsKeptOnceMade) {
  int synthesised = 0;
  // Describes a mono clip of three samples without making them. The inner function counts itself,
  // so `synthesised` rises when samples are really made and not when the clip is merely described.
  auto deferred = [&synthesised]() {
    return AudioClip::CreateDeferred("tone", AudioClip::Encoding::Float32, 1, 44100, 3, [&synthesised] {
      ++synthesised;
      return AudioClip::Create("tone", std::vector<float>{0.1f, 0.2f, 0.3f}, 1, 44100);
    });
  };
  const auto first = AssetCache::FindClip("fx/tone", deferred);
  EXPECT_FALSE(fs::exists(dir / "cache")) << "nothing to keep before the samples are made";
  // This read makes the samples, and with them the stored copy that the second look-up uses.
  EXPECT_EQ(first->float32(), (std::vector<float>{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(synthesised, 1);
  const auto second = AssetCache::FindClip("fx/tone", deferred);
  EXPECT_EQ(second->float32(), first->float32());
  EXPECT_EQ(synthesised, 1) << "read from the file";
}

// An asset made from a file besides the program (a song) is made again once that file changes;
// assets with no such source keep their stored copies.
TEST_F(AssetCacheTest, AStoredCopyMadeFromOtherSourcesIsMadeAgain) {
  std::string version = "v1";
  // The stamper holds `version` by reference, so assigning to it later changes the stamp of
  // "music/loop" while other ids keep an empty one.
  AssetCache::SetSourceStamper([&version](std::string_view id) { return id == "music/loop" ? version : std::string(); });
  int synthesised = 0;
  auto loop = [&]() {
    ++synthesised;
    // The sign of the first sample shows which version a clip was made from, so a stale copy can't
    // pass for a new one.
    return AudioClip::Create("loop", std::vector<float>{version == "v1" ? 0.5f : -0.5f, 0.25f}, 1, 44100);
  };
  Picture("ui/icon");
  EXPECT_EQ(AssetCache::FindClip("music/loop", loop)->float32()[0], 0.5f);
  EXPECT_EQ(AssetCache::FindClip("music/loop", loop)->float32()[0], 0.5f);
  EXPECT_EQ(synthesised, 1);

  version = "v2";
  EXPECT_EQ(AssetCache::FindClip("music/loop", loop)->float32()[0], -0.5f);
  EXPECT_EQ(AssetCache::FindClip("music/loop", loop)->float32()[0], -0.5f);
  EXPECT_EQ(synthesised, 2) << "made again once, then read";
  Picture("ui/icon");
  EXPECT_EQ(made, 1) << "the picture has no other source";
  // The stamper refers to the local `version` and has to be removed before that goes out of scope.
  AssetCache::SetSourceStamper(nullptr);
}

// A slash in an id becomes an underscore in the file name, so both ids lead to the same file. The
// last look-up may make "a/b" again; what counts is that it doesn't return the pixels of "a_b" (1
// to 24 against 100 to 123).
TEST_F(AssetCacheTest, IdsThatShareAFileNameNeverMix) {
  const auto slash = Picture("a/b", 1);
  const auto underscore = Picture("a_b", 100);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(Picture("a/b", 1)->pixels(), slash->pixels());
  EXPECT_NE(slash->pixels(), underscore->pixels());
}

TEST_F(AssetCacheTest, SoundsComeBackWithTheirSamplesAndPlacementButPairsAreNotKept) {
  // Returns a maker for the wanted encoding; both kinds set the distances, which have to survive
  // storage along with the samples.
  auto make = [this](bool pcm) {
    return [this, pcm]() -> std::shared_ptr<AudioClip> {
      ++made;
      auto clip = pcm ? AudioClip::Create("beep", std::vector<int16_t>{1, -2, 3, -4}, 2, 22050)
                      : AudioClip::Create("beep", std::vector<float>{0.5f, -0.25f, 0.125f}, 1, 48000);
      clip->pointMinDistance = 12;
      clip->pointMaxDistance = 900;
      return clip;
    };
  };
  for (bool pcm : {false, true}) {
    SCOPED_TRACE(pcm ? "16-bit" : "float");
    made = 0;
    const std::string id = pcm ? "fx/pcm" : "fx/float";
    const auto first = AssetCache::FindClip(id, make(pcm));
    const auto second = AssetCache::FindClip(id, make(pcm));
    EXPECT_EQ(made, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->encoding(), first->encoding());
    EXPECT_EQ(second->channels(), first->channels());
    EXPECT_EQ(second->frequency(), first->frequency());
    EXPECT_EQ(second->pcm16(), first->pcm16());
    EXPECT_EQ(second->float32(), first->float32());
    EXPECT_EQ(second->pointMinDistance, 12);
    EXPECT_EQ(second->pointMaxDistance, 900);
  }
  // A clip linked to its near or far partner is made with it each time.
  made = 0;
  // The clip refers to its partner weakly, as the lock() below shows, so this variable is what
  // keeps the partner alive until the check.
  std::shared_ptr<AudioClip> partner = AudioClip::Create("far", std::vector<float>{0.1f}, 1, 48000);
  auto linked = [&]() -> std::shared_ptr<AudioClip> {
    ++made;
    auto clip = AudioClip::Create("near", std::vector<float>{0.2f}, 1, 48000);
    clip->farVersion = partner;
    return clip;
  };
  AssetCache::FindClip("fx/near", linked);
  EXPECT_NE(AssetCache::FindClip("fx/near", linked)->farVersion.lock(), nullptr);
  // Both look-ups ran the maker, so the linked clip wasn't served from a stored copy.
  EXPECT_EQ(made, 2);
}

TEST_F(AssetCacheTest, WithoutAFolderEverythingIsMadeAndNothingWritten) {
  AssetCache::SetFolder("");
  Picture("ui/icon");
  Picture("ui/icon");
  EXPECT_EQ(made, 2);
  EXPECT_FALSE(fs::exists(dir / "cache"));
  // A pinned folder holds against later calls, as a batch of runs shares one.
  AssetCache::SetFolder((dir / "shared").string(), true);
  AssetCache::SetFolder((dir / "cache").string());
  EXPECT_EQ(AssetCache::Folder(), (dir / "shared").string());
  // Clearing is done with a pinned call too, because a plain one, like that in TearDown, gives way
  // to the folder pinned above.
  AssetCache::SetFolder("", true);
}
}  // namespace
