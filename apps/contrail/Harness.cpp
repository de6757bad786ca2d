#include "contrail/Harness.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "content/Content.h"
#include "contrail/Session.h"
#include "contrail/SnapshotWriter.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"

namespace {
int Fail(const std::string& message) {
  std::fprintf(stderr, "contrail: %s\n", message.c_str());
  return 2;
}

int RunHeadless(const CommandLine& cl) {
  Session session(cl);
  if (!session.Begin()) return 2;
  if (std::string why = StartError(); !why.empty()) return Fail(why);

  SnapshotWriter snapshots;
  if (std::string why; !snapshots.Open(cl.snapshotFile, cl.snapshotAt, why)) return Fail(why);

  const float frame = 1.0f / static_cast<float>(cl.fps);
  const double end = cl.seconds >= 0 ? cl.seconds : snapshots.lastTime();
  constexpr double kSlack = 1e-6;
  while (Time::timeAsDouble + kSlack < end && !session.engine().quitRequested()) {
    session.engine().Step(frame);
    snapshots.WriteDue();
  }
  std::string audioWhy;
  if (AudioSystem* audio = AudioSystem::Current(); audio && !audio->FinishRecording(audioWhy)) return Fail(audioWhy);
  return 0;
}
}  // namespace

std::string StartError() {
  GameManager* gm = GameManager::gm_instance;
  return gm ? gm->startError : std::string();
}

bool ValidateRun(const CommandLine& cl, std::string& error) {
  RegisterContent();
  if (!cl.scene.empty() && !SceneManager::Exists(cl.scene)) {
    std::string known;
    for (const auto& n : SceneManager::Names()) known += (known.empty() ? "" : ", ") + n;
    error = "unknown scene '" + cl.scene + "' (scenes: " + known + ")";
    return false;
  }
  if (!cl.battle.empty() && !SceneManager::Exists(cl.battle)) {
    error = "unknown arena '" + cl.battle + "' for --battle";
    return false;
  }
  if (!cl.inputFile.empty()) {
    std::string why;
    if (!ScriptedInput::Load(cl.inputFile, why)) {
      error = "input file '" + cl.inputFile + "' " + why;
      return false;
    }
  }
  return true;
}

int RunContrail(const std::vector<std::string>& args) {
  std::string error;
  auto cl = ParseCommandLine(args, error);
  if (!cl) return Fail(error);
  if (cl->help) {
    std::cout << CommandLineHelp();
    return 0;
  }
  if (!ValidateRun(*cl, error)) return Fail(error);
  Application::SetLocalDate(cl->date);
  return cl->headless ? RunHeadless(*cl) : RunWindowed(*cl);
}
