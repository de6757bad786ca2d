// A start paints only the pictures its first screen draws: a headless start from an empty
// data folder paints none of the catalogue's thumbnails, paints or loading pictures, and every
// picture painted later comes out at the size it was described with.
#include <gtest/gtest.h>

#include <string>

#include "SessionTestKit.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Debug.h"
#include "platform/render/Texture.h"

namespace {
using session_kit::SessionTest;
namespace fs = std::filesystem;

class StartupPaintingTest : public SessionTest {
 protected:
  StartupPaintingTest() : SessionTest("contrail-startup-painting") {}
};

// Runs in a process of its own (as ctest runs each test): the picture registry lives as long
// as the process.
TEST_F(StartupPaintingTest, AHeadlessStartPaintsNothingAndEveryPictureIsPaintedAsDescribed) {
  StartSession({"--headless"});
  Step();
  int lazy = 0;
  for (const char* id : {"instructions/battle_mouse", "instructions/race_mouse", "thumb/kestrel", "paint/camo"}) {
    auto picture = AssetRegistry<Texture>::Find(id);
    ASSERT_NE(picture, nullptr) << id;
    EXPECT_FALSE(picture->pixelsLoaded()) << id << " was painted at start";
  }
  EXPECT_FALSE(fs::exists(dir / "data" / "cache")) << "nothing painted, nothing kept";

  Debug::ClearMessages();
  for (const std::string& id : AssetRegistry<Texture>::Ids()) {
    auto picture = AssetRegistry<Texture>::Find(id);
    if (!picture) continue;
    lazy += picture->pixelsLoaded() ? 0 : 1;
    EXPECT_EQ(picture->pixels().size(), static_cast<size_t>(picture->width()) * picture->height() * 4) << id;
  }
  EXPECT_GT(lazy, 20);
  for (const LogMessage& m : Debug::Messages()) EXPECT_NE(m.level, LogLevel::Error) << m.text;
  // What was painted is kept for the next start.
  EXPECT_TRUE(fs::exists(dir / "data" / "cache" / "instructions_battle_mouse.texture"));
}
}  // namespace
