// The music loops are read from song files beside the game: a stored loop is used only while its
// song is unchanged, so an edited song is heard at the next start without clearing the cache.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "content/templates/Sounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/storage/AssetCache.h"
#include "platform/storage/AssetFolder.h"

namespace fs = std::filesystem;

TEST(SongCacheTest, AnEditedSongIsMadeAgainAndTheOthersAreRead) {
  std::string pattern = (fs::temp_directory_path() / "contrail-song-cache-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string shipped = AssetFolder::Path();
  ASSERT_FALSE(shipped.empty());
  fs::copy(shipped, dir / "assets", fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(AssetFolder::Locate((dir / "assets").string(), error)) << error;
  AssetCache::SetFolder((dir / "cache").string());
  RegisterSounds();

  int made = 0;
  auto look = [&made](const char* id) {
    AssetCache::FindClip(id, [&made, id] {
      ++made;
      return AudioClip::Create(id, std::vector<float>{0.0f, 0.0f}, 1, 44100);
    })->float32();
  };
  look("music/menu");
  look("music/race");
  look("ui/click");
  ASSERT_EQ(made, 3);
  look("music/menu");
  look("music/race");
  look("ui/click");
  EXPECT_EQ(made, 3) << "all three read back";

  std::ofstream(dir / "assets" / "music" / "menu.song", std::ios::app) << "\n";
  look("music/menu");
  EXPECT_EQ(made, 4) << "the edited song is made again";
  look("music/race");
  look("ui/click");
  EXPECT_EQ(made, 4) << "the others are still read";

  AssetCache::SetFolder("");
  ASSERT_TRUE(AssetFolder::Locate(shipped, error)) << error;
  std::error_code ec;
  fs::remove_all(dir, ec);
}
