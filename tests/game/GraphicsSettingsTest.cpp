// The graphics choice: the first start's pick from measured frame times, the presets and
// their parts, and the stored form in the plain preferences, hand edits included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/GraphicsSettings.h"
#include "platform/core/Application.h"
#include "platform/render/QualitySettings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/Screen.h"
#include "kit/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {
// Takes milliseconds because the case table is written in them, and returns seconds, the unit
// ChoosePreset is given: Frames(9) is fifteen entries of 0.009.
std::vector<double> Frames(double ms, int n = 15) { return std::vector<double>(static_cast<size_t>(n), ms / 1000.0); }

// One row of measured times and the preset they must lead to. The outer index is the preset, so a
// list shorter than four leaves the higher presets unmeasured, and an empty inner list leaves a
// gap at that preset.
struct PickCase {
  const char* what;
  std::vector<std::vector<double>> frames;  // Low, Medium, High, Ultra
  GraphicsPreset expected;
};

TEST(GraphicsChoiceTest, TheHighestPresetWithRoomToSpareBeforeTheFirstMiss) {
  // Fourteen frames of 9 ms and one of 200 ms: sorted, the eighth of the fifteen is still 9 ms.
  // The mean would be (126 + 200) / 15, about 21.7 ms, and would fail the preset, so this row
  // tells a median from an average.
  std::vector<double> spiky = Frames(9, 14);
  spiky.push_back(0.200);  // one hitch among quick frames: the median is not moved
  // The mark is 80 % of a 60 Hz frame: 0.8 * 16.67 ms is 13.33 ms, so 13.3 passes and 13.4 misses.
  // In the row with 8, 16 and 9 ms, Medium's 16 ends the climb at Low, although High's 9 ms would
  // have passed by itself.
  const PickCase cases[] = {
      {"every preset quick", {Frames(4), Frames(5), Frames(7), Frames(9)}, GraphicsPreset::Ultra},
      {"a software renderer: Low itself misses", {Frames(30)}, GraphicsPreset::Low},
      {"High misses the 80 % mark (13.3 ms)", {Frames(8), Frames(11), Frames(14), Frames(20)}, GraphicsPreset::Medium},
      {"just inside the mark, then just past it", {Frames(13.3), Frames(13.3), Frames(13.4)}, GraphicsPreset::Medium},
      {"a miss ends the climb even if a higher one was quick", {Frames(8), Frames(16), Frames(9)}, GraphicsPreset::Low},
      {"nothing measured", {}, GraphicsPreset::Low},
      {"an unmeasured preset is stepped over", {{}, Frames(10)}, GraphicsPreset::Medium},
      {"a single hitch does not decide", {Frames(6), spiky}, GraphicsPreset::Medium},
      {"lists past Ultra are ignored", {Frames(1), Frames(1), Frames(1), Frames(1), Frames(1)}, GraphicsPreset::Ultra},
  };
  // Comparing names instead of enum values makes a failure readable. The std::string on one side
  // makes the comparison one of characters, not of addresses.
  for (const PickCase& c : cases)
    EXPECT_EQ(GraphicsPresetName(GraphicsSettings::ChoosePreset(c.frames)), std::string(GraphicsPresetName(c.expected)))
        << c.what;
}

TEST(GraphicsPresetTest, PresetsNameTheirPartsAndAChangedPartIsCustom) {
  // The cast needs the presets numbered from 0 without gaps. The round trip also needs the parts
  // of every preset to differ from those of the others, since MatchingPreset has just the parts to
  // tell them apart.
  for (int i = 0; i < kGraphicsPresetCount; ++i) {
    const auto p = static_cast<GraphicsPreset>(i);
    EXPECT_EQ(GraphicsOptions::ForPreset(p).MatchingPreset(), p) << GraphicsPresetName(p);
  }
  const GraphicsOptions low = GraphicsOptions::ForPreset(GraphicsPreset::Low);
  EXPECT_EQ(low.msaaSamples, 1) << "a software renderer starts with no multisampling";
  EXPECT_EQ(GraphicsOptions::ForPreset(GraphicsPreset::Ultra).msaaSamples, 4);

  // The player's own fields are set before SetPreset, so a preset that overwrote them would show
  // up in the two checks after it.
  GraphicsOptions o = GraphicsOptions::ForPreset(GraphicsPreset::High);
  o.vsync = false;
  o.showFps = true;
  o.SetPreset(GraphicsPreset::Medium);
  EXPECT_FALSE(o.vsync) << "vsync, fullscreen and the counter are the player's own";
  EXPECT_TRUE(o.showFps);
  // Writing a part directly cannot touch the preset label, so the label is checked after Clamp,
  // when the parts no longer match Medium.
  o.cloudDensity = 0.25f;
  o.Clamp();
  EXPECT_EQ(o.preset, GraphicsPreset::Custom);

  // Starting from Low shows that the successful parse wrote its result. The odd capitals show that
  // case does not matter.
  GraphicsPreset parsed = GraphicsPreset::Low;
  EXPECT_TRUE(ParseGraphicsPreset("uLTRa", parsed));
  EXPECT_EQ(parsed, GraphicsPreset::Ultra);
  EXPECT_FALSE(ParseGraphicsPreset("Shiny", parsed));
  EXPECT_FALSE(ParseGraphicsPreset("", parsed));
}

TEST(GraphicsPresetTest, ClampBringsEveryPartIntoItsRange) {
  // The values lie outside on both sides: 3 and 7 must come down to 1, and -5 and -1 must come up
  // to 500 and 0. The 3 samples lie between the valid counts 2 and 4 and must take the lower one.
  GraphicsOptions o;
  o.renderScale = 3;
  o.msaaSamples = 3;
  o.drawDistance = -5;
  o.cloudDensity = -1;
  o.particleDensity = 7;
  o.Clamp();
  EXPECT_EQ(o.renderScale, 1.0f);
  EXPECT_EQ(o.msaaSamples, 2) << "samples round down to a count the renderer offers";
  EXPECT_EQ(o.drawDistance, 500.0f);
  EXPECT_EQ(o.cloudDensity, 0.0f);
  EXPECT_EQ(o.particleDensity, 1.0f);
  // Zero samples has no lower count to round down to, so it must come up to 1, which means no
  // multisampling.
  o.msaaSamples = 0;
  o.Clamp();
  EXPECT_EQ(o.msaaSamples, 1);
}

// Gives each test its own folder for the stored preferences. The settings under test are static
// and outlive the fixture, so they are put back on both sides of a test.
class GraphicsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchFolder("contrail-graphics");
    Application::SetPersistentDataPath(dir.string());
    GraphicsSettings::current = GraphicsOptions{};
  }
  void TearDown() override {
    Application::SetPersistentDataPath("");
    fs::remove_all(dir);
    GraphicsSettings::current = GraphicsOptions{};
    // Apply writes into QualitySettings and Screen. Without this reset the values of one test
    // would be the starting point of the next.
    QualitySettings::Reset();
    Screen::vsync = true;
    Screen::fullScreen = false;
  }
  // A new run on the same folder: the store read from disk again.
  void Restart() {
    // The live options go back to their defaults first, so whatever a later GraphicsSettings::Load
    // puts there must have come from the file and not from memory.
    GraphicsSettings::current = GraphicsOptions{};
    PlayerPrefs::Load();
  }
  fs::path dir;
};

TEST_F(GraphicsStoreTest, NothingStoredIsAFirstStartAndASavedChoiceComesBack) {
  EXPECT_FALSE(GraphicsSettings::Load()) << "a first start";
  GraphicsOptions& o = GraphicsSettings::current;
  o.SetPreset(GraphicsPreset::High);
  // The distance is changed after SetPreset, which would otherwise overwrite it. The Clamp below
  // then settles the label before it is saved.
  o.drawDistance = 8000;  // a custom mix
  o.vsync = false;
  o.showFps = true;
  o.Clamp();
  ASSERT_TRUE(GraphicsSettings::Save());
  // A copy is needed because o refers to the live options, which Restart overwrites.
  const GraphicsOptions saved = o;

  Restart();
  ASSERT_TRUE(GraphicsSettings::Load());
  EXPECT_EQ(GraphicsSettings::current, saved);
  EXPECT_EQ(GraphicsSettings::current.preset, GraphicsPreset::Custom);

  std::ifstream file(dir / PlayerPrefs::kFileName);
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"graphics.preset\""), std::string::npos) << "readable by hand: " << text;
  EXPECT_NE(text.find("\"Custom\""), std::string::npos);
}

TEST_F(GraphicsStoreTest, AHandEditedFileIsReadWithinRange) {
  {
    // The inner block closes the stream, so the text is on disk before Restart reads the file.
    std::ofstream f(dir / PlayerPrefs::kFileName);
    // Medium's parts are taken first, then 16 samples come down to 4 and 2.5 clouds to 1. The draw
    // distance is not stored and stays Medium's, and the mix no longer matches a preset, so the
    // label becomes Custom.
    f << R"({"int": {"graphics.msaa": 16}, "float": {"graphics.clouds": 2.5}, "string": {"graphics.preset": "medium"}})";
  }
  Restart();
  ASSERT_TRUE(GraphicsSettings::Load());
  const GraphicsOptions& o = GraphicsSettings::current;
  EXPECT_EQ(o.msaaSamples, 4) << "the preset's parts, then the stored ones over them, clamped";
  EXPECT_EQ(o.cloudDensity, 1.0f);
  EXPECT_EQ(o.drawDistance, GraphicsOptions::ForPreset(GraphicsPreset::Medium).drawDistance);
  EXPECT_EQ(o.preset, GraphicsPreset::Custom);

  {
    std::ofstream f(dir / PlayerPrefs::kFileName);
    // No parts are stored here, so the options must still equal the defaults that Restart put in
    // place.
    f << R"({"string": {"graphics.preset": "Shiny"}})";
  }
  Restart();
  ASSERT_TRUE(GraphicsSettings::Load()) << "an unknown preset still counts as a stored choice";
  EXPECT_EQ(GraphicsSettings::current, GraphicsOptions{}) << "and leaves the parts as they were";
}

TEST_F(GraphicsStoreTest, ApplyReachesTheRendererAndTheScreen) {
  GraphicsOptions& o = GraphicsSettings::current;
  o.SetPreset(GraphicsPreset::Ultra);
  o.renderScale = 0.75f;
  // Vsync off and fullscreen on are the opposite of what TearDown leaves in Screen, so the checks
  // cannot pass on values that Apply did not write.
  o.vsync = false;
  o.fullscreen = true;
  GraphicsSettings::Apply();
  EXPECT_EQ(QualitySettings::msaaSamples, 4);
  EXPECT_EQ(QualitySettings::renderScale, 0.75f);
  EXPECT_EQ(QualitySettings::drawDistance, o.drawDistance);
  EXPECT_EQ(QualitySettings::cloudDensity, o.cloudDensity);
  EXPECT_FALSE(Screen::vsync);
  EXPECT_TRUE(Screen::fullScreen);
}
}  // namespace
