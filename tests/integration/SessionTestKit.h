// The set-up every whole-match test shares: a fresh data folder per test, a session started
// from command-line arguments as the harness starts one, and stepping it frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "contrail/CommandLine.h"
#include "contrail/Session.h"
#include "platform/core/Engine.h"
#include "kit/ScratchFolder.h"

namespace session_kit {
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

class SessionTest : public ::testing::Test {
 protected:
  // `folder` names the test's temporary folder, before the process and test names.
  explicit SessionTest(std::string folder) : folder_(std::move(folder)) {}

  void SetUp() override {
    dir = ScratchFolder(folder_);
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(dir);
  }

  // Starts a session from `args`, with the test's own data folder.
  void StartSession(std::vector<std::string> args) {
    args.push_back("--data-dir");
    args.push_back((dir / "data").string());
    std::string error;
    auto parsed = ParseCommandLine(args, error);
    ASSERT_TRUE(parsed) << error;
    cl = *parsed;
    session = std::make_unique<Session>(cl);
    ASSERT_TRUE(session->Begin());
  }
  virtual void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) session->engine().Step(kFrame);
  }
  // Steps until `done` holds, at most `seconds`; whether it came to hold.
  template <class Fn>
  bool StepUntil(Fn done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
    return done();
  }

  fs::path dir;
  CommandLine cl;
  std::unique_ptr<Session> session;

 private:
  std::string folder_;
};
}  // namespace session_kit
