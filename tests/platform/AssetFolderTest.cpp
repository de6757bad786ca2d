// Finding the assets folder: the source tree's for a binary run from its build folder, a
// folder given with --assets when it holds the game's assets, one-line refusals otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "contrail/Harness.h"
#include "platform/storage/AssetFolder.h"
#include "kit/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {
class AssetFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchFolder("contrail-assets");
  }
  void TearDown() override {
    std::string unused;
    AssetFolder::Locate("", unused);  // back to the build's own assets for the next test
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(AssetFolderTest, ABuildFolderBinaryReadsTheSourceTreesAssets) {
  std::string error;
  ASSERT_TRUE(AssetFolder::Locate("", error)) << error;
  EXPECT_EQ(fs::canonical(AssetFolder::Path()), fs::canonical(CONTRAIL_ASSET_DIR));
  EXPECT_EQ(fs::path(AssetFolder::File("catalogue")), fs::path(AssetFolder::Path()) / "catalogue");
}

TEST_F(AssetFolderTest, AGivenFolderIsUsedWhenItHoldsTheGamesAssets) {
  const fs::path copy = dir / "assets";
  fs::copy(CONTRAIL_ASSET_DIR, copy, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(AssetFolder::Locate(copy.string(), error)) << error;
  EXPECT_EQ(fs::path(AssetFolder::Path()), copy);

  struct Case {
    fs::path given;
    std::string error;
  };
  fs::remove(copy / "mixer.json");
  const Case cases[] = {
      {dir / "none", "--assets: the folder '" + (dir / "none").string() + "' does not exist"},
      {copy, "--assets: '" + copy.string() + "' is not the game's assets folder (it has no mixer.json)"},
      {dir, "--assets: '" + dir.string() + "' is not the game's assets folder (it has no settings.json)"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(AssetFolder::Locate(c.given.string(), error));
    EXPECT_EQ(error, c.error);
  }
}

// A run with a bad --assets ends before the data folder is made; a good one reads its
// catalogue from the folder given.
TEST_F(AssetFolderTest, TheAssetsOptionIsCheckedBeforeTheRunAndDrivesIt) {
  const std::string data = (dir / "data").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunContrail({"--headless", "--assets", (dir / "none").string(), "--data-dir", data, "--seconds", "1"}), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.rfind("contrail: --assets: the folder", 0), 0u) << err;
  EXPECT_FALSE(fs::exists(data));

  const fs::path copy = dir / "assets";
  fs::copy(CONTRAIL_ASSET_DIR, copy, fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(copy / "catalogue" / "Teams")) fs::remove(entry.path());
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunContrail({"--headless", "--assets", copy.string(), "--data-dir", data, "--seconds", "1"}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "contrail: " + (copy / "catalogue" / "Teams").string() + ": the folder holds no records\n");
}
}  // namespace
