// The command line's parsing: both spellings of a value, refusals in one line, and the help.
#include <gtest/gtest.h>

#include "contrail/CommandLine.h"
#include "contrail/Harness.h"

namespace {
// Feeds word lists to ParseCommandLine, which gives back either the filled options or an empty
// result with a message in the caller's error string. The first two tests read the parsed fields,
// the table of refusals compares whole messages, and the last test also runs RunContrail and
// captures what it prints. The tests share no state, so they can run in any order.
TEST(CommandLineTest, AValueMayFollowAsTheNextWordOrAfterAnEqualsSign) {
  // Both rows must yield the same values, because one set of expectations below serves for both.
  // --headless takes no value and is therefore written alike in each.
  const std::vector<std::vector<std::string>> spellings = {
      {"--headless", "--seconds", "2.5", "--fps", "30", "--battle", "island", "--allies", "3", "--plane", "-0",
       "--date", "2026-02-28", "--snapshot-at", "1,2", "--snapshot", "s.jsonl", "--seed", "4294967295"},
      {"--headless", "--seconds=2.5", "--fps=30", "--battle=island", "--allies=3", "--plane=-0", "--date=2026-02-28",
       "--snapshot-at=1,2", "--snapshot=s.jsonl", "--seed=4294967295"},
  };
  for (const auto& args : spellings) {
    std::string error;
    const auto cl = ParseCommandLine(args, error);
    // Stops the test on a refusal, since the lines below dereference cl.
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->seconds, 2.5);
    EXPECT_EQ(cl->fps, 30);
    EXPECT_EQ(cl->battle, "island");
    EXPECT_EQ(cl->allies, 3);
    // "-0" is read as a plain zero and not refused for its sign.
    EXPECT_EQ(cl->plane, 0);
    ASSERT_TRUE(cl->date);
    EXPECT_EQ(cl->date->month, 2);
    EXPECT_EQ(cl->snapshotAt, (std::vector<double>{1, 2}));
    EXPECT_EQ(cl->snapshotFile, "s.jsonl");
    // 4294967295 is 2^32 - 1, the largest seed accepted; the table of refusals tries the next
    // number up.
    EXPECT_EQ(cl->seed, 4294967295u);
    EXPECT_FALSE(cl->offscreen);
  }
}

// A value is the next word whatever it looks like, so a negative number reaches its range
// check; a repeated option keeps its last value, as a later word overrides an earlier one.
TEST(CommandLineTest, ValuesAreTakenAsGivenAndTheLastOneCounts) {
  std::string error;
  // --fps is given once in each spelling, so overriding must work across them: 20 as a next word,
  // then 40 after an equals sign, leaves 40.
  auto cl = ParseCommandLine({"--fps", "20", "--fps=40", "--width", "800", "--width", "640"}, error);
  ASSERT_TRUE(cl) << error;
  EXPECT_EQ(cl->fps, 40);
  EXPECT_EQ(cl->width, 640);
  // After --scene the word "-x" is a value; standing alone, the same word is refused as an unknown
  // option in the table below.
  cl = ParseCommandLine({"--scene", "-x"}, error);
  ASSERT_TRUE(cl) << error;
  EXPECT_EQ(cl->scene, "-x");
  cl = ParseCommandLine({"--race", "Race_2"}, error);
  ASSERT_TRUE(cl) << error;
  EXPECT_EQ(cl->race, 2);
}

TEST(CommandLineTest, EachRefusalIsOneLineNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Numeric limits are tried one step outside: 63 against 64, 16385 against 16384. An empty text
  // after an equals sign counts as no value, while an empty next word is a value that the option
  // itself refuses. "Race_3" is quoted as '3', so the prefix is gone before the range check. Rows
  // with two faults fix which is reported: "--fps 0 --bogus" names --fps, the earlier one.
  const Case cases[] = {
      {{"--seconds"}, "--seconds needs a value"},
      {{"--headless", "--fps"}, "--fps needs a value"},
      {{"--scene="}, "--scene needs a value"},
      {{"--scene", ""}, "--scene needs a scene name"},
      {{"--input="}, "--input needs a value"},
      {{"--fps=0"}, "--fps needs a whole number from 1 to 1000 (got '0')"},
      {{"--fps", "1e3"}, "--fps needs a whole number from 1 to 1000 (got '1e3')"},
      {{"--fps", "0x10"}, "--fps needs a whole number from 1 to 1000 (got '0x10')"},
      {{"--width", "63"}, "--width needs a whole number of pixels from 64 to 16384 (got '63')"},
      {{"--height=16385"}, "--height needs a whole number of pixels from 64 to 16384 (got '16385')"},
      {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295 (got '4294967296')"},
      {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295 (got '-1')"},
      {{"--seconds", "nan"}, "--seconds needs a number of seconds, 0 or more (got 'nan')"},
      {{"--seconds", "--headless"}, "--seconds needs a number of seconds, 0 or more (got '--headless')"},
      {{"--date", "2026-02-29"}, "--date needs a calendar day as YYYY-MM-DD (got '2026-02-29')"},
      {{"--headset=vr"}, "--headset needs none, sim or openxr (got 'vr')"},
      {{"--race", "Race_3"}, "--race needs a track: 0, 1, 2 or Race_0, Race_1, Race_2 (got '3')"},
      {{"--screenshot-at", "1,,2"}, "--screenshot-at needs times in seconds separated by commas (got '1,,2')"},
      {{"--headless=maybe"}, "--headless takes no value (got '--headless=maybe')"},
      {{"--offscreen=1", "--seconds"}, "--offscreen takes no value (got '--offscreen=1')"},
      {{"--bogus", "3"}, "unknown option '--bogus' (see --help)"},
      {{"island"}, "unknown option 'island' (see --help)"},
      {{"-x"}, "unknown option '-x' (see --help)"},
      {{"--", "--headless"}, "unknown option '--' (see --help)"},
      {{"--fps", "0", "--bogus"}, "--fps needs a whole number from 1 to 1000 (got '0')"},
      {{"--headless", "--offscreen"}, "--headless and --offscreen do not go together: headless runs draw nothing"},
      {{"--jobs", "2"}, "--jobs needs --simulate N"},
      {{"--simulate", "0"}, "--simulate needs a number of battles from 1 to 100000 (got '0')"},
      {{"--simulate", "2", "--jobs", "0"}, "--jobs needs a number of processes from 1 to 256 (got '0')"},
      {{"--simulate", "2", "--seed", "3"},
       "--simulate plays its own headless battles: it goes only with the battle options, --seconds and --fps"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The expected message names the failing row, as the loop gives no other hint of it.
    SCOPED_TRACE(c.error);
    EXPECT_FALSE(ParseCommandLine(c.args, error));
    // Equality, not a search, so a change of wording in the parser needs the same change in the
    // table.
    EXPECT_EQ(error, c.error);
  }
}

TEST(CommandLineTest, HelpIsGeneratedForEveryOptionAndEndsTheRunWithZero) {
  std::string error;
  for (const char* flag : {"--help", "-h"}) {
    // Parsing only sets the flag; the help text is checked through the full run below.
    const auto cl = ParseCommandLine({flag}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->help);
  }
  // Capture has to start before the run, and fetching the captured text ends it, so each stream is
  // fetched once.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunContrail({"--help"}), 0);
  const std::string help = testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(help, CommandLineHelp());
  // This list is kept by hand: a new option is not checked until it is added here, together with
  // its placeholder.
  for (const char* option :
       {"--headless", "--scene NAME", "--seconds S", "--seed N", "--input FILE", "--record-input FILE", "--data-dir DIR",
        "--snapshot-at", "--snapshot FILE", "--fps N", "--date YYYY-MM-DD", "--offscreen", "--screenshot-at",
        "--screenshot PREFIX", "--width W", "--height H", "--fullscreen", "--audio-out FILE.wav", "--headset KIND",
        "--battle LEVEL", "--allies N", "--enemies N", "--goals N", "--plane I", "--ally-team I", "--enemy-team I",
        "--race TRACK", "--simulate N", "--jobs J"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  EXPECT_NE(help.find("(1 to 4)"), std::string::npos) << "the side sizes show their range";
}
}  // namespace
