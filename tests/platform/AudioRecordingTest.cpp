// The harness's --audio-out: a run's mix, frame by frame, in a WAV file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "contrail/CommandLine.h"
#include "contrail/Harness.h"
#include "platform/audio/AudioClip.h"

namespace {
// In a folder of this process's own: another test run at the same time must not share the file.
std::string TempPath(const std::string& name) {
  const std::string folder = ::testing::TempDir() + "contrail-" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  return folder + "/contrail_" + name;
}
}  // namespace

TEST(AudioRecording, AudioOutTakesAFileName) {
  std::string why;
  auto cl = ParseCommandLine({"--headless", "--audio-out", "mix.wav"}, why);
  ASSERT_TRUE(cl) << why;
  EXPECT_EQ(cl->audioOut, "mix.wav");
  EXPECT_FALSE(ParseCommandLine({"--audio-out"}, why));
  EXPECT_NE(why.find("--audio-out"), std::string::npos) << why;
}

TEST(AudioRecording, AHeadlessRunRecordsItsWholeLength) {
  struct Case {
    const char* fps;
    const char* seconds;
    int frames;
  };
  for (const Case& c : {Case{"60", "1", 48000}, Case{"50", "0.5", 24000}}) {
    const std::string path = TempPath("run.wav");
    std::remove(path.c_str());
    ASSERT_EQ(RunContrail({"--headless", "--seconds", c.seconds, "--fps", c.fps, "--audio-out", path}), 0);
    std::string why;
    auto clip = AudioClip::LoadWav(path, why);
    ASSERT_TRUE(clip) << why;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_EQ(clip->samples(), c.frames) << c.seconds << " s at " << c.fps << " frames per second";
  }
}

TEST(AudioRecording, AnUnwritableFileEndsTheRunWithCode2) {
  EXPECT_EQ(RunContrail({"--headless", "--seconds", "0.1", "--audio-out", "/no/such/dir/mix.wav"}), 2);
}
